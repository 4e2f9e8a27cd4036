#include "common_components/ordering_selector/ordering_selector.h"
#include "common_components/widgets/column_chip/column_chip.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "support/event_driving.h"

namespace vadavuv::ui::components {
namespace {

using test::finishAnimations;
using test::fireTimers;

TEST(OrderingSelector, DebouncesRowLimitAndReportsNoneWhenCleared) {
  OrderingSelector selector(std::nullopt, std::nullopt, {}, std::nullopt);
  std::vector<std::optional<qint64>> reported;
  selector.setOnMaxItemsChanged([&](std::optional<qint64> v) { reported.push_back(v); });
  selector.maxItemsField()->setText("1");
  selector.maxItemsField()->setText("12");
  selector.maxItemsField()->setText("120");
  EXPECT_TRUE(reported.empty());  // not before the pause after the last keystroke
  auto* debounce = selector.findChild<QTimer*>();
  ASSERT_NE(debounce, nullptr);
  EXPECT_TRUE(debounce->isActive());
  EXPECT_EQ(debounce->interval(), 500);
  fireTimers(&selector);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], 120);
  EXPECT_FALSE(debounce->isActive());
  selector.maxItemsField()->setText("");
  fireTimers(&selector);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[1], std::nullopt);
  selector.maxItemsField()->setText("99999999999999999999999");
  fireTimers(&selector);
  EXPECT_EQ(reported.size(), 2u);  // too long for 64 bits: nothing reported
}

TEST(OrderingSelector, SelectionAndDefaults) {
  const std::vector<VadavuvQueryableMetric> metrics = {{"training.distance", "Distance"}, {"sleep.score", "Score"}};
  OrderingSelector none(5, QString("none"), metrics, std::nullopt);
  EXPECT_EQ(none.selectedMetricIndex(), -1);
  EXPECT_EQ(none.orderTypeDropdown()->shownText(), "ascending");
  EXPECT_EQ(none.maxItemsField()->text(), "5");

  OrderingSelector chosen(std::nullopt, QString("sleep.score"), metrics, OrderType::descending);
  EXPECT_EQ(chosen.selectedMetricIndex(), 1);
  EXPECT_EQ(chosen.orderTypeDropdown()->shownText(), "descending");
  QString orderBy;
  std::optional<OrderType> type;
  chosen.setOnOrderByChanged([&](const QString& v) { orderBy = v; });
  chosen.setOnOrderTypeChanged([&](OrderType t) { type = t; });
  chosen.metricPicker()->choose(0);
  chosen.orderTypeDropdown()->choose(0);
  EXPECT_EQ(orderBy, "training.distance");
  EXPECT_EQ(type, OrderType::ascending);

  OrderingSelector empty(std::nullopt, QString("sleep.score"), {}, std::nullopt);
  EXPECT_EQ(empty.selectedMetricIndex(), -1);
}

TEST(ColumnChip, RemoveShrinksThenCallsOnRemove) {
  int removed = 0;
  ColumnChip chip("distance", [&] { ++removed; }, true);
  ASSERT_NE(chip.removeButton(), nullptr);
  EXPECT_EQ(chip.requiredButton(), nullptr);  // remove wins over required
  chip.removeButton()->click();
  EXPECT_EQ(removed, 0);
  finishAnimations(&chip);
  EXPECT_EQ(removed, 1);
  EXPECT_NEAR(chip.scale(), 0.0, 1e-6);
}

TEST(ColumnChip, RequiredShowsDisabledLockAndHoverGrows) {
  ColumnChip chip("date", nullptr, true);
  ASSERT_NE(chip.requiredButton(), nullptr);
  EXPECT_FALSE(chip.requiredButton()->enabledInput());
  EXPECT_LT(chip.scale(), 1.0);  // growing in
  finishAnimations(&chip);
  EXPECT_NEAR(chip.scale(), 1.0, 1e-6);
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
