/*
 * Checks how a dashboard of lanes is measured, drawn and edited. The geometry tests call free
 * functions with plain numbers, while the others build a view or an arrow bar whose callbacks
 * write into members of the fixture. Such a test then presses a button or calls a delete method
 * and compares those members with the expected calls. Layout x, y and z hold a widget's lane,
 * section and order within the section.
 */
#include "support/event_driving.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dashboard/lanes/lane_dashboard_view.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {

// The names of the bar's buttons, left to right, as a screen reader or the tooltip gives them.
QStringList buttonNames(const LaneArrowButtons& bar) {
  QStringList names;
  // findChildren follows the order in which the children sit in the object tree, so this list
  // reads left to right as long as the bar creates its buttons in that order.
  for (const auto* button : bar.findChildren<VadavuvIconButton*>()) names << button->accessibleName();
  return names;
}

VadavuvWidgetSpecV2 widget(const char* id, qint64 lane, qint64 section, qint64 z, WidgetView view = WidgetView::statCard,
                           qint64 width = 4) {
  VadavuvWidgetSpecV2 spec;
  spec.id = QString::fromLatin1(id);
  spec.presentation = WidgetPresentation::defaultFor(view);
  spec.layout.x = lane;
  spec.layout.y = section;
  spec.layout.z = z;
  spec.layout.width = width;
  return spec;
}

TEST(LaneGeometry, LanesPerRowAndWidthFollowTheViewWidth) {
  struct Case {
    double width;
    bool stacked;
    int perRow;
    double laneWidth;
  };
  // The expected widths fit width / perRow - 16, as in 1200 / 2 - 16 = 584. A further lane needs
  // 480 to itself: 992 gives 992 / 2 - 16 = 480 and two lanes, while 991 would give 479.5 and
  // stays at one lane of 975.
  for (const auto& c : std::vector<Case>{{600, true, 1, 584}, {601, false, 1, 585}, {1200, false, 2, 584},
                                         {1500, false, 3, 484}, {992, false, 2, 480}, {991, false, 1, 975}}) {
    const auto g = laneGeometryForWidth(c.width, false);
    EXPECT_EQ(g.stacked, c.stacked) << c.width;
    EXPECT_EQ(g.lanesPerRow, c.perRow) << c.width;
    EXPECT_DOUBLE_EQ(g.laneWidth, c.laneWidth) << c.width;
  }
  // The second argument forces stacking at a width that would otherwise hold two lanes.
  EXPECT_TRUE(laneGeometryForWidth(1400, true).stacked);
}

TEST(LaneGeometry, TileHeightsByView) {
  EXPECT_EQ(laneTileHeight(WidgetView::chart), 400);
  EXPECT_EQ(laneTileHeight(WidgetView::clockGraph), 300);
  EXPECT_EQ(laneTileHeight(WidgetView::table), 350);
  EXPECT_EQ(laneTileHeight(WidgetView::basicCalendar), 500);
  EXPECT_EQ(laneTileHeight(WidgetView::statCard), 200);
  EXPECT_FALSE(laneTileHeight(WidgetView::note));
}

// Records what the view asks its owner to do. The callbacks capture the fixture, so a view must
// not outlive the test body that creates it.
class LaneDashboardViewTest : public ::testing::Test {
 protected:
  LaneDashboardInputs inputs(std::vector<VadavuvWidgetSpecV2> widgets, bool editing) {
    LaneDashboardInputs in;
    in.widgets = std::move(widgets);
    in.isEditing = editing;
    // The label is parented to the widget it is handed, which therefore deletes it.
    in.widgetBuilder = [](const VadavuvWidgetSpecV2& spec, QWidget* p) { return new QLabel(spec.id, p); };
    in.onRemoveWidget = [this](const QString& id) { removed << id; };
    in.onRemoveLane = [this](qint64 lane) { removedLanes.push_back(lane); };
    in.onRemoveSection = [this](qint64 lane, qint64 section) { removedSections.push_back({lane, section}); };
    in.onModifyWidget = [this](const VadavuvWidgetSpecV2& spec) { modified.push_back(spec); };
    in.onAddLane = [this](std::optional<qint64> at) { addedLanes.push_back(at); };
    return in;
  }

  QStringList removed;
  std::vector<qint64> removedLanes;
  std::vector<std::pair<qint64, qint64>> removedSections;
  std::vector<VadavuvWidgetSpecV2> modified;
  std::vector<std::optional<qint64>> addedLanes;
};

TEST_F(LaneDashboardViewTest, LanesAreCutIntoCentredRows) {
  LaneDashboardView view(inputs({widget("a", 0, 0, 0), widget("b", 3, 0, 0), widget("c", 7, 0, 0)}, false));
  view.resize(1220, 900);
  view.show();
  // Hands the view its own inputs again after it has been sized and shown, so the positions below
  // belong to a view of 1220 pixels, where two lanes fit side by side.
  view.setInputs(view.inputs());
  // Lanes 0 and 3 side by side, lane 7 on the row below.
  const auto top = [&](int lane) {
    auto* outline = test::namedChild<QWidget>(&view, QStringLiteral("lane_%1").arg(lane));
    return outline ? outline->mapTo(&view, QPoint(0, 0)).y() : -1;
  };
  // A lane that is not found yields -1, and two missing lanes would compare equal below, so lane 0
  // has to be present first.
  ASSERT_GE(top(0), 0);
  EXPECT_EQ(top(3), top(0));
  EXPECT_GT(top(7), top(0));
  EXPECT_FALSE(view.findChild<QWidget*>("addLaneButton"));
  EXPECT_TRUE(test::namedChild<QWidget>(&view, "laneTile_a"));
}

TEST_F(LaneDashboardViewTest, EditModeAddsTheLaneAndSectionControls) {
  LaneDashboardView view(inputs({widget("a", 0, 0, 0)}, true));
  view.resize(1220, 900);
  view.show();
  view.setInputs(view.inputs());
  EXPECT_TRUE(view.findChild<QWidget*>("addLaneButton"));
  EXPECT_TRUE(view.findChild<QWidget*>("addSectionButton"));
  EXPECT_TRUE(view.findChild<QWidget*>("deleteSectionButton"));
  EXPECT_TRUE(view.findChild<LaneArrowButtons*>());
}

TEST_F(LaneDashboardViewTest, DeletingRemovesTheWidgetsOrThePlaceholder) {
  auto in = inputs({widget("a", 0, 1, 0), widget("b", 0, 1, 1), widget("c", 0, 1, 2), widget("d", 1, 0, 0)}, true);
  in.emptyLaneIndices = {4};
  LaneDashboardView view(in);
  // Widgets a, b and c share lane 0, section 1, and are removed one by one in list order; d in
  // lane 1 stays.
  view.deleteSection(0, 1, true);
  EXPECT_EQ(removed, (QStringList{"a", "b", "c"}));
  view.deleteLane(4, false);  // no sections: no question
  EXPECT_EQ(removedLanes, std::vector<qint64>{4});
  // Nothing lies in lane 2, section 5, so the placeholder itself is reported. The exact comparison
  // also shows that the filled section above did not call this callback.
  view.deleteSection(2, 5, false);
  EXPECT_EQ(removedSections, (std::vector<std::pair<qint64, qint64>>{{2, 5}}));
}

TEST_F(LaneDashboardViewTest, ArrowButtonsHandTheirChangesOn) {
  const std::vector<VadavuvWidgetSpecV2> widgets{widget("a", 0, 0, 0)};
  DashboardSectionWidget item{"x", "a", LaneWidgetSize::full, 0};
  LaneArrowButtons wide(widgets[0], item, widgets, 0, 0, false, [this](const auto& s) { modified.push_back(s); },
                        [this](std::optional<qint64> at) { addedLanes.push_back(at); });
  EXPECT_EQ(buttonNames(wide), (QStringList{"Move left", "Move up", "Move down", "Move right"}));
  // Lane 0 is the sole lane, so moving right first needs a lane 1: one press reports both the new
  // lane and the widget with x = 1.
  wide.press("Move right");
  ASSERT_EQ(addedLanes.size(), 1u);
  EXPECT_EQ(addedLanes[0], 1);
  ASSERT_EQ(modified.size(), 1u);
  EXPECT_EQ(modified[0].layout.x, 1);

  // With the flag set the bar drops the sideways moves and offers the width toggle, so no callback
  // for adding a lane is passed.
  LaneArrowButtons narrow(widgets[0], item, widgets, 0, 0, true, [this](const auto& s) { modified.push_back(s); }, {});
  EXPECT_EQ(buttonNames(narrow), (QStringList{"Move up", "Move down", "Make half-width"}));
  narrow.press("Make half-width");
  // The fixture's list still holds the change from the wide bar, hence the look at the last entry.
  EXPECT_EQ(modified.back().layout.width, 2);
}

}  // namespace
}  // namespace vadavuv::ui
