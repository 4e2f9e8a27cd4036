/*
 * Checks the tree-shaped chart variable: how it is read from JSON and written back, compared,
 * walked, copied and cloned, and which row keys are derived from it. Two JSON texts serve as exact
 * expected output, one for an empty input and one with its lists and time range filled, and
 * withChildren builds small trees in memory for the tests of structure. The last test covers the
 * type that pairs a variable with its data rows, where equality follows the content of the rows
 * and not the order of their keys.
 */
#include "widget_spec/vadavuv_variable.h"

#include "widget_spec/json_fields.h"
#include "widget_spec/vadavuv_variable_with_data.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::ui {
namespace {

// Compared as raw text with the output of toMap, so the order of the keys counts as well as their
// values. The time range is written as null rather than left out, and the colour 4278190080 is
// 0xFF000000, opaque black.
const std::string kDefaultVariable =
    R"({"key":"","metric":"","name":"","color":4278190080,"position":0,"type":"line","calculationType":"sum",)"
    R"("showAverage":false,"stackedColumn":"","showLabel":false,"showMin":false,"showMax":false,)"
    R"("showMovingAverage":false,"limits":[],"showLinearTrend":false,"yAxisSide":"left","xAxisSide":"bottom",)"
    R"("children":[],"filters":[],"timeRange":null,"overrideThemeColor":false})";

// Already in the writer's own key order and number format, for instance 60.5 for a limit but whole
// numbers for colours and times, so reading and writing must give back the same bytes. The child
// spells out its defaults because the writer does so at each level.
const std::string kFullVariable =
    R"({"key":"k1","metric":"sleep.score","name":"Score","color":4280391411,"position":2,"type":"range",)"
    R"("calculationType":"average","showAverage":true,"stackedColumn":"g","showLabel":false,"showMin":true,)"
    R"("showMax":false,"showMovingAverage":true,)"
    R"("limits":[{"value":60.5,"color":4294198070,"type":"lessThan","id":"l1"}],"showLinearTrend":false,)"
    R"("yAxisSide":"right","xAxisSide":"top","children":[)"
    R"({"key":"c1","metric":"sleep.hr","name":"","color":4278190080,"position":0,"type":"line",)"
    R"("calculationType":"min","showAverage":false,"stackedColumn":"","showLabel":false,"showMin":false,)"
    R"("showMax":false,"showMovingAverage":false,"limits":[],"showLinearTrend":false,"yAxisSide":"left",)"
    R"("xAxisSide":"bottom","children":[],"filters":[],"timeRange":null,"overrideThemeColor":false}],)"
    R"("filters":[{"metric":"sleep.duration","dataField":"sleep.duration","comparison":">=","values":["5","x"],)"
    R"("id":"f1"}],"timeRange":{"start":1709589600000,"end":1710021600000,"type":"custom"},)"
    R"("overrideThemeColor":true})";

VadavuvVariable withChildren(std::vector<VadavuvVariable> children, QString key = "n") {
  VadavuvVariable v;
  v.key = std::move(key);
  // The type must be range for queryVariables to hand out the children; with the default type,
  // line, it would return the node itself.
  v.type = GraphType::range;
  v.children = std::move(children);
  return v;
}

TEST(VadavuvVariable, EmptyObjectReadsDefaultsAndWritesAllKeysInOrder) {
  const VadavuvVariable v = VadavuvVariable::fromMap(Json::object());
  EXPECT_EQ(v, VadavuvVariable{});
  EXPECT_EQ(v.type, GraphType::line);
  EXPECT_EQ(v.calculationType, CalculationType::sum);
  EXPECT_EQ(v.color, 0xFF000000u);
  EXPECT_FALSE(v.timeRange.has_value());
  EXPECT_EQ(v.toMap().dump(), kDefaultVariable);
}

TEST(VadavuvVariable, RoundTripsByteForByte) {
  const VadavuvVariable v = VadavuvVariable::fromMap(Json::parse(kFullVariable));
  EXPECT_EQ(v.toMap().dump(), kFullVariable);
  EXPECT_EQ(VadavuvVariable::fromMap(v.toMap()), v);
  EXPECT_EQ(v.children.at(0).calculationType, CalculationType::min);
  EXPECT_EQ(v.filters.at(0).comparison, QueryableItemFilterComparison::moreThanOrEqual);
  EXPECT_EQ(v.limits.at(0).type, LimitType::lessThan);
}

TEST(VadavuvVariable, ReadsLegacyKeysAndNeverWritesThem) {
  // The type also comes in its prefixed form, GraphType.range, which is accepted on reading but
  // written back as plain range.
  const Json map = Json::parse(
      R"({"variable": "sleep.score", "rangeMetrics": [{"metric": "sleep.hr"}], "type": "GraphType.range"})");
  const VadavuvVariable v = VadavuvVariable::fromMap(map);
  EXPECT_EQ(v.metric, "sleep.score");
  ASSERT_EQ(v.children.size(), 1u);
  EXPECT_EQ(v.children[0].metric, "sleep.hr");
  const Json out = v.toMap();
  EXPECT_FALSE(out.contains("variable"));
  EXPECT_FALSE(out.contains("rangeMetrics"));
  EXPECT_EQ(out["metric"], "sleep.score");
  EXPECT_EQ(out["type"], "range");
  // The current keys win over the legacy ones.
  const VadavuvVariable both = VadavuvVariable::fromMap(
      Json::parse(R"({"metric": "a.b", "variable": "c.d", "children": [], "rangeMetrics": [{}]})"));
  EXPECT_EQ(both.metric, "a.b");
  // An empty children list still counts as present, so the one entry under rangeMetrics is not
  // used as a fallback.
  EXPECT_TRUE(both.children.empty());
}

TEST(VadavuvVariable, WrongJsonTypesFailTheWholeRead) {
  // Integer fields refuse reals even when the value is whole, as with 1.0, and a bad field inside
  // a child or a limit fails the outer read too, so no half-read variable is returned.
  const char* cases[] = {
      R"({"position": "1"})",        R"({"position": 1.0})",         R"({"color": 1.5})",
      R"({"showAverage": "yes"})",   R"({"children": {}})",          R"({"children": [1]})",
      R"({"limits": [{"value": "x"}]})", R"({"filters": [[]]})",     R"({"key": 3})",
      R"({"timeRange": []})",        R"({"children": [{"position": false}]})",
  };
  for (const char* c : cases) EXPECT_THROW(VadavuvVariable::fromMap(Json::parse(c)), JsonTypeError) << c;
  // An unknown comparison has the right JSON type but no meaning, so it raises
  // std::invalid_argument instead of JsonTypeError. Callers that catch just one of the two miss
  // the other.
  EXPECT_THROW(VadavuvVariable::fromMap(Json::parse(R"({"filters": [{"comparison": "=="}]})")),
               std::invalid_argument);
  // Unknown enumeration names are no error.
  const VadavuvVariable v = VadavuvVariable::fromMap(
      Json::parse(R"({"type": "Bar", "calculationType": 3, "yAxisSide": "up", "xAxisSide": "XAxisSide.top"})"));
  EXPECT_EQ(v.type, GraphType::line);
  EXPECT_EQ(v.calculationType, CalculationType::sum);
  EXPECT_EQ(v.yAxisSide, YAxisSide::left);
  EXPECT_EQ(v.xAxisSide, XAxisSide::top);
}

TEST(VadavuvVariable, EqualityLooksTwoLevelsOfChildrenDeep) {
  // Builds root, child c, grandchild g and then the given number of leaves. The leaves stand on
  // the third level below the root, one deeper than equality looks at names.
  auto tree = [](QString greatGrandchildName, int greatGrandchildren) {
    VadavuvVariable leaf;
    leaf.name = greatGrandchildName;
    std::vector<VadavuvVariable> leaves(static_cast<std::size_t>(greatGrandchildren), leaf);
    return withChildren({withChildren({withChildren(leaves, "g")}, "c")}, "root");
  };
  EXPECT_EQ(tree("a", 1), tree("b", 1));
  // Values that compare equal must hash alike, so the hash has to stop at the same depth as
  // equality.
  EXPECT_EQ(tree("a", 1).hash(), tree("b", 1).hash());
  // The number of leaves still matters, because it belongs to the grandchild, which is compared:
  // one leaf against two makes the trees differ though the leaves' own fields are ignored.
  EXPECT_NE(tree("a", 1), tree("a", 2));
  VadavuvVariable grandchildChanged = tree("a", 1);
  grandchildChanged.children[0].children[0].name = "other";
  EXPECT_NE(grandchildChanged, tree("a", 1));
  VadavuvVariable filterChanged = tree("a", 1);
  filterChanged.filters.push_back(VadavuvFilter{"x", QueryableItemFilterComparison::equal, {1}, "id"});
  EXPECT_NE(filterChanged, tree("a", 1));
}

TEST(VadavuvVariable, QueryVariablesAndTreeWalk) {
  VadavuvVariable a, b, grand;
  a.key = "a";
  b.key = "b";
  grand.key = "a1";
  a.children = {grand};
  VadavuvVariable range = withChildren({a, b}, "r");
  std::vector<QString> keys;
  for (const auto& v : range.queryVariables()) keys.push_back(v.key);
  // Only the direct children are queried; the grandchild a1 does not appear.
  EXPECT_EQ(keys, (std::vector<QString>{"a", "b"}));
  keys.clear();
  for (const auto& v : range.flattenTree()) keys.push_back(v.key);
  // The walk gives a parent before its children and finishes one branch before the next, so a1
  // comes ahead of b.
  EXPECT_EQ(keys, (std::vector<QString>{"r", "a", "a1", "b"}));

  // The copy keeps both children, yet as a line it queries just itself: the type decides, not
  // whether children exist.
  VadavuvVariable line = range.copyWith({.type = GraphType::line});
  ASSERT_EQ(line.queryVariables().size(), 1u);
  EXPECT_EQ(line.queryVariables()[0].key, "r");
}

TEST(VadavuvVariable, CopyWithKeepsEverythingNotGiven) {
  const VadavuvVariable v = VadavuvVariable::fromMap(Json::parse(kFullVariable));
  const VadavuvVariable same = v.copyWith({});
  EXPECT_EQ(same, v);
  // An explicit false has to count as given. The source has showAverage set to true, so treating
  // false as missing would leave it on.
  const VadavuvVariable changed = v.copyWith({.metric = "sleep.hrv", .position = 7, .showAverage = false});
  EXPECT_EQ(changed.metric, "sleep.hrv");
  EXPECT_EQ(changed.position, 7);
  EXPECT_FALSE(changed.showAverage);
  EXPECT_EQ(changed.key, v.key);
  EXPECT_EQ(changed.timeRange, v.timeRange);
  EXPECT_EQ(changed.stackedColumn, "g");
  EXPECT_TRUE(changed.overrideThemeColor);
}

TEST(VadavuvVariable, RowKeysOfASeries) {
  VadavuvVariable v;
  v.metric = "activity.steps";
  EXPECT_EQ(vadavuvVariableSeriesValueKey(v), "activity.steps.sum");
  // Asking for the variable's own key falls back to the metric form while the key is empty; once
  // it is k1, that key replaces metric and calculation together.
  EXPECT_EQ(vadavuvVariableSeriesValueKey(v, true), "activity.steps.sum");
  v.key = "k1";
  v.calculationType = CalculationType::average;
  EXPECT_EQ(vadavuvVariableSeriesValueKey(v), "activity.steps.average");
  EXPECT_EQ(vadavuvVariableSeriesValueKey(v, true), "k1");
  EXPECT_EQ(vadavuvVariableRawValueKey(v), "activity.steps");
  EXPECT_EQ(vadavuvVariableRawValueKey(v, true), "k1");
  // The cumulative suffix is added to the raw key, so the calculation type, average at this point,
  // plays no part in it.
  EXPECT_EQ(vadavuvVariableCumulativeRawValueKey(v), "activity.steps.cumulative");
  EXPECT_EQ(vadavuvVariableCumulativeRawValueKey(v, true), "k1.cumulative");
}

TEST(VadavuvVariable, CloneGivesEveryNodeAFreshKey) {
  VadavuvVariable c1, c2;
  c1.key = "c1";
  c1.position = 5;
  c1.color = 0xFF112233;
  c2.key = "c2";
  c2.position = 9;
  VadavuvVariable v = withChildren({c1, c2}, "root");
  v.position = 1;
  v.metric = "sleep.score";
  // The counter shows the order in which keys are requested: the root takes new0 and its children
  // new1 and new2.
  int next = 0;
  const VadavuvVariable copy =
      cloneVadavuvVariableWithFreshKeys(v, [&next] { return QStringLiteral("new%1").arg(next++); }, 4, 0xFFFF0000);
  EXPECT_EQ(copy.key, "new0");
  EXPECT_EQ(copy.position, 4);
  EXPECT_EQ(copy.color, 0xFFFF0000u);
  EXPECT_EQ(copy.metric, "sleep.score");
  ASSERT_EQ(copy.children.size(), 2u);
  EXPECT_EQ(copy.children[0].key, "new1");
  // Children are renumbered by their place in the list, so positions 5 and 9 become 0 and 1. The
  // position and colour passed in apply to the root alone.
  EXPECT_EQ(copy.children[0].position, 0);
  EXPECT_EQ(copy.children[0].color, 0xFF112233u);
  EXPECT_EQ(copy.children[1].key, "new2");
  EXPECT_EQ(copy.children[1].position, 1);
  // With both optional arguments left out, the root keeps its own position and colour.
  const VadavuvVariable keep = cloneVadavuvVariableWithFreshKeys(v, [] { return QStringLiteral("x"); });
  EXPECT_EQ(keep.position, 1);
  EXPECT_EQ(keep.color, v.color);
}

TEST(VadavuvVariableWithData, RowsCompareByKeysNotOrderAndCountIsIgnored) {
  VadavuvVariableWithData a;
  a.data = {Json::parse(R"({"date": "2024-01-01", "v": 1})"), Json(nullptr)};
  a.dataPointCount = 3;
  VadavuvVariableWithData b = a;
  // The same row with its keys swapped must stay equal and hash alike, so neither may depend on
  // the order in which keys were inserted.
  b.data[0] = Json::parse(R"({"v": 1, "date": "2024-01-01"})");
  b.dataPointCount = 0;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  b.data[0]["v"] = 2;
  EXPECT_NE(a, b);
  VadavuvVariableWithData c = a;
  // A null row and an empty object are different rows.
  c.data[1] = Json::object();
  EXPECT_NE(a, c);
  VadavuvVariableWithData d = a;
  d.childMetricStatistics = ChildMetricStatistics{{"x", MetricStatistics::empty()}};
  EXPECT_NE(a, d);
  EXPECT_NE(a.toString().indexOf("data: 2 items"), -1);
}

}  // namespace
}  // namespace vadavuv::ui
