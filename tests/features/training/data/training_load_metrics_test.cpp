// Fitness, fatigue and form as metrics ("training.ctl", "training.atl", "training.tsb"): each
// session's row holds the athlete's training-load series on the session's day, the same series
// the Performance widget shows, computed here from the stored loads with the published
// exponentially weighted averages (spans 42 and 7, from 0 before the first load, a step every
// calendar day, rest days 0).
#include "core/vadavuv_metric_query.h"
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_domain_reader.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/load/training_load_repository.h"
#include "support/training_storage_fixture.h"
#include "widget_spec/vadavuv_time_range.h"

#include <gtest/gtest.h>

#include <map>

namespace vadavuv::training {
namespace {

// A 45-minute ride from `iso` (UTC) at a steady heart rate, a record every 4 s.
TrainingSession ride(const char* iso, int bpm) {
  using namespace testing;
  const std::int64_t start = utcMs(iso);
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(start)},
              {fid::serialNumber, i(start / 1000)}});
  for (int k = 0; k <= 2700; k += 4)
    fit.record({{rec::timestamp, i(start + k * 1000)}, {rec::heartRate, i(bpm + (k / 4) % 5)},
                {rec::distance, r(k * 7.5)}, {rec::speed, r(7.5)}});
  fit.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(2700)}, {lapf::totalDistance, r(2700 * 7.5)}});
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(2700)}, {ses::sport, i(2)},
               {ses::sportProfileName, s("Road")}, {ses::totalDistance, r(2700 * 7.5)}});
  auto parsed = fitparser::parseFit(fit.bytes());
  EXPECT_TRUE(parsed.has_value());
  return parsed.value_or(TrainingSession{});
}

class TrainingLoadMetricsTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    auto saving = services();
    saving.saveHooks = std::make_shared<AnalyticsSaveHooks>(settings_);
    // Rides on 2, 3 and 6 May (a rest day between), and two on the 9th.
    for (const auto& [iso, bpm] : std::vector<std::pair<const char*, int>>{{"2024-05-02T05:00:00Z", 150},
                                                                          {"2024-05-03T15:30:00Z", 158},
                                                                          {"2024-05-06T06:00:00Z", 142},
                                                                          {"2024-05-09T05:00:00Z", 160},
                                                                          {"2024-05-09T16:00:00Z", 138}}) {
      const TrainingSession s = ride(iso, bpm);
      ids_.push_back(s.id);
      saveTrainingSession(*db_, saving)(s, SaveTrainingSessionOptions{true, true});
    }
  }

  // The reference: from the stored loads of each local day, ATL (span 7) and CTL (span 42) by
  // v += (load - v) × 2 / (span + 1) from 0 on the first day with a load, TSB = CTL - ATL.
  struct Day {
    double atl = 0, ctl = 0, tsb = 0;
  };
  std::map<QDate, Day> reference() {
    const DailyValues loads = TrainingLoadRepository(*duck_).getDailyEfforts(
        DateTime::fromQDateTime(QDateTime(QDate(2024, 4, 1), QTime(0, 0))),
        DateTime::fromQDateTime(QDateTime(QDate(2024, 6, 1), QTime(0, 0))));
    EXPECT_EQ(loads.size(), 4u);
    std::map<QDate, Day> out;
    if (loads.empty()) return out;
    double atl = 0, ctl = 0;
    for (QDate d = loads.begin()->first; d <= QDate(2024, 5, 31); d = d.addDays(1)) {
      const auto it = loads.find(d);
      const double load = it == loads.end() ? 0.0 : it->second;
      EXPECT_TRUE(it == loads.end() || load > 10) << d.toString().toStdString();
      atl += (load - atl) * 2.0 / 8.0;
      ctl += (load - ctl) * 2.0 / 43.0;
      out[d] = {atl, ctl, ctl - atl};
    }
    return out;
  }

  std::vector<QString> ids_;
};

TEST_F(TrainingLoadMetricsTest, EachSessionsRowHoldsTheLoadSeriesOnItsDay) {
  const auto expected = reference();
  core::DomainReadRequest request;
  request.start = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
  request.end = QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59));
  request.variables = {QStringLiteral("training.start_time"), QStringLiteral("training.ctl"),
                       QStringLiteral("training.atl"), QStringLiteral("training.tsb")};
  request.requestedNames = request.variables;
  TrainingDomainReader reader(*db_, services());
  EXPECT_FALSE(reader.readTable(request).has_value()) << "the column read has no load series";
  const auto rows = reader.read(request);
  ASSERT_EQ(rows.size(), 5u);
  for (const Json& row : rows) {
    const auto start = core::dateTimeOf(row["training.start_time"]);
    ASSERT_TRUE(start);
    const QDate day = start->toQDateTime().date();
    SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
    ASSERT_TRUE(expected.count(day));
    ASSERT_TRUE(row.contains("training.ctl") && row.contains("training.atl") && row.contains("training.tsb"))
        << row.dump();
    EXPECT_NEAR(row["training.ctl"].get<double>(), expected.at(day).ctl, 1e-6);
    EXPECT_NEAR(row["training.atl"].get<double>(), expected.at(day).atl, 1e-6);
    EXPECT_NEAR(row["training.tsb"].get<double>(), expected.at(day).tsb, 1e-6);
    EXPECT_GT(row["training.ctl"].get<double>(), 0.0);
  }

  // Through the engine, as the Metrics page and the charts ask: the month's largest fitness is the
  // series' value on the last ride day.
  core::VadavuvMetricQuery engine({std::make_shared<TrainingDomainReader>(*db_, services())}, nullptr);
  core::MetricQueryOptions options;
  options.rollupType = ui::RollupType::max;
  options.rollupTimeframe = ui::RollupTimeframe::day;
  const auto result = engine.query({QStringLiteral("training.ctl")},
                                   DateTimeRange{request.start, request.end}, options);
  ASSERT_TRUE(result.errors.empty());
  double largest = 0;
  for (const Json& row : result.rows)
    if (row.contains("training.ctl") && row["training.ctl"].is_number())
      largest = std::max(largest, row["training.ctl"].get<double>());
  EXPECT_NEAR(largest, expected.at(QDate(2024, 5, 9)).ctl, 1e-6);
}

// The app's own load of each session ("training.effort_score"), which files without a device
// load field have all the same: each row holds its session's load, and a day's rows add up to
// the day's load of the series.
TEST_F(TrainingLoadMetricsTest, EachSessionsRowHoldsItsOwnLoadWhereTheFileHasNone) {
  const DailyValues days = TrainingLoadRepository(*duck_).getDailyEfforts(
      DateTime::fromQDateTime(QDateTime(QDate(2024, 4, 1), QTime(0, 0))),
      DateTime::fromQDateTime(QDateTime(QDate(2024, 6, 1), QTime(0, 0))));
  ASSERT_EQ(days.size(), 4u);
  core::DomainReadRequest request;
  request.start = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
  request.end = QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59));
  request.variables = {QStringLiteral("training.start_time"), QStringLiteral("training.exercise_load"),
                       QStringLiteral("training.effort_score")};
  request.requestedNames = request.variables;
  TrainingDomainReader reader(*db_, services());
  EXPECT_FALSE(reader.readTable(request).has_value()) << "the column read has no session loads";
  const auto rows = reader.read(request);
  ASSERT_EQ(rows.size(), 5u);
  std::map<QDate, double> summed;
  std::map<QDate, int> sessions;
  for (const Json& row : rows) {
    SCOPED_TRACE(row.dump());
    const auto start = core::dateTimeOf(row["training.start_time"]);
    ASSERT_TRUE(start);
    // The device's load field is not in the file: nothing, or the 0 the store keeps for it.
    EXPECT_FALSE(row.contains("training.exercise_load") && row["training.exercise_load"].is_number() &&
                 row["training.exercise_load"].get<double>() != 0.0);
    ASSERT_TRUE(row.contains("training.effort_score") && row["training.effort_score"].is_number());
    const double load = row["training.effort_score"].get<double>();
    EXPECT_GT(load, 10.0);
    summed[start->toQDateTime().date()] += load;
    ++sessions[start->toQDateTime().date()];
  }
  ASSERT_EQ(summed.size(), days.size());
  for (const auto& [day, load] : days) {
    SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
    EXPECT_NEAR(summed[day], load, 1e-6);
  }
  EXPECT_EQ(sessions[QDate(2024, 5, 9)], 2);

  // Without an analytical store the loads are unknown, never 0.
  auto none = services();
  none.analytical.reset();
  for (const Json& row : TrainingDomainReader(*db_, none).read(request))
    EXPECT_FALSE(row.contains("training.effort_score") && row["training.effort_score"].is_number()) << row.dump();
}

TEST_F(TrainingLoadMetricsTest, WithoutAnAnalyticalStoreTheFiguresAreLeftOutNotZero) {
  core::DomainReadRequest request;
  request.start = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
  request.end = QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59));
  request.variables = {QStringLiteral("training.ctl")};
  request.requestedNames = request.variables;
  auto none = services();
  none.analytical.reset();
  const auto rows = TrainingDomainReader(*db_, none).read(request);
  ASSERT_EQ(rows.size(), 5u);
  for (const Json& row : rows) EXPECT_FALSE(row.contains("training.ctl")) << row.dump();
}

}  // namespace
}  // namespace vadavuv::training
