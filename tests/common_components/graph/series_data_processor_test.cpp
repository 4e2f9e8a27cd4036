/*
 * Passes JSON rows to SeriesDataProcessor::processVariableData and checks the series that comes
 * back. Rows are grouped into buckets by the x axis and combined by the calculation type; a range
 * drops buckets that start before it, and calendar axes can be filled with empty buckets on
 * request. Running totals are carried on to the end of the range and are also written into the
 * caller's rows, so a call may change its input. Time buckets are milliseconds since the epoch,
 * which the tests compare as local date-times.
 */
#include <gtest/gtest.h>

#include "common_components/graph/data_processors/series_data_processor.h"
#include "core/query_row.h"
#include "support/local_time.h"
#include "utils/date_time.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

namespace vadavuv::ui::components {
namespace {

using ui::CalculationType;
using ui::GraphType;
using ui::XAxisType;

const QString kMetric = "training.distance";


// The value may be any JSON, so tests can also pass text, a boolean or null as a measurement.
Json row(const QDateTime& date, Json value, const QString& metric = kMetric) {
  return Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(date))}, {metric.toStdString(), std::move(value)}};
}

// The key differs from the metric on purpose: a plain series finds its values under the metric,
// while the children of a composite are looked up by key.
ui::VadavuvVariable variable(CalculationType calc, const QString& metric = kMetric) {
  ui::VadavuvVariable v;
  v.key = "k";
  v.metric = metric;
  v.calculationType = calc;
  return v;
}

ui::GraphConfiguration config(XAxisType axis, bool periodOverPeriod = false) {
  ui::GraphConfiguration c;
  c.xAxisType = axis;
  c.periodOverPeriodComparison = periodOverPeriod;
  return c;
}

DateTimeRange range(const QDateTime& start, const QDateTime& end) { return DateTimeRange{start, end}; }

// "date" (or another bucket key) of each series row as a local date-time, and its value.
std::vector<std::pair<QDateTime, Json>> points(const ui::VadavuvVariableWithData& result, const char* bucket,
                                               const QString& valueKey) {
  std::vector<std::pair<QDateTime, Json>> out;
  for (const Json& r : result.seriesData) {
    // at() throws if a key is missing, so a wrong bucket or value key fails the test instead of
    // passing as null.
    out.emplace_back(QDateTime::fromMSecsSinceEpoch(r.at(bucket).get<qint64>()), r.at(valueKey.toStdString()));
  }
  return out;
}

// Fixes the current year that period-over-period projects onto. 2025 is no leap year, which the 29
// February case needs.
const SeriesDataProcessor::Clock kIn2025{localTime(2025, 6, 15, 12)};

TEST(SeriesDataProcessor, EmptyInputFillsOnlyCalendarAxesAndOnlyWhenAsked) {
  std::vector<Json> none;
  const auto v = variable(CalculationType::sum);
  // The end lies on 3 March, so that day counts too and three buckets are expected.
  const auto march = range(localTime(2024, 3, 1), localTime(2024, 3, 3, 23, 59));
  const auto filled = SeriesDataProcessor::processVariableData(march, true, config(XAxisType::date), none, v);
  const auto p = points(filled, "date", "training.distance.sum");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].first, localTime(2024, 3, 1));
  EXPECT_EQ(p[2].first, localTime(2024, 3, 3));
  // A filled day holds null, not 0, so it stays distinct from a day that was measured as zero, and
  // it leaves the statistics empty.
  EXPECT_TRUE(p[1].second.is_null());
  EXPECT_EQ(filled.seriesData[0]["variable"], kMetric.toStdString());
  EXPECT_EQ(filled.statistics, ui::MetricStatistics::empty());
  // Both conditions are needed: the hour axis is not filled even when asked, and the date axis is
  // not filled unasked.
  EXPECT_TRUE(SeriesDataProcessor::processVariableData(march, true, config(XAxisType::hour), none, v).seriesData.empty());
  EXPECT_TRUE(SeriesDataProcessor::processVariableData(march, false, config(XAxisType::date), none, v).seriesData.empty());
}

TEST(SeriesDataProcessor, SumsADaysRowsUnderBothKeys) {
  // The earlier day comes last in the input. The series is ordered by date, so 5 March is found at
  // index 1 with 3 + 4 = 7.
  std::vector<Json> rows = {row(localTime(2024, 3, 5, 7), 3), row(localTime(2024, 3, 5, 18), 4), row(localTime(2024, 3, 4, 9), 1.5)};
  const auto result =
      SeriesDataProcessor::processVariableData(std::nullopt, false, config(XAxisType::date), rows, variable(CalculationType::sum));
  ASSERT_EQ(result.seriesData.size(), 2u);
  const Json& day = result.seriesData[1];
  EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(day["date"].get<qint64>()), localTime(2024, 3, 5));
  EXPECT_EQ(day["training.distance.sum"], Json(7));
  EXPECT_EQ(day["training.distance"], Json(7));
  EXPECT_EQ(day["variable"], "training.distance");
  // The statistics run over the day totals 1.5 and 7, not over single rows, whose largest value is
  // 4.
  EXPECT_EQ(result.statistics->max, Json(7));
  // The raw rows are kept beside the series, one entry per input row.
  EXPECT_EQ(result.data.size(), 3u);
}

TEST(SeriesDataProcessor, TrainingWallClockDecidesTheDay) {
  // A session at 23:30 in its own wall clock (stored in UTC fields) is on that day, though in
  // Helsinki the instant is already the next morning.
  std::vector<Json> rows = {Json{{"training.start_time", core::dateTimeValue(DateTime::fromQDateTime(
                                                             QDateTime(QDate(2024, 3, 1), QTime(23, 30), Qt::UTC)))},
                                 {"training.distance", 5}}};
  const auto result =
      SeriesDataProcessor::processVariableData(std::nullopt, false, config(XAxisType::date), rows, variable(CalculationType::sum));
  ASSERT_EQ(result.seriesData.size(), 1u);
  // The row has no "date", so its day comes from training.start_time. The UTC fields are taken as
  // they read, 1 March, and the bucket is the local midnight of that day.
  EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(result.seriesData[0]["date"].get<qint64>()), localTime(2024, 3, 1));
}

TEST(SeriesDataProcessor, CumulativeCarriesTheTotalToTheRangeEndWithoutFillingGaps) {
  // Filling must make no difference to a running total, so both settings expect the same four
  // points.
  for (bool fill : {false, true}) {
    // The later day comes first, so the totals are right only if the rows are summed in date
    // order.
    std::vector<Json> rows = {row(localTime(2024, 3, 3, 8), 2), row(localTime(2024, 3, 1, 8), 1)};
    const auto result = SeriesDataProcessor::processVariableData(range(localTime(2024, 3, 1), localTime(2024, 3, 5, 23)), fill,
                                                                 config(XAxisType::date), rows,
                                                                 variable(CalculationType::cumulative));
    const auto p = points(result, "date", "training.distance.cumulative");
    ASSERT_EQ(p.size(), 4u) << fill;
    // 1 March gives 1 and 3 March gives 1 + 2 = 3. The gap on 2 March stays open, and after the
    // last row the 3 is repeated for 4 and 5 March up to the range end.
    const std::vector<QDate> days = {{2024, 3, 1}, {2024, 3, 3}, {2024, 3, 4}, {2024, 3, 5}};
    const std::vector<double> totals = {1, 3, 3, 3};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(p[i].first.date(), days[i]);
      EXPECT_EQ(p[i].second.get<double>(), totals[i]);
    }
    // The running totals are written into the caller's rows.
    EXPECT_EQ(rows[1]["training.distance.cumulative"].get<double>(), 1.0);
    // The rows keep the caller's order even though the totals follow the dates: index 0 is the
    // later day and holds 3.
    EXPECT_EQ(rows[0]["training.distance.cumulative"].get<double>(), 3.0);
  }
}

TEST(SeriesDataProcessor, PeriodOverPeriodProjectsOntoTheCurrentYear) {
  // 29 February does not exist in 2025 and moves to 28 February. The two rows of 5 May, from 2023
  // and 2024, fall on the same day and add up to 2 + 3 = 5.
  std::vector<Json> rows = {row(localTime(2024, 2, 29, 10), 1), row(localTime(2023, 5, 5, 10), 2), row(localTime(2024, 5, 5, 10), 3)};
  const auto result = SeriesDataProcessor::processVariableData(std::nullopt, false, config(XAxisType::date, true), rows,
                                                               variable(CalculationType::sum), kIn2025);
  const auto p = points(result, "date", "training.distance.sum");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].first, localTime(2025, 2, 28));
  EXPECT_EQ(p[1].first, localTime(2025, 5, 5));
  EXPECT_EQ(p[1].second, Json(5));

  // Cumulative totals restart each year and are not carried forward.
  std::vector<Json> yearly = {row(localTime(2023, 12, 30), 4), row(localTime(2024, 1, 2), 1), row(localTime(2024, 1, 3), 2)};
  const auto cumulative = SeriesDataProcessor::processVariableData(
      range(localTime(2023, 1, 1), localTime(2024, 12, 31)), false, config(XAxisType::date, true), yearly,
      variable(CalculationType::cumulative), kIn2025);
  EXPECT_EQ(yearly[0]["training.distance.cumulative"].get<double>(), 4.0);
  // The total starts again with the new year: 1 and not 4 + 1, then 1 + 2 = 3 on the next day.
  EXPECT_EQ(yearly[1]["training.distance.cumulative"].get<double>(), 1.0);
  EXPECT_EQ(yearly[2]["training.distance.cumulative"].get<double>(), 3.0);
  // Three days with rows give three points, although the range runs on to 31 December 2024.
  EXPECT_EQ(cumulative.seriesData.size(), 3u);
}

TEST(SeriesDataProcessor, CalendarBucketsRangeFiltersAndFilling) {
  struct Case {
    const char* name;
    XAxisType axis;
    std::vector<QDateTime> rowDates;
    // No range means no filtering. A range judges a bucket by its start and not by its rows: with
    // a start at 13:00 on 1 March, the row of 15:00 lies inside, but its day began at midnight and
    // is dropped.
    std::optional<DateTimeRange> range;
    // Filling starts at the bucket that contains the range start, so it can bring back, without
    // values, a bucket the range has just dropped.
    bool fill;
    std::vector<QDate> buckets;
  };
  // 9 March 2025 is a Sunday and belongs to the week of Monday 3 March. A range from that Sunday
  // drops this week, since its Monday lies before the start, and keeps the week of 10 March.
  const std::vector<Case> cases = {
      {"Sunday goes to its Monday", XAxisType::week, {localTime(2025, 3, 9, 20), localTime(2025, 3, 10, 6)}, std::nullopt,
       false, {{2025, 3, 3}, {2025, 3, 10}}},
      {"a range starting at a Sunday midnight drops that week", XAxisType::week,
       {localTime(2025, 3, 5), localTime(2025, 3, 12)}, range(localTime(2025, 3, 9), localTime(2025, 3, 16, 23)), false,
       {{2025, 3, 10}}},
      {"the filling then adds that week back empty", XAxisType::week, {localTime(2025, 3, 5), localTime(2025, 3, 12)},
       range(localTime(2025, 3, 9), localTime(2025, 3, 16, 23)), true, {{2025, 3, 3}, {2025, 3, 10}}},
      {"a range starting at 13:00 drops that day", XAxisType::date, {localTime(2024, 3, 1, 15), localTime(2024, 3, 2, 9)},
       range(localTime(2024, 3, 1, 13), localTime(2024, 3, 2, 23)), false, {{2024, 3, 2}}},
      {"filling walks every day of the range", XAxisType::date, {localTime(2024, 3, 2, 9)},
       range(localTime(2024, 3, 1, 13), localTime(2024, 3, 4, 1)), true,
       {{2024, 3, 1}, {2024, 3, 2}, {2024, 3, 3}, {2024, 3, 4}}},
      {"month filling", XAxisType::month, {localTime(2024, 12, 24)}, range(localTime(2024, 11, 15), localTime(2025, 2, 10)), true,
       {{2024, 11, 1}, {2024, 12, 1}, {2025, 1, 1}, {2025, 2, 1}}},
      // Across the autumn change the buckets stay at midnight.
      {"weeks across daylight saving", XAxisType::week, {localTime(2024, 10, 24)},
       range(localTime(2024, 10, 21), localTime(2024, 11, 4, 12)), true, {{2024, 10, 21}, {2024, 10, 28}, {2024, 11, 4}}},
  };
  for (const auto& c : cases) {
    std::vector<Json> rows;
    for (const auto& d : c.rowDates) rows.push_back(row(d, 1));
    const auto result = SeriesDataProcessor::processVariableData(c.range, c.fill, config(c.axis), rows,
                                                                 variable(CalculationType::sum));
    // The field that holds the bucket depends on the axis, so it is asked for instead of written
    // out.
    const auto bucketKey = seriesBucketKey(c.axis).toStdString();
    std::vector<QDate> buckets;
    for (const auto& r : result.seriesData) {
      const auto t = QDateTime::fromMSecsSinceEpoch(r.at(bucketKey).get<qint64>());
      // Catches weeks stepped in fixed hours: 7 times 24 hours after 21 October 2024 is 23:00 on
      // the 27th when the clocks go back in between.
      EXPECT_EQ(t.time(), QTime(0, 0)) << c.name;
      buckets.push_back(t.date());
    }
    EXPECT_EQ(buckets, c.buckets) << c.name;
  }
}

TEST(SeriesDataProcessor, CategoriesByPartOfTheirKey) {
  std::vector<Json> rows = {Json{{"training.type", "run"}, {kMetric.toStdString(), 2}},
                            Json{{"training.type", nullptr}, {kMetric.toStdString(), 3}},
                            Json{{kMetric.toStdString(), 4}},
                            Json{{"training.type", "bike"}, {kMetric.toStdString(), 5}},
                            Json{{"training.type", "run"}, {kMetric.toStdString(), 6}}};
  auto c = config(XAxisType::category);
  // Finds "training.type" by a part of the key and without regard to case.
  c.xAxis = "TYPE";
  // Filling is asked for here and has no effect, as categories have no range to walk through.
  const auto result = SeriesDataProcessor::processVariableData(std::nullopt, true, c, rows, variable(CalculationType::sum));
  std::vector<std::pair<std::string, Json>> got;
  for (const auto& r : result.seriesData) got.emplace_back(r["category"].get<std::string>(), r["training.distance.sum"]);
  // The two "run" rows add up to 2 + 6 = 8. A row without the key becomes "none" and a null value
  // becomes "null", so the two stay apart; the categories come sorted by name.
  const std::vector<std::pair<std::string, Json>> expected = {
      {"bike", Json(5)}, {"none", Json(4)}, {"null", Json(3)}, {"run", Json(8)}};
  EXPECT_EQ(got, expected);

  // Without a category key the first key of each row gives the category.
  const auto byFirstKey = SeriesDataProcessor::processVariableData(std::nullopt, false, config(XAxisType::category),
                                                                   rows, variable(CalculationType::sum));
  // Json keeps its keys in the order written. Four rows begin with the type and give run, null,
  // bike and run again; the row without a type begins with its distance, so its value 4 becomes a
  // category, sorted first.
  ASSERT_EQ(byFirstKey.seriesData.size(), 4u);
  EXPECT_EQ(byFirstKey.seriesData[0]["category"], "4");
}

TEST(SeriesDataProcessor, IntraDaySamplesShareHoursAcrossDays) {
  const std::string metric = "activity.heart_rate";
  // Here a row's value is a map from sample time to sample. The 0 at 08:00 is left out, so no
  // bucket for that hour appears, and the plain number 12 holds no samples and is passed over.
  std::vector<Json> rows = {Json{{metric, {{"2024-03-01T07:10:00", 60}, {"2024-03-01T08:00:00", 0}}}},
                            Json{{metric, {{"2024-03-02T07:50:00", 80}}}}, Json{{metric, 12}}};
  const auto v = variable(CalculationType::average, QString::fromStdString(metric));
  const auto result = SeriesDataProcessor::processVariableData(std::nullopt, false, config(XAxisType::intraDay), rows, v);
  const auto p = points(result, "time", "activity.heart_rate.average");
  ASSERT_EQ(p.size(), 1u);
  // 07:10 and 07:50 lie on different days but share the hour 7, which is dated 1 March, the first
  // of the two days. Their average is (60 + 80) / 2 = 70.
  EXPECT_EQ(p[0].first, localTime(2024, 3, 1, 7));
  EXPECT_EQ(p[0].second.get<double>(), 70.0);

  // Sample keys that are no date-times: an empty series, empty statistics, no failure.
  std::vector<Json> broken = {Json{{metric, {{"not a time", 5}}}}};
  const auto failed = SeriesDataProcessor::processVariableData(std::nullopt, false, config(XAxisType::intraDay), broken, v);
  EXPECT_TRUE(failed.seriesData.empty());
  EXPECT_EQ(failed.statistics, ui::MetricStatistics::empty());
}

TEST(SeriesDataProcessor, HourAndMinuteAxes) {
  std::vector<Json> rows = {row(localTime(2024, 3, 1, 7, 10), 4), row(localTime(2024, 3, 1, 7, 40), 2),
                            row(localTime(2024, 3, 1, 6, 5), "x"), row(localTime(2024, 3, 1, 9, 0), 1)};
  // The range starts at 07:00, which drops the 06:05 row and its text value before a maximum is
  // taken. The hour 7 keeps the larger of 4 and 2.
  const auto hours = SeriesDataProcessor::processVariableData(range(localTime(2024, 3, 1, 7), localTime(2024, 3, 1, 12)), false,
                                                              config(XAxisType::hour), rows, variable(CalculationType::max));
  const auto p = points(hours, "time", "training.distance.max");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].first, localTime(2024, 3, 1, 7));
  EXPECT_EQ(p[0].second.get<double>(), 4.0);

  const auto minutes = SeriesDataProcessor::processVariableData(std::nullopt, false, config(XAxisType::minute), rows,
                                                                variable(CalculationType::sum));
  const auto m = points(minutes, "time", "training.distance.sum");
  // Without a range each of the four rows falls into a minute of its own, the 06:05 one included.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].first, localTime(2024, 3, 1, 6, 5));
  EXPECT_EQ(m[0].second, "x");  // the row's value, unchanged
}

TEST(SeriesDataProcessor, CompositeChildrenAreNotFilledAndCarryTheirLastValues) {
  ui::VadavuvVariable composite;
  composite.key = "stack";
  composite.type = GraphType::stackedBar;
  // The composite's own type decides whether values are carried to the range end; each child then
  // combines its values by its own type.
  composite.calculationType = CalculationType::cumulative;
  auto a = variable(CalculationType::cumulative, "training.distance");
  a.key = "a";
  auto b = variable(CalculationType::sum, "training.duration");
  b.key = "b";
  composite.children = {a, b};
  // The rows hold the children's values under their keys a and b, and the running total of a is
  // already present as "a.cumulative".
  std::vector<Json> rows = {Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(localTime(2024, 3, 1, 9)))},
                                 {"a", 5}, {"a.cumulative", 5}, {"b", 30}},
                            Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(localTime(2024, 3, 3, 9)))},
                                 {"a", 2}, {"a.cumulative", 7}, {"b", nullptr}}};
  const auto result = SeriesDataProcessor::processVariableData(range(localTime(2024, 3, 1), localTime(2024, 3, 4, 20)), true,
                                                               config(XAxisType::date), rows, composite);
  ASSERT_EQ(result.seriesData.size(), 3u);  // 1, 3 and 4 March; no fill for 2 March
  // The entry for 4 March has no row behind it. It repeats the last total of a, 5 + 2 = 7, while b
  // repeats its last day, where null summed to 0, and not the 30 from 1 March.
  const Json& carried = result.seriesData[2];
  EXPECT_EQ(carried["a"], Json(7));
  EXPECT_EQ(carried["b"], Json(0));  // the last real row summed to 0 for b
  ASSERT_TRUE(result.childMetricStatistics.has_value());
  // Child statistics are stored under the child's key in the order of children; the maximum for a
  // is taken from its totals, not from the single values 5 and 2.
  EXPECT_EQ(result.childMetricStatistics->at(0).first, "a");
  EXPECT_EQ(result.childMetricStatistics->at(0).second.max, Json(7));

  // Without carry-forward a composite is not filled either.
  composite.calculationType = CalculationType::sum;
  const auto plain = SeriesDataProcessor::processVariableData(range(localTime(2024, 3, 1), localTime(2024, 3, 4, 20)), true,
                                                              config(XAxisType::date), rows, composite);
  // Only 1 and 3 March are left, although filling is requested and the range covers four days.
  EXPECT_EQ(plain.seriesData.size(), 2u);
}

TEST(SeriesDataProcessor, ARunningTotalOverAValueThatIsNoNumberFails) {
  std::vector<Json> rows = {row(localTime(2024, 3, 1), true)};
  // A boolean is not counted as 1: the running total needs numbers and throws, whereas a plain sum
  // on the minute axis passes a lone text value through unchanged.
  EXPECT_THROW(SeriesDataProcessor::processVariableData(std::nullopt, false, config(XAxisType::date), rows,
                                                        variable(CalculationType::cumulative)),
               std::invalid_argument);
}

}  // namespace
}  // namespace vadavuv::ui::components
