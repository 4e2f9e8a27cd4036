/*
 * Covers the description of a metric that can be queried and the statistics worked out over rows
 * of its data. The first half fixes how a metric is read, which fields it insists on, and which
 * rollups its kind permits. The second half feeds parsed rows to fromData and checks which values
 * count, which dates go with the extremes, and what remains when nothing counts.
 */
#include "widget_spec/json_fields.h"
#include "widget_spec/metric_statistics.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <gtest/gtest.h>

#include <limits>

namespace vadavuv::ui {
namespace {

TEST(VadavuvQueryableMetric, KindComesFromKindElseTheLegacyFlag) {
  struct Case {
    const char* json;
    MetricKind kind;
  };
  // A recognised kind wins over the isCategorizable flag; without one, a true flag means dimension
  // and a false or absent flag means measure. Kind names are matched by case and without the enum
  // prefix, so "Sample" and "MetricKind.dimension" end up as measure here.
  const Case cases[] = {
      {R"({"variable": "training.type", "description": "Type", "isIntraDay": false, "isCategorizable": true})",
       MetricKind::dimension},
      {R"({"variable": "v.x", "description": "", "isIntraDay": false, "isCategorizable": false})", MetricKind::measure},
      {R"({"variable": "v.x", "description": "", "isIntraDay": true})", MetricKind::measure},
      {R"({"variable": "v.x", "description": "", "isIntraDay": true, "kind": "sample", "isCategorizable": true})",
       MetricKind::sample},
      {R"({"variable": "v.x", "description": "", "isIntraDay": true, "kind": "Sample"})", MetricKind::measure},
      {R"({"variable": "v.x", "description": "", "isIntraDay": true, "kind": "MetricKind.dimension"})",
       MetricKind::measure},
  };
  for (const Case& c : cases) EXPECT_EQ(VadavuvQueryableMetric::fromMap(Json::parse(c.json)).kind, c.kind) << c.json;

  const auto legacy = VadavuvQueryableMetric::fromMap(Json::parse(cases[0].json));
  EXPECT_TRUE(legacy.supportedIntegrations.empty());
  // An entry read in the older form is written in the newer one, with its kind spelled out and an
  // empty integrations list.
  EXPECT_EQ(legacy.toMap().dump(),
            R"({"variable":"training.type","description":"Type","isIntraDay":false,"isCategorizable":true,)"
            R"("kind":"dimension","supportedIntegrations":[]})");
}

TEST(VadavuvQueryableMetric, RoundTripsAndComparesIntegrationsAsSets) {
  // The text is already in the writer's key order and spacing, so the round trip can be compared
  // character by character.
  const std::string text =
      R"({"variable":"sleep.score","description":"Sleep score","isIntraDay":false,"isCategorizable":false,)"
      R"("kind":"measure","supportedIntegrations":["oura","polar"]})";
  const auto m = VadavuvQueryableMetric::fromMap(Json::parse(text));
  EXPECT_EQ(m.toMap().dump(), text);
  VadavuvQueryableMetric swapped = m;
  // The same two names in another order stay equal; replacing one of them does not.
  swapped.supportedIntegrations = {"polar", "oura"};
  EXPECT_EQ(swapped, m);
  swapped.supportedIntegrations = {"polar", "garmin"};
  EXPECT_NE(swapped, m);
  EXPECT_EQ(m.toString(), "VadavuvQuerableData(variable: sleep.score, description: Sleep score, isIntraDay: false, "
                          "kind: MetricKind.measure, supportedIntegrations: {oura, polar})");
}

TEST(VadavuvQueryableMetric, RequiredFieldsFailWhenMissingOrMistyped) {
  const char* cases[] = {
      R"({"description": "", "isIntraDay": false})",
      R"({"variable": "a.b", "isIntraDay": false})",
      R"({"variable": "a.b", "description": ""})",
      R"({"variable": "a.b", "description": "", "isIntraDay": 0})",
      R"({"variable": 1, "description": "", "isIntraDay": false})",
      R"({"variable": "a.b", "description": "", "isIntraDay": false, "supportedIntegrations": "oura"})",
  };
  // Nothing is converted to make it fit: 0 is no boolean and 1 is no text. Even the optional
  // integrations must be a list when given.
  for (const char* c : cases) EXPECT_THROW(VadavuvQueryableMetric::fromMap(Json::parse(c)), JsonTypeError) << c;
}

TEST(VadavuvQueryableMetric, ValidRollupsFollowTheKind) {
  using R = RollupType;
  VadavuvQueryableMetric m;
  m.kind = MetricKind::measure;
  // The vectors are compared element by element, so the order of the rollups is fixed too, not
  // just which ones are offered.
  EXPECT_EQ(m.validRollupTypes(), (std::vector<R>{R::avg, R::min, R::max, R::sum, R::count}));
  m.kind = MetricKind::dimension;
  EXPECT_EQ(m.validRollupTypes(), (std::vector<R>{R::count}));
  m.kind = MetricKind::sample;
  EXPECT_EQ(m.validRollupTypes(), (std::vector<R>{R::avg, R::min, R::max}));
}

TEST(MetricStatistics, AverageMinimumAndMaximumWithTheirDates) {
  const std::vector<Json> rows = {
      Json::parse(R"({"date": "2024-01-01T00:00:00", "v": 3})"),
      Json::parse(R"({"date": "2024-01-02T00:00:00", "v": 1})"),
      Json::parse(R"({"date": "2024-01-03T00:00:00", "v": 1})"),  // a tie keeps the first
      Json::parse(R"({"date": "2024-01-04T00:00:00", "v": 5})"),
      Json::parse(R"({"date": "2024-01-05T00:00:00", "v": "7"})"),  // not a number
      Json::parse(R"({"date": "2024-01-06T00:00:00"})"),
  };
  const MetricStatistics s = MetricStatistics::fromData(rows, "v");
  // Four rows count: (3 + 1 + 1 + 5) / 4 = 2.5. The text "7" and the row without "v" are left out
  // of both the sum and the divisor, and "7" does not become the maximum.
  EXPECT_EQ(s.averageValue(), 2.5);
  EXPECT_EQ(s.min, Json(1));
  EXPECT_TRUE(s.min.is_number_integer());  // integers stay integers
  EXPECT_EQ(s.max, Json(5));
  EXPECT_EQ(s.minDate, QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
  EXPECT_EQ(s.maxDate, QDateTime(QDate(2024, 1, 4), QTime(0, 0)));
  EXPECT_EQ(s.toMap().dump(),
            R"({"average":2.5,"min":1,"max":5,"minDate":"2024-01-02T00:00:00.000","maxDate":"2024-01-04T00:00:00.000"})");
}

TEST(MetricStatistics, NestedMapsNullsNonFiniteValuesAndRowDates) {
  const std::vector<Json> nested = {Json::parse(R"({"v": {"a": 2, "b": 4.0}})")};
  const MetricStatistics n = MetricStatistics::fromData(nested, "v");
  // The numbers inside a map value count one by one: (2 + 4.0) / 2 = 3. The maximum keeps its real
  // type, and without a row date there is no date for the minimum.
  EXPECT_EQ(n.averageValue(), 3.0);
  EXPECT_TRUE(n.max.is_number_float());
  EXPECT_FALSE(n.minDate.has_value());

  // JSON text has no way to write NaN, so this row is built in code.
  Json nan = Json::object();
  nan["v"] = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Json> nothing = {Json::parse(R"({"v": null})"), nan, Json::parse(R"({"v": true})")};
  EXPECT_EQ(MetricStatistics::fromData(nothing, "v"), MetricStatistics::empty());
  // No rows at all give zeros and null dates instead of a division by zero.
  EXPECT_EQ(MetricStatistics::fromData({}, "v").toMap().dump(),
            R"({"average":0,"min":0,"max":0,"minDate":null,"maxDate":null})");

  // An unreadable "date" gives way to "timestamp" (epoch milliseconds, local).
  const Json row = Json::parse(R"({"date": "yesterday", "timestamp": 1709589600000})");
  // 1709589600000 ms is 22:00 UTC on 4 March 2024, so this expects a local time zone two hours
  // ahead of UTC on that date.
  EXPECT_EQ(statisticsRowDate(row), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  EXPECT_FALSE(statisticsRowDate(Json::parse(R"({"date": 1.5, "time": false})")).has_value());
  // A date without a time is read as midnight.
  EXPECT_EQ(statisticsRowDate(Json::parse(R"({"datetime": "2024-03-05"})")), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

}  // namespace
}  // namespace vadavuv::ui
