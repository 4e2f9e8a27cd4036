/*
 * Checks how filters choose rows: small sets of JSON rows go through applyFiltersToMaps, and the
 * ids that remain are compared in order. Ordinary metrics, integrations and tags follow different
 * rules about the comparison, so each has its own test. The last test covers the helpers that read
 * integrations and a sport type out of a filter list without touching rows.
 */
#include "core/data/apply_filter.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

using C = ui::QueryableItemFilterComparison;

ui::VadavuvFilter filter(const char* metric, C comparison, std::vector<Json> values) {
  ui::VadavuvFilter f;
  f.metric = QString::fromLatin1(metric);
  f.comparison = comparison;
  f.values = std::move(values);
  return f;
}

// Keeps the row order, so the expectations also show that filtering does not reorder. Each row
// passed in needs a text under "id".
QStringList ids(const QueryRows& rows) {
  QStringList out;
  for (const auto& r : rows) out << QString::fromStdString(r["id"].get<std::string>());
  return out;
}

// Builds the moment in local time, because the day filters below mean local calendar days.
Json localAt(int y, int m, int d, int h) {
  return dateTimeValue(DateTime::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime)));
}

TEST(ApplyFilterTest, FiltersByNumberTextDateAndTheQualifiedForms) {
  // "far" at 23:00 on 5 March and "qualified" at 00:00 on 6 March stand on either side of
  // midnight, which shows where a day filter ends. "none" has a null type and no distance, so it
  // passes only when no filter applies.
  const QueryRows rows{
      Json{{"id", "far"}, {"training.distance", 7000}, {"training.type", "running"}, {"training.start_time", localAt(2024, 3, 5, 23)}},
      Json{{"id", "qualified"}, {"garmin.training.distance", 7000.0}, {"training.type", "cycling"},
           {"training.start_time", localAt(2024, 3, 6, 0)}},
      Json{{"id", "near"}, {"training.distance", 3000}, {"training.type", "Running"}, {"training.start_time", localAt(2024, 3, 4, 8)}},
      Json{{"id", "none"}, {"training.type", nullptr}},
  };
  struct Case {
    const char* what;
    std::vector<ui::VadavuvFilter> filters;
    QStringList expected;
  };
  // Some cases need working out. February 2024 has 29 days, so "34.2.2024" is day 34 - 29 = 5 of
  // March, the day of "far". In the text order case "Running" is left out although a capital R
  // (0x52) sorts before "d" (0x64), so case is folded before comparing. The ISO date gets no
  // whole-day meaning: "far", on that very day, is not kept, unlike with the dotted form.
  const Case cases[] = {
      {"more than 5000, also through the integration-qualified key",
       {filter("training.distance", C::moreThan, {"5000"})}, {"far", "qualified"}},
      {"an integer equals its real", {filter("training.distance", C::equal, {"3000.0"})}, {"near"}},
      {"a value that is no number matches nothing", {filter("training.distance", C::lessThan, {"lots"})}, {}},
      {"values are alternatives", {filter("training.distance", C::equal, {"3000", "7000"})}, {"far", "qualified", "near"}},
      {"every filter must hold",
       {filter("training.distance", C::equal, {"3000", "7000"}), filter("training.type", C::equal, {"running"})},
       {"far", "near"}},
      {"text ignores case", {filter("training.type", C::equal, {"RUNNING"})}, {"far", "near"}},
      {"text orders by code units", {filter("training.type", C::lessThan, {"d"})}, {"qualified"}},
      {"a day filter covers the whole day", {filter("training.start_time", C::lessThanOrEqual, {"05.03.2024"})},
       {"far", "near"}},
      {"hyphens and short parts mean the same day", {filter("training.start_time", C::equal, {" 5-3-2024 "})}, {"far"}},
      {"day and month carry over", {filter("training.start_time", C::equal, {"34.2.2024"})}, {"far"}},
      {"an ISO text against a date-time compares as text",
       {filter("training.start_time", C::lessThanOrEqual, {"2024-03-05"})}, {"near"}},
      {"a bare name finds the domain key", {filter("distance", C::moreThan, {"5000"})}, {"far", "qualified"}},
      {"a filter without values or metric is passed over",
       {filter("training.distance", C::equal, {}), filter("", C::equal, {"x"})}, {"far", "qualified", "near", "none"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ids(applyFiltersToMaps(rows, c.filters)), c.expected);
  }
}

TEST(ApplyFilterTest, NotEqualWithSeveralValuesKeepsRowsMatchingNone) {
  const QueryRows rows{Json{{"id", "a"}, {"training.type", "running"}}, Json{{"id", "b"}, {"training.type", "cycling"}},
                       Json{{"id", "c"}, {"training.type", "swimming"}}};
  // Row "a" differs from "Cycling" and would stay if one differing value were enough. All values
  // must differ, and case is ignored, so only "c" is left.
  EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("training.type", C::notEqual, {"running", "Cycling"})})),
            QStringList{"c"});
}

TEST(ApplyFilterTest, IntegrationFiltersHonourTheirComparison) {
  // Row "k" has no integration field but is counted under the prefix of its metric key. Row "bad"
  // has a number there and matches neither equal nor notEqual.
  const QueryRows rows{
      Json{{"id", "p"}, {"integration", "polar"}, {"training.distance", 1}},
      Json{{"id", "g"}, {"integration", "garmin"}, {"training.distance", 1}},
      Json{{"id", "k"}, {"polar.training.distance", 1}},
      Json{{"id", "o"}, {"integration", "oura"}},
      Json{{"id", "bad"}, {"integration", 5}},
  };
  EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("integration", C::equal, {"polar"})})), QStringList({"p", "k"}));
  // Any comparison other than notEqual acts as equal here: moreThan gives the same rows as the
  // line above.
  EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("training.integration", C::moreThan, {"polar"})})),
            QStringList({"p", "k"}));
  EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("integration", C::notEqual, {"polar"})})), QStringList({"g", "o"}));
  EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("integration", C::notEqual, {"polar", "garmin"})})),
            QStringList({"o"}));
  // A filter value that is not text throws, whereas a row value that is not text just fails to
  // match.
  EXPECT_THROW(applyFiltersToMaps(rows, {filter("integration", C::equal, {5})}), FilterValueError);
}

TEST(ApplyFilterTest, TagFiltersMatchNamesAndIdsWhateverTheComparison) {
  // The three ways of carrying tags: names with tag objects beside them, names under the domain's
  // own key, and none at all.
  const QueryRows rows{
      Json{{"id", "a"}, {"tags", Json::array({"Long Run"})},
           {"_tagObjects", Json::array({Json{{"id", "t1"}, {"abstractTagId", "abs-1"}}})}},
      Json{{"id", "b"}, {"training.tags", Json::array({"Race"})}},
      Json{{"id", "c"}},
  };
  // notEqual still keeps the tagged row, so a tag filter cannot be used to exclude rows.
  for (C c : {C::equal, C::notEqual, C::lessThan}) {
    EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("tags", c, {"long run"})})), QStringList{"a"});
  }
  // The abstract tag id matches without regard to case, as names do.
  EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("tags", C::equal, {"ABS-1"})})), QStringList{"a"});
  EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("tags", C::equal, {"t1"})})), QStringList{"a"});
  // The qualified filter also finds tags stored under the bare "tags" key.
  EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("training.tags", C::equal, {"long run"})})), QStringList{"a"});
  EXPECT_EQ(ids(applyFiltersToMaps(rows, {filter("training.tags", C::equal, {"race"})})), QStringList{"b"});
}

TEST(ApplyFilterTest, IntegrationsAndSportTypeOutOfTheFilters) {
  EXPECT_TRUE(extractIntegrationsFromFilters({}).isEmpty());
  EXPECT_TRUE(extractIntegrationsFromFilters({filter("integration", C::notEqual, {"garmin"})}).isEmpty());
  // Only the bare "integration" name is taken up here, although applyFiltersToMaps accepts the
  // qualified one as well.
  EXPECT_TRUE(extractIntegrationsFromFilters({filter("training.integration", C::equal, {"garmin"})}).isEmpty());
  // The number 3 is skipped without an error, unlike in row filtering, where such a value throws.
  EXPECT_EQ(extractIntegrationsFromFilters({filter("integration", C::equal, {"garmin", 3, "polar"})}),
            (QSet<QString>{"garmin", "polar"}));

  EXPECT_EQ(extractSportTypeFromFilters({}), std::nullopt);
  // The notEqual filter is passed over although it comes first. From the next one the number 1 is
  // skipped, and the first text, "running", wins over "walking".
  EXPECT_EQ(extractSportTypeFromFilters({filter("training.type", C::notEqual, {"cycling"}),
                                         filter("type", C::equal, {1, "running", "walking"})}),
            QStringLiteral("running"));
}

}  // namespace
}  // namespace vadavuv::core
