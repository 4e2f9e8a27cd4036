/*
 * Checks the sidebar's rows and labels: how a tap presses and folds a row, where a row gets its
 * style, and how a label's width follows its progress. Animations are moved by setting their time
 * directly, so no test waits for a real clock. Rows are built both alone and inside a sidebar,
 * because the sidebar's style replaces the theme defaults.
 */
#include "navigation/sidebar/sidebar.h"
#include "navigation/sidebar/sidebar_item.h"

#include <gtest/gtest.h>

#include <QVariantAnimation>

#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui::components {
namespace {

// Returns an unowned row: the caller must give it to a parent or hold it in a smart pointer.
FSidebarItem* plainItem(const QString& text, bool selected = false) {
  return new FSidebarItem(LucideIcon::house, new AnimatedSidebarLabel(text), selected);
}

TEST(FSidebarItem, ARowWithoutChildrenHasNoChevronAndATapOnlyPresses) {
  FSidebarItem item(LucideIcon::house, new AnimatedSidebarLabel("Home"));
  int presses = 0;
  item.setOnPress([&] { ++presses; });
  EXPECT_FALSE(item.hasChildren());
  EXPECT_FALSE(item.findChild<QWidget*>("sidebarItemChildren"));
  item.tap();
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(item.isExpanded());
}

TEST(FSidebarItem, AnOpenRowStartsClosingOnTheFirstTapAndPressesAtOnce) {
  // The two flags are selected and initially expanded, so the row starts fully open at 1.0 without
  // a tap.
  FSidebarItem item(LucideIcon::settings, new AnimatedSidebarLabel("Settings"), false, true,
                    {plainItem("General"), plainItem("Tags")});
  int presses = 0;
  item.setOnPress([&] { ++presses; });
  item.show();
  EXPECT_TRUE(item.isExpanded());
  EXPECT_DOUBLE_EQ(item.openValue(), 1.0);
  item.tap();
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(item.isExpanded());
  auto* expand = item.findChild<QVariantAnimation*>("sidebarItemExpand");
  ASSERT_TRUE(expand);
  EXPECT_EQ(expand->state(), QAbstractAnimation::Running);
  EXPECT_EQ(expand->duration(), 200);
  // Running backward, time goes from 200 to 0, and reaching 0 stops the animation.
  expand->setCurrentTime(0);  // the end of a backward run
  EXPECT_DOUBLE_EQ(item.openValue(), 0.0);
  EXPECT_FALSE(item.findChild<QWidget*>("sidebarItemChildren")->isVisible());
}

TEST(FSidebarItem, InsideASidebarRowsTakeItsStyleAndAloneTheThemeDefaults) {
  FSidebarStyle style;
  // Starts from the theme so that just the two values changed below differ from the defaults.
  style.groupStyle.itemStyle = FSidebarItemStyle::fromTheme(currentTheme());
  style.groupStyle.itemStyle.padding = QMargins(3, 4, 5, 6);
  style.groupStyle.itemStyle.expandDurationMs = 90;
  FSidebarItem* inside = plainItem("Home");
  FSidebar sidebar(style, {new FSidebarGroup({inside})}, nullptr, 250);
  EXPECT_EQ(inside->style().padding, QMargins(3, 4, 5, 6));
  EXPECT_EQ(inside->findChild<QVariantAnimation*>("sidebarItemExpand")->duration(), 90);
  EXPECT_EQ(FSidebar::maybeOf(inside), &sidebar);

  std::unique_ptr<FSidebarItem> alone(plainItem("Home", true));
  const FSidebarItemStyle defaults = alone->style();
  EXPECT_EQ(defaults.padding, QMargins(12, 8, 12, 8));
  EXPECT_EQ(defaults.expandDurationMs, 200);
  const ColorScheme& c = currentTheme().colorScheme;
  // The flags stand for selected, hovered and pressed, in that order.
  EXPECT_EQ(defaults.backgroundColor({true, true, false}), c.primaryContainer);  // selected wins
  EXPECT_EQ(defaults.backgroundColor({false, true, false}), withOpacity(c.onSurface, 0.08));
  EXPECT_EQ(defaults.backgroundColor({false, false, true}).alpha(), 0);  // pressed has no look
  EXPECT_EQ(defaults.textStyle({true, false, false}).font.weight(), QFont::DemiBold);
}

TEST(AnimatedSidebarLabel, TakesProgressTimesItsNaturalWidth) {
  AnimatedSidebarLabel label("Custom Metrics", 0);
  EXPECT_EQ(label.shownWidth(), 0);
  EXPECT_EQ(label.sizeHint().width(), 0);
  label.setProgress(0.5);
  // One pixel of slack covers rounding: half of 101 is 50.5, so 50 and 51 both pass.
  EXPECT_NEAR(label.shownWidth(), label.naturalWidth() / 2.0, 1.0);
  // Progress is clamped to 1, so 3 gives the full natural width and not three times it.
  label.setProgress(3);
  EXPECT_EQ(label.progress(), 1.0);
  EXPECT_EQ(label.shownWidth(), label.naturalWidth());
}

}  // namespace
}  // namespace vadavuv::ui::components
