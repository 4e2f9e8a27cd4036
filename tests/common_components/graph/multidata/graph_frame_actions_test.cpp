/*
 * Feeds small hand-built variables, filters and configurations to the free functions behind the
 * graph frame and compares what they return. No widget is created and no state is shared between
 * the tests; ids, colours and the current time are passed in as arguments, so the expected results
 * are fixed values. The list helpers are checked for order and stored position as well as content,
 * because a variable carries its position apart from its index in the vector.
 */
#include <gtest/gtest.h>

#include "common_components/graph/multidata/graph_frame_actions.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

namespace vadavuv::ui::components {
namespace {

// Fields without a parameter keep their VadavuvVariable defaults; children are needed only to
// build a composite such as a range.
VadavuvVariable frameVariable(const QString& key, const QString& metric, GraphType type = GraphType::line,
                         std::vector<VadavuvVariable> children = {}) {
  VadavuvVariable v;
  v.key = key;
  v.metric = metric;
  v.type = type;
  v.children = std::move(children);
  return v;
}

TEST(GraphFrameActionsTest, DistinctMetricsCountCompositesThroughChildrenAndEachMetricOnce) {
  struct Case {
    const char* name;
    std::vector<VadavuvVariable> variables;
    std::vector<QString> expected;
  };
  // The expected order is that of first appearance. In the last case the range gives its
  // children's sleep.hr_min and sleep.hr_max, x repeats sleep.hr_min and adds nothing, and the
  // parent's own metric never shows up.
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"empty metric skipped", {frameVariable("a", ""), frameVariable("b", "training.distance")}, {"training.distance"}},
      {"two series of one metric", {frameVariable("a", "training.distance"), frameVariable("b", "training.distance")},
       {"training.distance"}},
      {"composite by its children, not its own metric",
       {frameVariable("r", "ignored.parent", GraphType::range,
                 {frameVariable("lo", "sleep.hr_min"), frameVariable("hi", "sleep.hr_max")}),
        frameVariable("x", "sleep.hr_min")},
       {"sleep.hr_min", "sleep.hr_max"}},
  };
  for (const auto& c : cases) EXPECT_EQ(distinctGraphMetrics(c.variables), c.expected) << c.name;
}

TEST(GraphFrameActionsTest, XAxisChoicesAndCalendarOptions) {
  EXPECT_EQ(graphFrameXAxisChoices(CoordinatesType::polar), std::vector<XAxisType>{XAxisType::category});
  // The order counts, not just the set: the frame's dropdown is chosen by index, and its test
  // expects category at index 6.
  const std::vector<XAxisType> box = {XAxisType::intraDay, XAxisType::minute, XAxisType::hour,    XAxisType::date,
                                      XAxisType::month,    XAxisType::week,   XAxisType::category};
  EXPECT_EQ(graphFrameXAxisChoices(CoordinatesType::box), box);
  for (const auto type : box) {
    const bool calendar = type == XAxisType::date || type == XAxisType::week || type == XAxisType::month;
    EXPECT_EQ(isCalendarXAxis(type), calendar) << static_cast<int>(type);
  }
}

TEST(GraphFrameActionsTest, CopiedGraphDiffersOnlyInIdAndPosition) {
  GraphConfiguration source;
  source.id = QStringLiteral("g1");
  source.position = 2;
  source.metrics = {frameVariable("a", "training.distance")};
  VadavuvFilter filter;
  filter.metric = QStringLiteral("training.type");
  filter.values = {Json("running")};
  source.filters = {filter};
  source.timeRange = VadavuvTimeRange{QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 2, 1), QTime(0, 0)),
                                      VadavuvTimeRangeQuickSelection::custom};
  source.xAxisType = XAxisType::week;
  const auto copy = copiedGraph(source, QStringLiteral("g2"));
  EXPECT_EQ(copy.id, QStringLiteral("g2"));
  EXPECT_EQ(copy.position, 3);
  // Putting id and position back allows one whole-object comparison, so a field the copy lost
  // shows up without being listed here.
  auto back = copy;
  back.id = source.id;
  back.position = source.position;
  EXPECT_EQ(back, source);
}

TEST(GraphFrameActionsTest, GraphSpecificRangeStartsFromThePageRangeOrTheLastThirtyDays) {
  const QDateTime now(QDate(2026, 3, 15), QTime(12, 0));
  const auto fallback = graphSpecificTimeRangeStart(std::nullopt, now);
  EXPECT_EQ(fallback.type, VadavuvTimeRangeQuickSelection::custom);
  EXPECT_EQ(fallback.end, now);
  // 30 days of 86400 seconds make 2592000, counted back from now.
  EXPECT_EQ(fallback.start->secsTo(now), 2592000);
  // A page range is returned as it is, even when it has no start or end and only names a quick
  // selection.
  const VadavuvTimeRange page{std::nullopt, std::nullopt, VadavuvTimeRangeQuickSelection::pastRolling7days};
  EXPECT_EQ(graphSpecificTimeRangeStart(page, now), page);
}

TEST(GraphFrameActionsTest, RemovingAChipDropsOnlyTheFirstEqualFilter) {
  VadavuvFilter a;
  a.id = QStringLiteral("1");
  a.metric = QStringLiteral("training.type");
  // Differs from a in its id alone, so the last check proves that the id takes part in the
  // equality.
  VadavuvFilter b = a;
  b.id = QStringLiteral("2");
  EXPECT_TRUE(withoutFirstFilter({a}, a).empty());
  EXPECT_EQ(withoutFirstFilter({a, b, a}, a), (std::vector<VadavuvFilter>{b, a}));
  EXPECT_EQ(withoutFirstFilter({b}, a), std::vector<VadavuvFilter>{b});
}

TEST(GraphFrameActionsTest, NewAndCopiedMetricsGoToTheEnd) {
  const std::vector<VadavuvVariable> two = {frameVariable("a", "m.a"), frameVariable("b", "m.b")};
  const auto added = withNewMetric(two, QStringLiteral("n"), 0xFF102030);
  ASSERT_EQ(added.size(), 3u);
  const auto& n = added.back();
  EXPECT_EQ(n.key, QStringLiteral("n"));
  EXPECT_TRUE(n.metric.isEmpty());
  // Neither input had a position set, yet the new series gets 2, its zero-based index in the list.
  EXPECT_EQ(n.position, 2);
  EXPECT_EQ(n.type, GraphType::line);
  EXPECT_EQ(n.calculationType, CalculationType::average);
  EXPECT_TRUE(n.showAverage && n.showMin && n.showMax);
  EXPECT_FALSE(n.showMovingAverage || n.showLinearTrend || n.showLabel || n.overrideThemeColor);
  EXPECT_EQ(n.yAxisSide, YAxisSide::left);
  EXPECT_EQ(n.xAxisSide, XAxisSide::bottom);

  // The copy of the first series goes behind the second one, not next to its source, and takes
  // over the metric while key, position and colour are new.
  const auto copied = withCopiedMetric(two, two.front(), QStringLiteral("c"), 0xFF000001);
  ASSERT_EQ(copied.size(), 3u);
  EXPECT_EQ(copied.back().metric, QStringLiteral("m.a"));
  EXPECT_EQ(copied.back().key, QStringLiteral("c"));
  EXPECT_EQ(copied.back().position, 2);
  EXPECT_EQ(copied.back().color, 0xFF000001u);
}

TEST(GraphFrameActionsTest, PhoneHeaderTexts) {
  // At zero the filter row turns into an invitation, whereas the metrics header still shows its
  // count.
  EXPECT_EQ(graphSpecificFiltersRowText(0), QStringLiteral("Add graph-specific filters"));
  EXPECT_EQ(graphSpecificFiltersRowText(2), QStringLiteral("Graph-specific filters (2)"));
  EXPECT_EQ(metricsHeaderText(0), QStringLiteral("Metrics (0)"));
}

}  // namespace
}  // namespace vadavuv::ui::components
