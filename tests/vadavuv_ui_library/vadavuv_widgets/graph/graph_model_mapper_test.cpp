/*
 * Checks the mapping between a graph's variables and the two forms they are split into: chart
 * series and query metrics. The two are joined again by key, so the tests settle what happens to
 * duplicate keys, to composites with children and to a series whose key has no metric. The last
 * test maps a whole widget spec to a GraphConfiguration, which takes its series from the
 * presentation and its metrics and time range from the query data.
 */
#include <gtest/gtest.h>

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_model_mapper.h"

namespace vadavuv::ui {
namespace {

VadavuvVariable variable(const QString& key, const QString& metric, GraphType type = GraphType::line) {
  VadavuvVariable v;
  v.key = key;
  v.metric = metric;
  v.type = type;
  return v;
}

// Assigning through operator[] lets a later metric replace an earlier one with the same key, the
// rule that the widget document test also expects of the mapper.
QueryMetricsByKey byKey(const std::vector<QueryMetric>& metrics) {
  QueryMetricsByKey out;
  for (const auto& m : metrics) out[m.key] = m;
  return out;
}

// The composites themselves are not listed, only their children. The range gives lo and hi; the
// stacked bar's hi is dropped because that key is taken, and its dist is added. Two variables with
// an empty key count as duplicates too, so a.a stays and a.b goes.
TEST(GraphModelMapper, QueryVariablesAreDistinctByKeyFirstWins) {
  auto range = variable("r", "", GraphType::range);
  range.children = {variable("lo", "training.min_hr"), variable("hi", "training.max_hr")};
  auto stacked = variable("s", "", GraphType::stackedBar);
  stacked.children = {variable("hi", "training.other"), variable("dist", "training.distance")};
  const std::vector<VadavuvVariable> vars = {range, stacked, variable("", "a.a"), variable("", "a.b")};

  // Joining key and metric shows which of two variables with the same key survived; the key alone
  // would not tell.
  std::vector<QString> keys;
  for (const auto& v : queryVariablesFromVadavuvVariables(vars)) keys.push_back(v.key + "=" + v.metric);
  EXPECT_EQ(keys, (std::vector<QString>{"lo=training.min_hr", "hi=training.max_hr", "dist=training.distance", "=a.a"}));

  const auto metrics = queryMetricsFromVadavuvVariables(vars);
  ASSERT_EQ(metrics.size(), 4u);
  EXPECT_EQ(metrics[0].name, "training.min_hr");  // an empty name becomes the metric
}

// Splits three variables into series and metrics, then rebuilds each one from its series and the
// metric found under its key. What the rebuilt variable lacks is what neither form carries.
TEST(GraphModelMapper, SeriesAndQueryMetricsRoundTripToTheVariables) {
  auto distance = variable("d", "training.distance", GraphType::bar);
  distance.name = "Distance";
  distance.calculationType = CalculationType::average;
  distance.showAverage = true;
  distance.yAxisSide = YAxisSide::right;
  distance.color = 0xFF112233;
  distance.timeRange = vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection::pastRolling28Days);
  distance.limits = {GraphLimit{"l1", 10.0, 0xFFFF0000, LimitType::moreThan}};
  auto unnamed = variable("u", "training.duration");
  auto range = variable("r", "training.ignored", GraphType::range);
  range.name = "Heart rate";
  auto low = variable("lo", "training.min_hr");
  low.color = 0xFF00FF00;
  low.position = 1;
  low.showLinearTrend = true;  // children come back with the fixed child options
  range.children = {low};
  const std::vector<VadavuvVariable> original = {distance, unnamed, range};

  const auto series = chartSeriesFromVadavuvVariables(original);
  // Rebuilding looks metrics up by key, so the list is indexed first.
  const auto metrics = byKey(queryMetricsFromVadavuvVariables(original));
  std::vector<VadavuvVariable> back;
  for (const auto& s : series) back.push_back(vadavuvVariableFromChartSeries(metrics, s));

  EXPECT_EQ(back[0], distance);
  // An empty name was filled with the metric when the query metric was made, so it comes back as
  // "training.duration" and not as empty.
  EXPECT_EQ(back[1], unnamed.copyWith({.name = QString("training.duration")}));
  // Only a composite's children are queried: its own metric, name and calculation are gone.
  EXPECT_TRUE(back[2].metric.isEmpty());
  EXPECT_TRUE(back[2].name.isEmpty());
  ASSERT_EQ(back[2].children.size(), 1u);
  const auto& child = back[2].children[0];
  EXPECT_EQ(child.metric, "training.min_hr");
  EXPECT_EQ(child.color, 0xFF00FF00u);
  EXPECT_EQ(child.position, 1);
  // The child keeps its colour and position, but its display options are replaced: average,
  // minimum and maximum are on, and the linear trend that low had switched on is off.
  EXPECT_TRUE(child.showAverage && child.showMin && child.showMax);
  EXPECT_FALSE(child.showLinearTrend);
  EXPECT_EQ(child.type, GraphType::line);
}

TEST(GraphModelMapper, ConfigurationOfAWidgetDocument) {
  ChartPresentation chart;
  chart.xAxisType = XAxisType::week;
  chart.showTags = true;
  ChartSeries known;
  known.key = "d";
  // No query metric has this key, so the series has nothing to join with.
  ChartSeries orphan;
  orphan.key = "missing";
  orphan.showMax = true;
  chart.series = {known, orphan};

  AnalyticsQueryData query;
  // Both metrics use the key "d" with different names and calculations, so the result shows which
  // of them was taken.
  query.metrics = {QueryMetric{"d", "training.distance", "Distance", CalculationType::sum, {}, std::nullopt},
                   QueryMetric{"d", "training.duration", "Duration", CalculationType::max, {}, std::nullopt}};
  query.timeRange = vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection::currentCalendarMonth);

  VadavuvWidgetSpecV2 spec;
  spec.id = "w1";
  spec.presentation = chart;
  spec.data = query;
  // This differs from the query's range on purpose: with equal ranges the test could not tell
  // which one was read.
  spec.timeRange = vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection::allTime);

  const auto config = graphConfigurationFromSpec(spec);
  EXPECT_EQ(config.id, "w1");
  EXPECT_EQ(config.xAxisType, XAxisType::week);
  EXPECT_TRUE(config.showTags);
  EXPECT_EQ(config.timeRange, query.timeRange);  // the widget level plays no part
  ASSERT_EQ(config.metrics.size(), 2u);
  EXPECT_EQ(config.metrics[0].metric, "training.duration");  // the later metric of a key wins
  EXPECT_EQ(config.metrics[0].calculationType, CalculationType::max);
  // A series without a metric is kept, not dropped: its metric is empty, its calculation is the
  // default sum, and its own display options, here showMax, still apply.
  EXPECT_TRUE(config.metrics[1].metric.isEmpty());
  EXPECT_EQ(config.metrics[1].calculationType, CalculationType::sum);
  EXPECT_TRUE(config.metrics[1].showMax);
  // Mapping the same spec twice must give equal configurations.
  EXPECT_EQ(graphConfigurationFromSpec(spec), config);

  // Without query data: no metrics to fetch, no filters, no range.
  spec.data = StaticContentData{};
  const auto bare = graphConfigurationFromSpec(spec);
  // The series still produce their variables; only the metric they would have found by key is
  // empty.
  EXPECT_TRUE(bare.metrics[0].metric.isEmpty());
  EXPECT_FALSE(bare.timeRange.has_value());

  // Another view: the defaults with the widget's id.
  spec.presentation = WidgetPresentation::defaultFor(WidgetView::note);
  GraphConfiguration expected;
  expected.id = "w1";
  EXPECT_EQ(graphConfigurationFromSpec(spec), expected);
}

}  // namespace
}  // namespace vadavuv::ui
