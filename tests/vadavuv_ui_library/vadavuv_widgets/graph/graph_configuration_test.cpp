/*
 * Checks how a GraphConfiguration moves between its in-memory form and JSON: the defaults an empty
 * map yields, the alternative keys and enum spellings that are accepted, the wrongly typed values
 * that throw, and the order in which keys are written. Nested variables go through variableMap, so
 * their JSON comes from VadavuvVariable's own writer and not from hand-made maps. The last test
 * leaves JSON aside and covers equality and copyWith.
 */
#include <gtest/gtest.h>

#include "widget_spec/json_fields.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

namespace vadavuv::ui {
namespace {

// Fields other than key and metric keep VadavuvVariable's defaults, so the cases differ only in
// what they name.
Json variableMap(const char* key, const char* metric) {
  VadavuvVariable v;
  v.key = key;
  v.metric = metric;
  return v.toMap();
}

TEST(GraphConfiguration, EmptyMapReadsAsTheDefaults) {
  const auto c = GraphConfiguration::fromMap(Json::object());
  EXPECT_EQ(c, GraphConfiguration{});
  EXPECT_TRUE(c.id.isEmpty());
  EXPECT_EQ(c.xAxisType, XAxisType::date);
  EXPECT_TRUE(c.startYAxisFromZero);
  EXPECT_TRUE(c.showLegend);
  EXPECT_EQ(c.legendStyle, GraphLegendStyle::compactPills);
  EXPECT_FALSE(c.timeRange.has_value());
  EXPECT_FALSE(c.showTags);
}

TEST(GraphConfiguration, ReadsOlderKeysAndLenientEnums) {
  const Json range = {{"start", 1709244000000LL}, {"end", 1711918799999LL}, {"type", "custom"}};
  struct Case {
    const char* name;
    Json map;
    // Keys expected in config.metrics, in order; an empty list means that no metric is read.
    std::vector<QString> metricKeys;
    bool hasRange;
    XAxisType axis;
  };
  // "XAxisType.week" and "week" both read as week, while the unknown "weekly" falls back to date
  // without an error.
  const std::vector<Case> cases = {
      {"variables only", {{"variables", Json::array({variableMap("a", "training.distance")})}}, {"a"}, false,
       XAxisType::date},
      {"metrics win over variables",
       {{"metrics", Json::array({variableMap("m", "training.duration")})},
        {"variables", Json::array({variableMap("v", "training.distance")})}},
       {"m"}, false, XAxisType::date},
      {"datetimerange", {{"datetimerange", range}, {"xAxisType", "XAxisType.week"}}, {}, true, XAxisType::week},
      {"bare enum name", {{"timeRange", range}, {"xAxisType", "week"}}, {}, true, XAxisType::week},
      {"unknown enum name", {{"xAxisType", "weekly"}}, {}, false, XAxisType::date},
  };
  for (const auto& c : cases) {
    const auto config = GraphConfiguration::fromMap(c.map);
    std::vector<QString> keys;
    for (const auto& m : config.metrics) keys.push_back(m.key);
    EXPECT_EQ(keys, c.metricKeys) << c.name;
    EXPECT_EQ(config.timeRange.has_value(), c.hasRange) << c.name;
    EXPECT_EQ(config.xAxisType, c.axis) << c.name;
  }
  // Leniency ends at the JSON type: the number 1 is not taken as a boolean, nor an object as a
  // list, and both throw where an unknown enum name would not.
  EXPECT_THROW(GraphConfiguration::fromMap(Json{{"showLegend", 1}}), JsonTypeError);
  EXPECT_THROW(GraphConfiguration::fromMap(Json{{"metrics", Json::object()}}), JsonTypeError);
}

TEST(GraphConfiguration, WritesTwentyKeysInOrderAndReadsBackEqual) {
  GraphConfiguration c;
  c.id = "c1";
  c.baseGraphType = BaseGraphType::stackedBar;
  c.metrics = {VadavuvVariable::fromMap(variableMap("a", "training.distance"))};
  c.xAxisType = XAxisType::category;
  c.xAxis = "training.type";
  c.position = 2;
  c.timeRange = vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection::pastRolling28Days);
  c.showCorrelations = true;
  c.correlationMode = CorrelationMode::heatmap;
  c.selectedCorrelationMetrics = {"training.distance"};
  const Json map = c.toMap();
  // The map's own iteration order is compared, so Json has to keep insertion order; a container
  // that sorts its keys would put "coordinatesType" before "id".
  std::vector<std::string> keys;
  for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "coordinatesType", "metrics", "xAxisType", "xAxis",
                                            "stackedColumn", "startYAxisFromZero", "position", "showLegend",
                                            "legendStyle", "showYLabels", "showXLabels", "filters", "timeRange",
                                            "periodOverPeriodComparison", "showCorrelations", "correlationMode",
                                            "selectedCorrelationMetrics", "showTags", "showMissingPoints"}));
  EXPECT_EQ(map["xAxisType"], "category");
  // An unset value is still written, as null, which keeps its key among the twenty.
  EXPECT_TRUE(map["stackedColumn"].is_null());
  // The base type is not written, so it reads back as basic.
  auto back = GraphConfiguration::fromMap(map);
  EXPECT_EQ(back.baseGraphType, BaseGraphType::basic);
  // The base type is put back by hand so that the comparison covers the fields the map does carry.
  back.baseGraphType = BaseGraphType::stackedBar;
  EXPECT_EQ(back, c);
  EXPECT_EQ(back.hash(), c.hash());
  EXPECT_EQ(c.toString(), "GraphConfiguration(id: c1, metrics: 1, position: 2)");
}

TEST(GraphConfiguration, EqualityAndCopy) {
  GraphConfiguration a;
  a.metrics = {VadavuvVariable::fromMap(variableMap("a", "x.a")), VadavuvVariable::fromMap(variableMap("b", "x.b"))};
  GraphConfiguration reversed = a;
  std::swap(reversed.metrics[0], reversed.metrics[1]);
  // The order of metrics counts: the same two variables swapped make a different configuration.
  EXPECT_NE(a, reversed);
  GraphConfiguration ranged = a;
  // A default-constructed range is still a value, so it differs from having no range.
  ranged.timeRange = VadavuvTimeRange{};
  EXPECT_NE(a, ranged);

  // A value not given keeps the old one; a range cannot be cleared.
  const auto copy = ranged.copyWith({.id = QString("new"), .showTags = true});
  EXPECT_EQ(copy.id, "new");
  EXPECT_TRUE(copy.showTags);
  EXPECT_TRUE(copy.timeRange.has_value());
  // ranged began as a copy of a, so the metrics it hands on must still equal a's.
  EXPECT_EQ(copy.metrics, a.metrics);
}

}  // namespace
}  // namespace vadavuv::ui
