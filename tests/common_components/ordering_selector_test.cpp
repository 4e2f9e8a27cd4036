/*
 * Tests the ordering controls and the column chip by operating their child widgets, found by
 * object name or accessor, and recording what the callbacks report. The row limit is reported
 * through a debounce timer, and the chip animates its scale. fireTimers and finishAnimations push
 * these forward, so each test can check the state both before and after the delay.
 */
#include "common_components/ordering_selector/ordering_selector.h"
#include "common_components/widgets/column_chip/column_chip.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <stdexcept>
#include <string>

#include "support/event_driving.h"

namespace vadavuv::ui::components {
namespace {

using test::finishAnimations;
using test::fireTimers;

// Throws instead of returning null, so a renamed or missing child fails the test with its name
// rather than crashing at the first use.
template <class T>
T* part(const OrderingSelector& selector, const char* name) {
  auto* found = selector.findChild<T*>(name);
  if (!found) throw std::runtime_error(std::string("no ") + name);
  return found;
}
VadavuvDenseTextField* maxItems(const OrderingSelector& s) { return part<VadavuvDenseTextField>(s, "orderingMaxItems"); }
VadavuvDropdownButton* orderByPicker(const OrderingSelector& s) { return part<VadavuvDropdownButton>(s, "orderingMetric"); }
VadavuvDropdownButton* orderType(const OrderingSelector& s) { return part<VadavuvDropdownButton>(s, "orderingType"); }

TEST(OrderingSelector, DebouncesRowLimitAndReportsNoneWhenCleared) {
  OrderingSelector selector(std::nullopt, std::nullopt, {}, std::nullopt);
  std::vector<std::optional<qint64>> reported;
  selector.setOnMaxItemsChanged([&](std::optional<qint64> v) { reported.push_back(v); });
  // Each edit restarts the wait, so three quick edits lead to a single report carrying the last
  // value, 120.
  maxItems(selector)->setText("1");
  maxItems(selector)->setText("12");
  maxItems(selector)->setText("120");
  EXPECT_TRUE(reported.empty());  // not before the pause after the last keystroke
  auto* debounce = selector.findChild<QTimer*>();
  ASSERT_NE(debounce, nullptr);
  EXPECT_TRUE(debounce->isActive());
  EXPECT_EQ(debounce->interval(), 500);
  fireTimers(&selector);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], 120);
  EXPECT_FALSE(debounce->isActive());
  maxItems(selector)->setText("");
  fireTimers(&selector);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[1], std::nullopt);
  // The number exceeds the 64-bit range. It must be neither clamped nor reported as "no limit", so
  // the count stays at 2.
  maxItems(selector)->setText("99999999999999999999999");
  fireTimers(&selector);
  EXPECT_EQ(reported.size(), 2u);  // too long for 64 bits: nothing reported
}

TEST(OrderingSelector, SelectionAndDefaults) {
  const std::vector<VadavuvQueryableMetric> metrics = {{"training.distance", "Distance"}, {"sleep.score", "Score"}};
  // "none" matches no metric, so nothing is selected, and a missing order type is shown as
  // ascending.
  OrderingSelector none(5, QString("none"), metrics, std::nullopt);
  EXPECT_EQ(orderByPicker(none)->currentIndex(), -1);
  EXPECT_EQ(orderType(none)->shownText(), "ascending");
  EXPECT_EQ(maxItems(none)->text(), "5");

  OrderingSelector chosen(std::nullopt, QString("sleep.score"), metrics, OrderType::descending);
  EXPECT_EQ(orderByPicker(chosen)->currentIndex(), 1);
  EXPECT_EQ(orderType(chosen)->shownText(), "descending");
  QString orderBy;
  std::optional<OrderType> type;
  chosen.setOnOrderByChanged([&](const QString& v) { orderBy = v; });
  chosen.setOnOrderTypeChanged([&](OrderType t) { type = t; });
  // Index 0 is the entry not currently selected in both pickers, so each choice is a real change
  // that must reach its callback.
  chosen.metricPicker()->choose(0);
  orderType(chosen)->choose(0);
  EXPECT_EQ(orderBy, "training.distance");
  EXPECT_EQ(type, OrderType::ascending);

  // A stored metric that is absent from the list leaves the picker without a selection.
  OrderingSelector empty(std::nullopt, QString("sleep.score"), {}, std::nullopt);
  EXPECT_EQ(orderByPicker(empty)->currentIndex(), -1);
}

TEST(ColumnChip, RemoveShrinksThenCallsOnRemove) {
  int removed = 0;
  // Passes a remove callback and the required flag together to show which one decides the button.
  ColumnChip chip("distance", [&] { ++removed; }, true);
  ASSERT_NE(chip.removeButton(), nullptr);
  EXPECT_EQ(chip.findChild<VadavuvIconButton*>("columnChipRequired"), nullptr);  // remove wins over required
  chip.removeButton()->click();
  // The click only starts the shrinking; the callback waits until the animation ends, so the owner
  // does not drop the chip while it is still visible.
  EXPECT_EQ(removed, 0);
  finishAnimations(&chip);
  EXPECT_EQ(removed, 1);
  EXPECT_NEAR(chip.scale(), 0.0, 1e-6);
}

TEST(ColumnChip, RequiredShowsDisabledLockAndHoverGrows) {
  // Without a remove callback, the required flag produces a lock that takes no input.
  ColumnChip chip("date", nullptr, true);
  auto* lock = chip.findChild<VadavuvIconButton*>("columnChipRequired");
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->enabledInput());
  EXPECT_LT(chip.scale(), 1.0);  // growing in
  finishAnimations(&chip);
  EXPECT_NEAR(chip.scale(), 1.0, 1e-6);
  // Called directly, so the test does not depend on real pointer events. Hovering enlarges the
  // chip by 5 percent, and leaving returns it to its normal size.
  chip.onHoverChange(true);
  finishAnimations(&chip);
  EXPECT_TRUE(chip.isHovered());
  EXPECT_NEAR(chip.scale(), 1.05, 1e-6);
  chip.onHoverChange(false);
  finishAnimations(&chip);
  EXPECT_NEAR(chip.scale(), 1.0, 1e-6);
}

}  // namespace
}  // namespace vadavuv::ui::components
