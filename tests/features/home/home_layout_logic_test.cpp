/*
 * Checks the arithmetic behind Home's layouts with plain widget specs and no window, controller or
 * stored file. Specs built by at() and lane() go into the placement, list-editing and grid
 * functions, and the resulting cells, orders and heights are compared with fixed values. The same
 * x, y and z are read in two ways: as cells on a grid, and as lane, section and order within the
 * section on a lane dashboard. The phone list has fields of its own and falls back to the desktop
 * ones where they are unset.
 */
#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/grid/dashboard_grid_layout.h"
#include "features/home/placement/widget_placement.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <gtest/gtest.h>

namespace vadavuv::home {
namespace {

using ui::WidgetView;

// Leaves z and the phone fields at their defaults, so a test that needs them sets them on the
// result. The id is "w" unless given, which suits the tests that look at cells and not at
// identity.
VadavuvWidgetSpecV2 at(qint64 x, qint64 y, qint64 width, qint64 height, WidgetView view = WidgetView::statCard,
                       const char* id = "w") {
  VadavuvWidgetSpecV2 spec;
  spec.id = QString::fromLatin1(id);
  spec.presentation = ui::WidgetPresentation::defaultFor(view);
  spec.layout.x = x;
  spec.layout.y = y;
  spec.layout.width = width;
  spec.layout.height = height;
  return spec;
}

// Here x is the lane, y the section in that lane and z the place within the section. The size of 4
// by 2 is a filler.
VadavuvWidgetSpecV2 lane(const char* id, qint64 x, qint64 y, qint64 z, WidgetView view = WidgetView::statCard) {
  auto spec = at(x, y, 4, 2, view, id);
  spec.layout.z = z;
  return spec;
}

TEST(WidgetPlacement, FirstFitTakesTheTopmostThenLeftmostFreeCells) {
  struct Case {
    const char* name;
    std::vector<VadavuvWidgetSpecV2> others;
    VadavuvWidgetSpecV2 widget;
    int columns;
    QPoint expected;
  };
  // The gap case shows the order of the search: columns 4 to 7 are free in row 0 between the two
  // neighbours, so a width of 4 fits at (4, 0) before any lower row is tried. A width of 14 fits
  // in no row of 12 columns and lands under the lowest edge, row 7.
  const std::vector<Case> cases = {
      {"empty dashboard", {}, at(0, 0, 4, 2), 12, {0, 0}},
      {"first row full", {at(0, 0, 6, 2), at(6, 0, 6, 2)}, at(0, 0, 4, 2), 12, {0, 2}},
      {"gap between two widgets", {at(0, 0, 4, 4), at(8, 0, 4, 1)}, at(0, 0, 4, 2), 12, {4, 0}},
      {"wider than the grid goes below everything", {at(0, 0, 4, 7)}, at(0, 0, 14, 2), 12, {0, 7}},
      {"wider than the grid on an empty dashboard", {}, at(0, 0, 14, 2), 12, {0, 0}},
      {"grid full down to row 99", {at(0, 0, 12, 100)}, at(0, 0, 1, 1), 12, {0, 100}},
  };
  for (const auto& c : cases) EXPECT_EQ(findOptimalPositionForWidget(c.widget, c.others, c.columns), c.expected) << c.name;
}

TEST(WidgetPlacement, ColumnCountsOfPlacementAndOfTheGrid) {
  EXPECT_EQ(gridColumnCountForWidth(std::nullopt), 12);
  // The count steps from 2 to 8 between 849 and 850, the phone limit of placement. The grid's own
  // count below has no such step: it gives 8 at 849 and turns to 2 by its phone flag, whatever the
  // width.
  for (auto [width, columns] : std::vector<std::pair<double, int>>{{400, 2}, {849, 2}, {850, 8}, {989, 8}, {1000, 9}, {2000, 18}}) {
    EXPECT_EQ(gridColumnCountForWidth(width), columns) << width;
  }
  for (auto [width, columns] : std::vector<std::pair<double, int>>{{1000, 9}, {1760, 16}, {849, 8}, {500, 6}}) {
    EXPECT_EQ(dashboardGridColumns(width, false), columns) << width;
    EXPECT_EQ(dashboardGridColumns(width, true), 2) << width;
  }
}

TEST(WidgetPlacement, ScrollEstimatesCentreTheWidget) {
  const WidgetPositionCalculator calc;
  EXPECT_DOUBLE_EQ(calc.calculateGridScrollOffset(at(0, 3, 4, 2), false, 600), 156);
  // Centring a widget of the top row in a window 5000 high would need a negative offset, so the
  // result stops at 0.
  EXPECT_DOUBLE_EQ(calc.calculateGridScrollOffset(at(0, 0, 4, 2), false, 5000), 0);
  auto phone = at(0, 0, 4, 2);
  phone.layout.smallScreenY = 2;
  // With a window height of 0 the result is the widget's centre itself: its top at phone row 2 and
  // its bottom at row 4, averaged to 556.
  EXPECT_DOUBLE_EQ(calc.calculateGridScrollOffset(phone, true, 0), (2 * 180 + 8 + 4 * 180 + 8 + 16) / 2.0);

  const std::vector<VadavuvWidgetSpecV2> widgets{lane("chart", 1, 2, 0, WidgetView::chart), lane("table", 1, 2, 1, WidgetView::table),
                                                 lane("stat", 1, 2, 2), lane("other", 0, 2, 0, WidgetView::chart)};
  EXPECT_DOUBLE_EQ(calc.calculateLaneScrollOffset(widgets[2], widgets, false, 800), 1342);
}

TEST(WidgetPlacement, OverlayOpensBesideTheWidgetAndStaysOnScreen) {
  // One of the first and last parts is set and the other is empty in each case, so the overlay
  // hangs from one side. In the third case a top of 10 is raised to 20.
  EXPECT_EQ(calculateOverlayPosition({100, 700, 800, 0}, 1400, 900), (OverlayPosition{620, 530, std::nullopt}));
  EXPECT_EQ(calculateOverlayPosition({800, 100, 100, 0}, 1400, 900), (OverlayPosition{std::nullopt, 100, 620}));
  EXPECT_EQ(calculateOverlayPosition({300, 10, 300, 0}, 1400, 900), (OverlayPosition{std::nullopt, 20, 20}));
}

// Writes each widget as id:x.y.z in list order, so one string shows both a changed number and a
// changed sequence.
QString orders(const Widgets& widgets) {
  QStringList out;
  for (const auto& w : widgets) out << QStringLiteral("%1:%2.%3.%4").arg(w.id).arg(w.layout.x).arg(w.layout.y).arg(w.layout.z);
  return out.join(' ');
}

TEST(DashboardLayoutEdits, PlaceholderIndicesAndNextOrders) {
  const Widgets widgets{lane("a", 0, 0, 0), lane("b", 2, 1, 4), lane("c", 0, 1, 0)};
  // Placeholders count as used, and the next index follows the highest one instead of filling a
  // hole: lanes 0 and 2 plus placeholder 3 give 4, although lane 1 is free.
  EXPECT_EQ(nextEmptyLaneIndex(widgets, {3}), 4);
  EXPECT_EQ(nextEmptyLaneIndex({}, {}), 0);
  EXPECT_EQ(nextEmptySectionIndex(widgets, {{0, {2}}}, 0), 3);
  EXPECT_EQ(nextEmptySectionIndex(widgets, {}, 5), 0);
  // Lane 2, section 1 holds z 4, so the next is 5. Section 0 of that lane is empty and starts at
  // 0.
  EXPECT_EQ(findNextZValueForSection(widgets, 2, 1), 5);
  EXPECT_EQ(findNextZValueForSection(widgets, 2, 0), 0);
}

TEST(DashboardLayoutEdits, ShiftingASectionLeavesOtherSectionsAlone) {
  const Widgets widgets{lane("a", 0, 1, 0), lane("b", 0, 1, 1), lane("c", 0, 0, 0)};
  EXPECT_EQ(orders(shiftWidgetsInSection(widgets, 0, 1)), "a:0.1.1 b:0.1.2 c:0.0.0");
  const Widgets three{lane("a", 0, 0, 0), lane("b", 0, 0, 1), lane("c", 0, 0, 2)};
  // The last argument is the first z to move: "a" at 0 stays, while "b" and "c" go from 1 and 2 to
  // 2 and 3, which leaves z 1 free.
  EXPECT_EQ(orders(shiftSectionFrom(three, 0, 0, 1)), "a:0.0.0 b:0.0.2 c:0.0.3");
}

QString phoneOrder(const Widgets& widgets) {
  QStringList out;
  for (const auto& w : mobileListOrderedWidgets(widgets)) out << w.id;
  return out.join(' ');
}

TEST(DashboardLayoutEdits, PhoneListOrderFallsBackToDesktopRowsThenZ) {
  auto a = lane("a", 0, 5, 1);
  auto b = lane("b", 0, 5, 0);
  auto c = lane("c", 3, 9, 0);
  c.layout.smallScreenY = 1;
  // "c" leads by its phone row 1. The others have none and use desktop row 5, where z puts "b"
  // before "a".
  EXPECT_EQ(phoneOrder({a, b, c}), "c b a");
  // One more than the highest row in use, 5. The desktop row 9 of "c" does not count, because its
  // phone row replaces it.
  EXPECT_EQ(nextMobileListOrderIndex({a, b, c}), 6);
  EXPECT_EQ(nextMobileListOrderIndex({}), 0);
}

TEST(DashboardLayoutEdits, ReorderingThePhoneListRenumbersEveryWidget) {
  Widgets widgets;
  for (int i = 0; i < 3; ++i) {
    auto w = lane(i == 0 ? "a" : i == 1 ? "b" : "c", 0, i, 0, i == 2 ? WidgetView::chart : WidgetView::statCard);
    widgets.push_back(w);
  }
  struct Case {
    int from, to;
    std::optional<QString> expected;
  };
  // The target is a gap counted before the widget is taken out, so 3 is the end of a list of three
  // and moves "a" last. A target of 4 or a source of -1 gives no result at all.
  for (const auto& c : std::vector<Case>{{0, 3, "b c a"}, {2, 0, "c a b"}, {0, 4, std::nullopt}, {-1, 0, std::nullopt}}) {
    const auto result = reorderMobileListWidgets(widgets, c.from, c.to);
    ASSERT_EQ(result.has_value(), c.expected.has_value()) << c.from << "->" << c.to;
    if (!result) continue;
    EXPECT_EQ(phoneOrder(*result), *c.expected);
    // List order and desktop layout stay; the phone fields are set.
    EXPECT_EQ((*result)[0].id, "a");
    EXPECT_EQ((*result)[0].layout.y, 0);
    for (const auto& w : *result) {
      EXPECT_EQ(w.layout.smallScreenX, 0);
      EXPECT_EQ(w.layout.smallScreenWidth, 2);
      // The height comes from the kind's defaults. The third widget is a chart so that the list
      // holds more than one kind.
      EXPECT_EQ(w.layout.smallScreenHeight, VadavuvWidgetSpecV2::getDefaultDimensions(w.view()).smallScreenHeight);
    }
  }
}

TEST(DashboardGridLayout, SlotHeightFollowsTheTallestKindAndTheWidth) {
  const Widgets mixed{at(0, 0, 1, 1), at(0, 0, 1, 1, WidgetView::chart)};
  const Widgets five(5, at(0, 0, 1, 1));
  const Widgets clock{at(0, 0, 1, 1, WidgetView::clockGraph)};
  EXPECT_DOUBLE_EQ(dashboardGridSlotHeight(mixed, 600), 110);
  // The same list gets slots twice as high when the width falls from 600 to 480.
  EXPECT_DOUBLE_EQ(dashboardGridSlotHeight(mixed, 480), 220);
  EXPECT_DOUBLE_EQ(dashboardGridSlotHeight(five, 480), 140);
  EXPECT_DOUBLE_EQ(dashboardGridSlotHeight(clock, 900), 90);
  EXPECT_DOUBLE_EQ(dashboardGridSlotHeight({}, 900), 75);
}

TEST(DashboardGridLayout, SpecsAreShownInsideTheGrid) {
  // Columns 7 to 10 would pass the edge of 8, so the widget slides left to 4 and keeps its width.
  // In the next case a width of 12 is cut to 8, which leaves column 0 as the one place for it.
  EXPECT_EQ(gridRectForSpec(at(7, 0, 4, 2), 8, false, std::nullopt), (GridCellRect{4, 0, 4, 2}));
  EXPECT_EQ(gridRectForSpec(at(3, 1, 12, 2), 8, false, std::nullopt), (GridCellRect{0, 1, 8, 2}));
  EXPECT_EQ(gridRectForSpec(at(-2, -3, 2, 2), 8, false, std::nullopt), (GridCellRect{0, 0, 2, 2}));
  // A rectangle passed in wins over the spec's own cells.
  EXPECT_EQ(gridRectForSpec(at(1, 1, 2, 2), 8, false, GridCellRect{5, 6, 3, 1}), (GridCellRect{5, 6, 3, 1}));
  auto phone = at(4, 4, 6, 3);
  phone.layout.smallScreenY = 7;
  phone.layout.smallScreenHeight = 4;
  // On the phone the desktop x of 4 and width of 6 are ignored: the tile takes both columns, with
  // its row and height from the phone fields.
  EXPECT_EQ(gridRectForSpec(phone, 2, true, std::nullopt), (GridCellRect{0, 7, 2, 4}));
}

}  // namespace
}  // namespace vadavuv::home
