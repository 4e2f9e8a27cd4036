/*
 * Checks how lanes are derived from the flat widget list and how the arrow moves rewrite that
 * list. Both halves of the file turn results into short strings, so a case is a table row of
 * widgets and expected text. Lanes and sections are not stored as objects of their own: they
 * follow from layout x and y plus the sets of empty placeholders. A move therefore returns changed
 * widget specs, and possibly a lane to add, instead of altering its input.
 */
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "vadavuv_ui_library/dashboard/lanes/lane_moves.h"
#include "vadavuv_ui_library/dashboard/lanes/lanes_from_widgets.h"

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {

VadavuvWidgetSpecV2 laneWidget(const char* id, qint64 lane, qint64 section, qint64 z, qint64 width = 4) {
  VadavuvWidgetSpecV2 spec;
  spec.id = QString::fromLatin1(id);
  spec.presentation = WidgetPresentation::defaultFor(WidgetView::statCard);
  spec.layout.x = lane;
  spec.layout.y = section;
  spec.layout.z = z;
  spec.layout.width = width;
  return spec;
}

// lane:section:[widgetId...] for a compact comparison.
QStringList shape(const std::vector<DashboardLaneRenderable>& lanes) {
  QStringList out;
  for (const auto& lane : lanes) {
    for (const auto& section : lane.sections) {
      QStringList ids;
      for (const auto& w : section.widgets) ids << w.widgetId;
      out << QStringLiteral("%1:%2:[%3]").arg(lane.laneIndex).arg(section.index).arg(ids.join(','));
    }
    // A lane without sections would leave no trace in the inner loop, so it gets a line of its
    // own, such as "0:-".
    if (lane.sections.empty()) out << QStringLiteral("%1:-").arg(lane.laneIndex);
  }
  return out;
}

TEST(LanesFromWidgets, DerivesLanesAndSectionsFromLayoutsAndPlaceholders) {
  struct Case {
    const char* name;
    std::vector<VadavuvWidgetSpecV2> widgets;
    std::set<qint64> emptyLanes;
    EmptySectionIndices emptySections;
    QStringList expected;
  };
  // A placeholder section counts only if its lane exists through a widget or an empty lane: lane 9
  // has a section 0 here but no lane, and vanishes. Sections come out in ascending order, so {2,
  // 1} gives 1, then 2. Indices are kept as they are, so a widget at lane 5, section 3 does not
  // bring in lanes 0 to 4.
  const std::vector<Case> cases = {
      {"nothing, even with placeholder sections", {}, {}, {{0, {1}}}, {}},
      {"placeholder lane without sections", {}, {0}, {}, {"0:-"}},
      {"placeholder lane with its placeholder sections", {}, {0}, {{0, {2, 1}}, {9, {0}}}, {"0:1:[]", "0:2:[]"}},
      {"no lanes or sections below a lone widget", {laneWidget("a", 5, 3, 0)}, {}, {}, {"5:3:[a]"}},
      {"negative lane first", {laneWidget("a", 0, 0, 0), laneWidget("b", -1, 0, 0)}, {}, {}, {"-1:0:[b]", "0:0:[a]"}},
      {"placeholder section shared with a widget", {laneWidget("a", 0, 1, 0)}, {}, {{0, {1}}}, {"0:1:[a]"}},
      {"order by z, equal z keeps list order",
       {laneWidget("c", 0, 0, 2), laneWidget("a", 0, 0, 1), laneWidget("b", 0, 0, 1)},
       {},
       {},
       {"0:0:[a,b,c]"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shape(LanesFromWidgets::buildLanes(c.widgets, c.emptyLanes, c.emptySections)), c.expected) << c.name;
  }
}

TEST(LanesFromWidgets, WidthDecidesSizeAndEveryDerivationMakesNewIds) {
  // The border lies between 2 and 3: width 2 and anything below it, zero and negative included, is
  // half, and 3 is already full.
  for (auto [width, size] : std::vector<std::pair<qint64, LaneWidgetSize>>{
           {3, LaneWidgetSize::full}, {2, LaneWidgetSize::half}, {0, LaneWidgetSize::half}, {-4, LaneWidgetSize::half}}) {
    EXPECT_EQ(laneWidgetSizeForWidth(width), size) << width;
  }
  const std::vector<VadavuvWidgetSpecV2> widgets{laneWidget("a", 0, 0, 0, 8)};
  const auto first = LanesFromWidgets::buildLanes(widgets, {}, {});
  const auto second = LanesFromWidgets::buildLanes(widgets, {}, {});
  // Two derivations from identical widgets give sections that compare unequal, so a section is not
  // a stable key across rebuilds. The widgetId comes from the spec and stays the same.
  EXPECT_NE(first[0].sections[0], second[0].sections[0]);
  EXPECT_EQ(first[0].sections[0].widgets[0].widgetId, second[0].sections[0].widgets[0].widgetId);
  EXPECT_EQ(first[0].sections[0].widgets[0].size, LaneWidgetSize::full);
}

TEST(LanesFromWidgets, SectionRowsPairOnlyConsecutiveHalves) {
  auto w = [](qint64 order, LaneWidgetSize size) { return DashboardSectionWidget{"id", "w", size, order}; };
  using S = LaneWidgetSize;
  using Rows = std::vector<std::vector<std::size_t>>;
  // The rows hold positions in the input, not orders. Halves 0 and 1 share a row, half 2 has only
  // a full widget after it and stands alone, and full 3 takes its own row.
  EXPECT_EQ(sectionRows({w(0, S::half), w(1, S::half), w(2, S::half), w(3, S::full)}), (Rows{{0, 1}, {2}, {3}}));
  // Neighbours in the list are not enough: orders 0 and 2 leave a gap, so these halves stay in
  // separate rows.
  EXPECT_EQ(sectionRows({w(0, S::half), w(2, S::half)}), (Rows{{0}, {1}}));
  EXPECT_EQ(sectionRows({w(0, S::half), w(1, S::full)}), (Rows{{0}, {1}}));
}

// "id@lane:section:z" of each change, in order.
QStringList changes(const LaneMoveResult& r) {
  QStringList out;
  // The added lane is written first, so "addLane 1" precedes the widget changes in the expected
  // lists.
  if (r.addLaneAt) out << QStringLiteral("addLane %1").arg(*r.addLaneAt);
  for (const auto& s : r.changes) out << QStringLiteral("%1@%2:%3:%4").arg(s.id).arg(s.layout.x).arg(s.layout.y).arg(s.layout.z);
  return out;
}

LaneMoveResult move(const std::vector<VadavuvWidgetSpecV2>& widgets, const char* id, const char* direction) {
  // Points into the caller's list, so the list has to stay alive during the move, and the id must
  // belong to one of its widgets because the pointer is dereferenced below.
  const VadavuvWidgetSpecV2* spec = nullptr;
  for (const auto& w : widgets)
    if (w.id == QLatin1String(id)) spec = &w;
  // The moving widget's size, lane and section are taken from its own spec, which keeps the table
  // rows free of values that could contradict it.
  const LaneMoves moves(*spec, laneWidgetSizeForWidth(spec->layout.width), widgets, spec->layout.x, spec->layout.y);
  const QString d = QString::fromLatin1(direction);
  if (d == "left") return moves.moveLeft();
  if (d == "right") return moves.moveRight();
  if (d == "up") return moves.moveUp();
  // Any direction other than the three above ends here, so "down" is not tested by name.
  return moves.moveDown();
}

TEST(LaneMoves, ArrowButtonsRewriteTheCoordinatesOfTheMovingAndDisplacedWidgets) {
  struct Case {
    const char* name;
    std::vector<VadavuvWidgetSpecV2> widgets;
    const char* id;
    const char* direction;
    QStringList expected;
  };
  // A move into another section lists displaced widgets first, then the renumbered source, then
  // the moved widget; a swap lists the moved widget first. Take m with z 1 entering a cell of t0
  // to t3: t1, t2 and t3 shift to 2, 3 and 4, s2 closes the gap at 1, and m keeps 1. With z 5 the
  // same cell has no such place, so m lands at 4, behind t3, and nothing shifts.
  const std::vector<Case> cases = {
      {"one lane: right asks for lane 1", {laneWidget("a", 0, 0, 0)}, "a", "right", {"addLane 1", "a@1:0:0"}},
      {"one lane: left goes to lane -1", {laneWidget("a", 0, 0, 0)}, "a", "left", {"addLane -1", "a@-1:0:0"}},
      {"target lane lacks the section", {laneWidget("a", 0, 2, 0), laneWidget("b", 1, 0, 0)}, "a", "right", {}},
      {"right from the last lane wraps",
       {laneWidget("a", 0, 0, 0), laneWidget("b", 1, 0, 0), laneWidget("c", 2, 0, 0)},
       "c",
       "right",
       {"a@0:0:1", "c@0:0:0"}},
      {"left from the first lane wraps",
       {laneWidget("a", 0, 0, 0), laneWidget("b", 1, 0, 0), laneWidget("c", 2, 0, 0)},
       "a",
       "left",
       {"c@2:0:1", "a@2:0:0"}},
      {"full widget with a large z lands after the cell",
       {laneWidget("m", 0, 0, 5), laneWidget("t0", 1, 0, 0), laneWidget("t1", 1, 0, 1), laneWidget("t2", 1, 0, 2), laneWidget("t3", 1, 0, 3)},
       "m",
       "right",
       {"m@1:0:4"}},
      {"full widget keeps its z, displaces the rest, source renumbered",
       {laneWidget("s0", 0, 0, 0), laneWidget("m", 0, 0, 1), laneWidget("s2", 0, 0, 2), laneWidget("t0", 1, 0, 0), laneWidget("t1", 1, 0, 1),
        laneWidget("t2", 1, 0, 2), laneWidget("t3", 1, 0, 3)},
       "m",
       "right",
       {"t1@1:0:2", "t2@1:0:3", "t3@1:0:4", "s2@0:0:1", "m@1:0:1"}},
      {"right half of a pair pairs with a lone half",
       {laneWidget("l", 0, 0, 0, 2), laneWidget("m", 0, 0, 1, 2), laneWidget("t", 1, 0, 0, 2)},
       "m",
       "right",
       {"m@1:0:1"}},
      {"up swaps with the one above",
       {laneWidget("a", 0, 0, 0), laneWidget("b", 0, 0, 1), laneWidget("c", 0, 0, 2)},
       "c",
       "up",
       {"c@0:0:1", "b@0:0:2"}},
      {"down swaps with the one below",
       {laneWidget("a", 0, 0, 0), laneWidget("b", 0, 0, 1), laneWidget("c", 0, 0, 2)},
       "a",
       "down",
       {"a@0:0:1", "b@0:0:0"}},
      {"up at the top of the only lane does nothing", {laneWidget("a", 0, 0, 0), laneWidget("b", 0, 1, 0)}, "a", "up", {}},
      {"down at the end of the only lane does nothing", {laneWidget("a", 0, 0, 0), laneWidget("b", 0, 1, 0)}, "b", "down", {}},
      {"down into the next section's top",
       {laneWidget("a", 0, 0, 0), laneWidget("b", 0, 1, 0), laneWidget("c", 0, 1, 1)},
       "a",
       "down",
       {"b@0:1:1", "c@0:1:2", "a@0:1:0"}},
      {"up appends to the previous section",
       {laneWidget("a", 0, 0, 0), laneWidget("a2", 0, 0, 1), laneWidget("b", 0, 1, 0)},
       "b",
       "up",
       {"b@0:0:2"}},
      {"down from the last lane's end goes to the first lane's top",
       {laneWidget("a", 0, 0, 0), laneWidget("b", 1, 0, 0)},
       "b",
       "down",
       {"a@0:0:1", "b@0:0:0"}},
  };
  // The whole list is compared, order included, so a change to a widget that should have stayed
  // put fails the case too.
  for (const auto& c : cases) EXPECT_EQ(changes(move(c.widgets, c.id, c.direction)), c.expected) << c.name;
}

TEST(LaneMoves, WidthToggleSwitchesBetweenHalfAndFull) {
  const std::vector<VadavuvWidgetSpecV2> widgets{laneWidget("a", 0, 0, 0, 8), laneWidget("b", 0, 0, 1, 2)};
  // The toggle does not remember the former width: 8 becomes 2, and a half becomes 4, so toggling
  // a widget of width 8 twice leaves it at 4.
  EXPECT_EQ(LaneMoves(widgets[0], LaneWidgetSize::full, widgets, 0, 0).toggledWidth().layout.width, 2);
  EXPECT_EQ(LaneMoves(widgets[1], LaneWidgetSize::half, widgets, 0, 0).toggledWidth().layout.width, 4);
}

}  // namespace
}  // namespace vadavuv::ui
