/*
 * Fixes the stored form of two kinds of rule, the metric filter and the graph limit. Filters are
 * parsed from JSON, written back and compared, with attention to older or partial input, generated
 * ids and the two ways a comparison can be rejected. Limits get the same treatment on a smaller
 * scale, mainly for number formatting, defaults and colours.
 */
#include "widget_spec/graph_limit.h"
#include "widget_spec/json_fields.h"
#include "widget_spec/vadavuv_filter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::ui {
namespace {

using C = QueryableItemFilterComparison;

// In the 36-character form with dashes the version digit is at index 14, after 8 + 1 + 4 + 1
// characters.
bool isVersion1Uuid(const QString& id) { return id.size() == 36 && id[14] == QLatin1Char('1'); }

TEST(VadavuvFilter, SymbolsMapBothWays) {
  const std::pair<const char*, C> symbols[] = {{"<", C::lessThan},         {">", C::moreThan},
                                               {"=", C::equal},            {"!=", C::notEqual},
                                               {"<=", C::lessThanOrEqual}, {">=", C::moreThanOrEqual}};
  for (const auto& [symbol, comparison] : symbols) {
    EXPECT_EQ(getQueryableItemFilterComparisonFromString(symbol), comparison) << symbol;
    EXPECT_EQ(getQueryableItemFilterComparisonString(comparison), symbol);
    const Json map = {{"metric", "m"}, {"comparison", symbol}, {"values", Json::array()}, {"id", "i"}};
    EXPECT_EQ(VadavuvFilter::fromMap(map).comparison, comparison) << symbol;
  }
  // Only the exact symbol matches: a leading space, another language's operator or the enum's own
  // name gives no value.
  for (const char* other : {"==", "<>", "", " <", "lessThan"})
    EXPECT_FALSE(getQueryableItemFilterComparisonFromString(other).has_value()) << other;
}

TEST(VadavuvFilter, RoundTripsWithValuesAsTextsAndBothMetricKeys) {
  const std::string text =
      R"({"metric":"training.type","dataField":"training.type","comparison":"!=","values":["run","ride"],"id":"f1"})";
  // The metric is written under both metric and dataField, so a reader that knows either key finds
  // it.
  const VadavuvFilter f = VadavuvFilter::fromMap(Json::parse(text));
  EXPECT_EQ(f.toMap().dump(), text);

  // A single value becomes a list; numbers are written as their text.
  const VadavuvFilter seven = VadavuvFilter::fromMap(Json::parse(R"({"comparison": ">", "values": 7, "id": "a"})"));
  ASSERT_EQ(seven.values.size(), 1u);
  // In memory the value stays a number; it turns into text only when written.
  EXPECT_EQ(seven.values[0], Json(7));
  EXPECT_EQ(seven.toMap()["values"].dump(), R"(["7"])");
  const VadavuvFilter mixed =
      VadavuvFilter::fromMap(Json::parse(R"({"comparison": "=", "values": [1.5, true, 2.0], "id": "a"})"));
  // A real keeps its fraction when written as text, so 2.0 becomes "2.0" and not "2".
  EXPECT_EQ(mixed.toMap()["values"].dump(), R"(["1.5","true","2.0"])");

  // With only the older dataField key present, its value becomes the metric. The missing values
  // are read as an empty list.
  const VadavuvFilter legacy = VadavuvFilter::fromMap(Json::parse(R"({"dataField": "x", "comparison": "<"})"));
  EXPECT_EQ(legacy.metric, "x");
  EXPECT_EQ(legacy.toMap()["metric"], "x");
  EXPECT_EQ(legacy.toMap()["dataField"], "x");
  EXPECT_TRUE(legacy.values.empty());
}

TEST(VadavuvFilter, MissingIdsAreFreshAndBadComparisonsFail) {
  const Json map = Json::parse(R"({"metric": "a.b", "comparison": "="})");
  const VadavuvFilter first = VadavuvFilter::fromMap(map);
  const VadavuvFilter second = VadavuvFilter::fromMap(map);
  EXPECT_TRUE(isVersion1Uuid(first.id)) << first.id.toStdString();
  // The same map read twice gives unequal filters, because each reading makes its own id and the
  // id is part of equality.
  EXPECT_NE(first, second);
  EXPECT_TRUE(isVersion1Uuid(VadavuvFilter::empty().id));

  try {
    VadavuvFilter::fromMap(Json::parse(R"({"comparison": "=="})"));
    // Reached only if nothing was thrown; without it the test would pass silently in that case.
    // EXPECT_THROW is not used since the message is checked as well.
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid comparison string: ==");
  }
  // A missing comparison fails like an unknown symbol, with invalid_argument, while one of the
  // wrong JSON type is a JsonTypeError.
  EXPECT_THROW(VadavuvFilter::fromMap(Json::parse(R"({"metric": "a"})")), std::invalid_argument);
  EXPECT_THROW(VadavuvFilter::fromMap(Json::parse(R"({"comparison": 1})")), JsonTypeError);
  EXPECT_THROW(VadavuvFilter::fromMap(Json::parse(R"({"comparison": "=", "id": 4})")), JsonTypeError);
}

TEST(VadavuvFilter, CopyAndEquality) {
  const VadavuvFilter f{"a.b", C::equal, {1, "x"}, "id1"};
  EXPECT_EQ(f.copyWith(), f);
  // The id comes before the metric in the arguments, the reverse of the field order in the
  // initializer above. Both are texts, so swapping them would still compile.
  const VadavuvFilter g = f.copyWith(QString("id2"), QString("c.d"));
  EXPECT_EQ(g.id, "id2");
  EXPECT_EQ(g.metric, "c.d");
  EXPECT_EQ(g.values, f.values);
  EXPECT_NE((VadavuvFilter{"a.b", C::equal, {"x", 1}, "id1"}), f);  // order of values matters
  // 1 and 1.0 have to hash alike wherever they count as equal, or equal filters would land in
  // different buckets.
  EXPECT_EQ((VadavuvFilter{"a.b", C::equal, {1.0, "x"}, "id1"}).hash(), f.hash());
  EXPECT_EQ(f.toString(), "VadavuvFilter(metric: a.b, comparison: QuerableItemFilterComparison.equal, "
                          "values: [1, x], id: id1)");
}

TEST(GraphLimit, ReadsAnyNumberAndWritesARealInOrder) {
  const GraphLimit l = GraphLimit::fromMap(Json::parse(R"({"value": 5, "type": "LimitType.lessThan", "id": "l"})"));
  EXPECT_EQ(l.value, 5.0);
  EXPECT_EQ(l.color, 0xFF000000u);
  EXPECT_EQ(l.type, LimitType::lessThan);
  // The whole number 5 is held as a real and so written as 5.0; the absent colour is written out
  // as opaque black.
  EXPECT_EQ(l.toMap().dump(), R"({"value":5.0,"color":4278190080,"type":"lessThan","id":"l"})");
  const GraphLimit d = GraphLimit::fromMap(Json::object());
  EXPECT_EQ(d, GraphLimit{});
  EXPECT_EQ(d.type, LimitType::moreThan);
  // The copy keeps the id, so a changed limit can still be recognised as the same one.
  const GraphLimit c = l.copyWith(7.5, 0xFF00FF00, LimitType::moreThan);
  EXPECT_EQ(c.id, "l");
  EXPECT_EQ(c.value, 7.5);
  EXPECT_EQ(c.toString(), "GraphLimit(value: 7.5, color: Color(0xff00ff00), type: LimitType.moreThan)");
  EXPECT_THROW(GraphLimit::fromMap(Json::parse(R"({"color": "red"})")), JsonTypeError);
  // A colour is the low 32 bits of its integer.
  EXPECT_EQ(GraphLimit::fromMap(Json::parse(R"({"color": -16777216})")).color, 0xFF000000u);
}

}  // namespace
}  // namespace vadavuv::ui
