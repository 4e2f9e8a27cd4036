/*
 * Exercises the functions behind a graph editor, which take a widget, configuration or list of
 * series and return a changed copy. The central path turns a widget into one flat configuration
 * and back: on the way out each series is split into its drawing settings in the chart
 * presentation and its metric in the analytics query, joined by their key. The list tests cover
 * moving, clearing, replacing, removing and copying series, and the rest covers height presets,
 * correlation labels, random colours and the naming of a series when its metric changes.
 */
#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "common_components/graph/graph_metric_list/series_row_inputs.h"

#include <gtest/gtest.h>

namespace vadavuv::ui::components {
namespace {

// Metric and name are overwritten even when left out, so a series made here has neither unless the
// test gives one.
VadavuvVariable series(const char* key, qint64 position, const char* metric = "", const char* name = "") {
  VadavuvVariable v = newGraphSeries(key, 0xFF112233, position);
  v.metric = metric;
  v.name = name;
  return v;
}

// A chart widget with settings that an editor could easily lose on the way, such as tags, the
// stacked column and a filter. The series and the query metric both use the key "k1"; that shared
// key is what lets them be joined into one series.
VadavuvWidgetSpecV2 chartSpec() {
  VadavuvWidgetSpecV2 spec;
  spec.id = "w1";
  spec.title = "Distance";
  ChartPresentation chart;
  chart.xAxisType = XAxisType::week;
  chart.showTags = true;
  chart.stackedColumn = QString("stack");
  ChartSeries s;
  s.key = "k1";
  s.graphType = GraphType::bar;
  s.color = 0xFFAA0000;
  chart.series = {s};
  spec.presentation = chart;
  AnalyticsQueryData data;
  data.dataset = QString("training");
  data.includeTags = true;
  data.metrics = {QueryMetric{"k1", "training.distance", "Distance", CalculationType::sum, {}, std::nullopt}};
  data.filters = {VadavuvFilter{"training.type", QueryableItemFilterComparison::equal, {Json("running")}, "f"}};
  spec.data = data;
  return spec;
}

TEST(GraphEditorModel, ConfigurationRoundTripsThroughTheWidget) {
  const auto spec = chartSpec();
  const auto config = graphEditorConfigFromWidget(spec);
  // One chart series and one query metric with the same key make a single series, which holds the
  // metric from the query and the graph type from the chart.
  ASSERT_EQ(config.metrics.size(), 1u);
  EXPECT_EQ(config.metrics[0].metric, "training.distance");
  EXPECT_EQ(config.metrics[0].type, GraphType::bar);
  EXPECT_EQ(config.xAxisType, XAxisType::week);
  EXPECT_EQ(config.filters.size(), 1u);
  const auto back = widgetFromGraphEditorConfig(spec, config);
  // Compares the whole widget, so a field that either direction forgets to carry over shows up
  // here.
  EXPECT_EQ(back, spec);  // nothing lost: presentation, query and the rest
}

TEST(GraphEditorModel, WritingKeepsOnlyTheQuerysOwnSettingsAndSplitsSeriesByKey) {
  auto spec = chartSpec();
  auto config = graphEditorConfigFromWidget(spec);
  auto parent = series("p", 1);
  parent.type = GraphType::range;
  parent.metric = "lost.metric";  // a composite series is queried only through its children
  parent.children = {series("c1", 0, "sleep.score"), series("c2", 1, "sleep.hrv", "HRV")};
  config.metrics.push_back(parent);
  config.metrics.push_back(series("n", 2, "training.duration"));  // no name: written with its metric
  const auto out = widgetFromGraphEditorConfig(spec, config);
  const auto* chart = out.presentation.as<ChartPresentation>();
  const auto* query = out.data.analyticsQuery();
  ASSERT_TRUE(chart && query);
  // The composite counts as one series in the chart, with its children nested inside. The query
  // has no such nesting and lists the two children in its place, which makes four metrics for
  // three series.
  ASSERT_EQ(chart->series.size(), 3u);
  EXPECT_EQ(chart->series[1].children.size(), 2u);
  std::vector<QString> keys;
  for (const auto& m : query->metrics) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<QString>{"k1", "c1", "c2", "n"}));
  // Index 3 is "n", the only queried series here that has neither a name of its own nor one from
  // the spec's query... its metric stands in for the name.
  EXPECT_EQ(query->metrics[3].name, "training.duration");
  EXPECT_EQ(query->dataset, QString("training"));
  EXPECT_TRUE(query->includeTags);
  EXPECT_EQ(out.title, "Distance");

  // A widget that was no chart gets an empty analytics query and the defaults.
  VadavuvWidgetSpecV2 note;
  note.id = "n1";
  const auto fresh = graphEditorConfigFromWidget(note);
  EXPECT_TRUE(fresh.metrics.empty());
  EXPECT_EQ(fresh.id, "n1");
  auto withSeries = fresh;
  withSeries.metrics = {series("a", 0)};
  const auto written = widgetFromGraphEditorConfig(note, withSeries);
  ASSERT_NE(written.presentation.as<ChartPresentation>(), nullptr);
  ASSERT_NE(written.data.analyticsQuery(), nullptr);
  // No dataset is made up for a widget that had none, and a series without a metric is still
  // written, with the metric empty.
  EXPECT_FALSE(written.data.analyticsQuery()->dataset);
  ASSERT_EQ(written.data.analyticsQuery()->metrics.size(), 1u);
  EXPECT_TRUE(written.data.analyticsQuery()->metrics[0].metric.isEmpty());
}

TEST(GraphEditorModel, MovesSwapPositionsAndRefuseTheEnds) {
  // The positions 0, 1 and 5 have a gap, which tells an exchange of values apart from a fresh
  // numbering of 0, 1, 2.
  const std::vector<VadavuvVariable> list = {series("a", 0), series("b", 1), series("c", 5)};
  struct Case {
    bool up;
    const char* key;
    std::vector<QString> order;  // empty: nothing happens
    std::vector<qint64> positions;
  } cases[] = {
      {true, "a", {}, {}},
      {false, "c", {}, {}},
      {true, "x", {}, {}},
      {true, "b", {"b", "a", "c"}, {0, 1, 5}},
      {false, "b", {"a", "c", "b"}, {0, 1, 5}},
  };
  for (const auto& c : cases) {
    const auto moved = c.up ? moveSeriesUp(list, c.key) : moveSeriesDown(list, c.key);
    if (c.order.empty()) {
      // A refused move returns no list at all, so a caller can tell it from a list that came back
      // changed. This holds for both ends and for the unknown key "x".
      EXPECT_FALSE(moved) << c.key;
      continue;
    }
    ASSERT_TRUE(moved) << c.key;
    std::vector<QString> order;
    std::vector<qint64> positions;
    for (const auto& v : *moved) {
      order.push_back(v.key);
      positions.push_back(v.position);
    }
    EXPECT_EQ(order, c.order) << c.key;
    // The two exchange their position values, so "b" takes 5 when it moves down past "c".
    EXPECT_EQ(positions, c.positions) << c.key;
  }
}

TEST(GraphEditorModel, ListOperations) {
  auto a = series("a", 0, "training.distance");
  a.timeRange = lastThirtyDaysRange();
  auto b = series("b", 1);
  b.timeRange = lastThirtyDaysRange();
  // The key "a" appears twice on purpose, to show that an operation by key reaches each match and
  // not just the first.
  const std::vector<VadavuvVariable> list = {a, b, series("a", 2)};
  const auto cleared = clearSeriesTimeRange(list, "a");
  EXPECT_FALSE(cleared[0].timeRange);
  // Series "b" has a time range as well, so this shows that clearing one key leaves the others
  // alone.
  EXPECT_TRUE(cleared[1].timeRange);

  auto changed = a;
  changed.name = "Changed";
  const auto replaced = replaceSeries(list, changed);  // both series with the key
  EXPECT_EQ(replaced[0].name, "Changed");
  EXPECT_EQ(replaced[2].name, "Changed");
  // Both series with the key go, and only "b" is left.
  EXPECT_EQ(removeSeries(list, "a").size(), 1u);

  auto parent = series("p", 0);
  parent.type = GraphType::stackedBar;
  parent.children = {series("c1", 0), series("c2", 1)};
  int next = 0;
  // The generator is called for the copy first and then for its children in order, so the keys
  // come out as new0, new1 and new2. Fresh child keys matter because query metrics are told apart
  // by key.
  const auto copied = appendSeriesCopy({parent}, parent, 0xFF00FF00, [&] { return QString("new%1").arg(next++); });
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[1].key, "new0");
  // The only other series stands at position 0, and the copy goes after it.
  EXPECT_EQ(copied[1].position, 1);
  EXPECT_EQ(copied[1].color, 0xFF00FF00u);
  EXPECT_EQ(copied[1].children[0].key, "new1");
  // The new colour applies to the copy itself; its children keep theirs.
  EXPECT_EQ(copied[1].children[1].color, parent.children[1].color);
}

TEST(GraphEditorModel, MobileHeightPresetsMapBack) {
  struct Case {
    std::optional<qint64> stored;
    MobileWidgetHeight preset;
  } cases[] = {{std::nullopt, MobileWidgetHeight::normal}, {0, MobileWidgetHeight::compact},
               {2, MobileWidgetHeight::compact},           {3, MobileWidgetHeight::normal},
               {4, MobileWidgetHeight::normal},            {5, MobileWidgetHeight::tall}};
  for (const auto& c : cases) EXPECT_EQ(mobileWidgetHeightFrom(c.stored), c.preset);
  // Only this direction is exact: a preset survives being stored, but several stored heights share
  // one preset, so a height read and written again may change.
  for (auto p : {MobileWidgetHeight::compact, MobileWidgetHeight::normal, MobileWidgetHeight::tall}) {
    EXPECT_EQ(mobileWidgetHeightFrom(mobileWidgetHeightValue(p)), p);
  }
}

TEST(GraphEditorModel, CorrelationLabelsToggleOnceAndRandomColoursAreOpaque) {
  EXPECT_EQ(correlationLabel(series("a", 0, "training.distance")), "training.distance");
  EXPECT_EQ(correlationLabel(series("a", 0, "training.distance", "Dist")), "Dist");
  auto selected = toggleCorrelationMetric({}, "Dist", true);
  // Selecting a label that is already selected must not add it twice.
  selected = toggleCorrelationMetric(selected, "Dist", true);
  EXPECT_EQ(selected, std::vector<QString>{"Dist"});
  EXPECT_TRUE(toggleCorrelationMetric(selected, "Dist", false).empty());
  // The colours are random, so a large sample is drawn. Each must have full alpha, and opaque
  // white must not come up.
  for (int i = 0; i < 1000; ++i) {
    const QRgb c = createRandomColorWithOpacity();
    ASSERT_EQ(qAlpha(c), 255);
    ASSERT_NE(c, 0xFFFFFFFFu);
  }
}

// A series' name that only repeated its metric follows a new metric; the user's own name stays.
TEST(SeriesWithMetric, ANameThatEchoedTheMetricFollowsIt) {
  // "Distance" counts as an echo of training.distance, and "Hr_zone_1" as one of
  // training.hr_zone_1: the last part of the key with a capital first letter. An empty name and
  // the full key are replaced as well, while "My long runs" matches none of these and stays.
  struct Case {
    const char* name;
    const char* oldMetric;
    const char* newMetric;
    const char* expected;
  };
  // The name it takes is the metric's display name, never its key.
  for (const Case& c : {Case{"Distance", "training.distance", "activity.steps", "Activity steps"},
                        Case{"", "training.distance", "activity.steps", "Activity steps"},
                        Case{"training.distance", "training.distance", "sleep.duration", "Duration"},
                        Case{"", "", "training.hr_zone_1", "HR zone 1"},
                        Case{"Hr_zone_1", "training.hr_zone_1", "training.power_average", "Average power"},
                        Case{"My long runs", "training.distance", "activity.steps", "My long runs"},
                        Case{"Distance", "training.distance", "training.distance", "Distance"}}) {
    SCOPED_TRACE(c.name);
    VadavuvVariable series;
    series.key = QStringLiteral("k");
    series.name = QString::fromLatin1(c.name);
    series.metric = QString::fromLatin1(c.oldMetric);
    const VadavuvVariable next = seriesWithMetric(series, QString::fromLatin1(c.newMetric), 0xFF112233);
    EXPECT_EQ(next.metric, c.newMetric);
    EXPECT_EQ(next.name, c.expected);
    // The colour passed in is taken in each case, even where the name stays or the metric is the
    // same as before.
    EXPECT_EQ(next.color, 0xFF112233u);
    EXPECT_EQ(next.key, "k");
  }
}

}  // namespace
}  // namespace vadavuv::ui::components
