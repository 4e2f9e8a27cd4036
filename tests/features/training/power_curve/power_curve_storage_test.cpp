/*
 * Runs sessions through the real save path with the analytics hooks and checks what lands in
 * power_best_efforts and what the repository reads back. Stored rows are compared with values
 * worked out by hand or by a simple sliding window over the same samples. The table holds times in
 * whole seconds while DateTime carries microseconds, so expected times are divided down first. The
 * period tests build on the same fixture and vary the session start around a fixed now.
 */
#include "analysis_session_builder.h"

#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/power_curve/data/power_curve_repository.h"
#include "support/training_storage_fixture.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vadavuv::training {
namespace {

using testing_sessions::analysisSession;
using testing_sessions::constant;
using testing_sessions::Part;

DateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  return DateTime::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc()));
}

// Saves go through the analyses every save runs, as in the application.
class PowerCurveStorageTest : public fixtures::TrainingStorageTest {
 protected:
  // The hooks are added to the services before the save function is made from them; they are what
  // fills the best-efforts table, so a save without them would leave nothing for these tests to
  // read.
  void save(const TrainingSession& session) {
    TrainingServices s = services();
    s.saveHooks = std::make_shared<AnalyticsSaveHooks>(settings_);
    saveTrainingSession(*db_, s)(session, SaveTrainingSessionOptions{true, false});
  }
  // A ride of 70 s at a constant power: best efforts of 5 to 60 s.
  TrainingSession ride(const QString& id, const DateTime& start, double watts) {
    // 70 samples fill the 5, 15, 30 and 60 s windows but not the 120 s one, hence the four points
    // expected wherever this ride is used.
    return analysisSession(id, start, QStringLiteral("Cycling"), {Part{"Cycling", constant(watts, 70), {}, {}}});
  }
  PowerCurveRepository repository() { return PowerCurveRepository(*db_); }
};

TEST_F(PowerCurveStorageTest, ASaveStoresBestEffortsPerSportAndAResaveReplacesThem) {
  const DateTime start = utc(2024, 5, 4, 6, 30, 0);
  // The parts follow one another without a gap: 250 W from second 0, 300 W from 20 and 280 W from
  // 40. Both cycling names normalise to one sport, while the 20 s of running are too short for a
  // 30 s effort.
  TrainingSession brick = analysisSession("brick", start, "Multisport",
                                          {Part{"Road Cycling", constant(250, 20), {}, {}},
                                           Part{"Cycling", constant(300, 20), {}, {}},
                                           Part{"Trail Running", constant(280, 20), {}, {}}});
  save(brick);

  const auto rows = db_->select(QStringLiteral(
      "SELECT sport_type, duration_seconds, avg_power_w, effort_start_at, session_start_at, length(id) AS id_length "
      "FROM power_best_efforts WHERE session_id = 'brick' ORDER BY sport_type, duration_seconds"));
  struct Row {
    QString sport;
    qint64 duration;
    double watts;
    qint64 effortStart;
  };
  const qint64 t0 = start.microseconds() / 1'000'000;
  // The two rides share one cycling set of 40 s; the 300 W half holds the best. A 30 s window
  // must lie within the 40 s, so the best one starts 10 s in, with all of the 300 W half.
  const std::vector<Row> expected = {{"cycling", 5, 300, t0 + 20},
                                     {"cycling", 15, 300, t0 + 20},
                                     {"cycling", 30, (250 * 10 + 300 * 20) / 30.0, t0 + 10},
                                     {"running", 5, 280, t0 + 40},
                                     {"running", 15, 280, t0 + 40}};
  // Rows are matched by index, which relies on the ORDER BY above and on equal sizes, so a wrong
  // count must stop the test before the loop.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(std::get<QString>(rows[k].value(u"sport_type")), expected[k].sport);
    EXPECT_EQ(std::get<qint64>(rows[k].value(u"duration_seconds")), expected[k].duration);
    EXPECT_NEAR(std::get<double>(rows[k].value(u"avg_power_w")), expected[k].watts, 1e-9);
    EXPECT_EQ(std::get<qint64>(rows[k].value(u"effort_start_at")), expected[k].effortStart);
    EXPECT_EQ(std::get<qint64>(rows[k].value(u"session_start_at")), t0);
    // 36 characters is the length of a UUID in its usual text form with hyphens.
    EXPECT_EQ(std::get<qint64>(rows[k].value(u"id_length")), 36);
  }
  EXPECT_EQ(repository().getPrimarySportWithData(), std::optional<QString>("cycling"));

  // The sport asked for is normalised as well, so "Indoor Cycling" finds the rows stored as
  // "cycling".
  const auto curve = repository().getSessionCurve("brick", "Indoor Cycling");
  ASSERT_EQ(curve.points.size(), 3u);
  EXPECT_EQ(curve.points[0].effortStart, start.plusSeconds(20).toUtc());
  EXPECT_EQ(curve.points[2].sessionStart, start.toUtc());

  // Saving the same session id without power must delete its old rows even though there are no new
  // ones to write; otherwise stale bests would stay in the curves.
  for (auto& sub : brick.sessions) sub.laps[0].powerSamples = {};
  save(brick);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM power_best_efforts")), 0);
  EXPECT_FALSE(repository().getPrimarySportWithData());
}

TEST_F(PowerCurveStorageTest, EqualBestsGoToTheLaterSessionWhateverTheirOrder) {
  // The later ride is saved first, so neither the first nor the last row written can win by
  // position. The weaker ride starts last of the three but is 1e-6 W lower, which shows that power
  // is compared before the date and without rounding.
  save(ride("later", utc(2024, 6, 2, 8, 0, 0), 250));
  save(ride("earlier", utc(2024, 6, 1, 8, 0, 0), 250));
  save(ride("weaker", utc(2024, 6, 3, 8, 0, 0), 250 - 1e-6));
  const auto curve = repository().getCurve("cycling");
  ASSERT_EQ(curve.points.size(), 4u);
  for (const auto& p : curve.points) EXPECT_EQ(p.sessionId, "later") << p.durationSeconds;
  EXPECT_TRUE(repository().getCurve("rowing").points.empty());
}

// A ride of 65 minutes recorded every second by the FIT writer: an easy start, a steady middle
// with dropouts and a minute of coasting, a hard last ten minutes.
std::vector<double> sixtyFiveMinutesOfPower() {
  std::vector<double> watts;
  for (int k = 0; k < 3900; ++k) {
    double w = k < 600 ? 150.0 : k < 3300 ? 230.0 + 20.0 * std::sin(k / 40.0) : 300.0;
    // Zeros are real samples and count in the mean. One falls in every 150 s, so a 300 s window in
    // the final 300 W stretch holds two and averages 300 x 298 / 300 = 298 W.
    if (k % 150 == 75 || (k >= 2000 && k < 2060)) w = 0.0;
    // The FIT records carry whole watts, so rounding here keeps the expected means equal to those
    // of the parsed ride.
    watts.push_back(std::round(w));
  }
  return watts;
}

TrainingSession parsedRide(const std::vector<double>& watts, std::int64_t startMs) {
  using namespace testing;
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(startMs)}});
  f.session({{ses::startTime, i(startMs)}, {ses::totalElapsedTime, r(double(watts.size()))}, {ses::sport, i(2)},
             {ses::sportProfileName, s("Cycling")}});
  f.lap({{lapf::startTime, i(startMs)}, {lapf::totalElapsedTime, r(double(watts.size()))}, {lapf::sport, i(2)}});
  for (std::size_t k = 0; k < watts.size(); ++k)
    f.record({{rec::timestamp, i(startMs + std::int64_t(k) * 1000)}, {rec::power, i(std::llround(watts[k]))},
              {rec::heartRate, i(140)}});
  auto parsed = fitparser::parseFit(f.bytes());
  // ASSERT macros cannot be used in a function that returns a value, so a failed parse is recorded
  // here and an empty session is returned, which then fails the row count in the caller.
  EXPECT_TRUE(parsed.has_value());
  return parsed.value_or(TrainingSession{});
}

TEST_F(PowerCurveStorageTest, EveryBestIsTheMeanOfAFullWindowOfItsDuration) {
  const std::vector<double> watts = sixtyFiveMinutesOfPower();
  const std::int64_t startMs = testing::utcMs("2024-05-04T06:30:00Z");
  const TrainingSession ride = parsedRide(watts, startMs);
  save(ride);
  const auto rows = db_->select(QStringLiteral(
      "SELECT duration_seconds, avg_power_w, effort_start_at FROM power_best_efforts "
      "WHERE sport_type = 'cycling' ORDER BY duration_seconds"));
  ASSERT_EQ(rows.size(), kPowerCurveDurations.size());
  for (std::size_t d = 0; d < rows.size(); ++d) {
    // The best mean over D consecutive 1 s samples, the earliest on a tie.
    const int duration = kPowerCurveDurations[d];
    double sum = 0.0, best = -1.0;
    std::size_t bestStart = 0;
    for (std::size_t k = 0; k < watts.size(); ++k) {
      sum += watts[k];
      // The first full window ends at k = duration - 1. After that each step adds one sample and
      // drops the one that left: for 5 s at k = 5, sample 5 enters, sample 0 goes and the window
      // starts at 1.
      if (k + 1 < std::size_t(duration)) continue;
      if (k + 1 > std::size_t(duration)) sum -= watts[k - duration];
      // The margin makes a later window win just by being truly better, so the earliest start is
      // kept on a tie. Many 5 s windows in the last ten minutes average 300 W, and the one
      // starting at 3300 stays.
      if (sum / duration > best + 1e-9) {
        best = sum / duration;
        bestStart = k + 1 - duration;
      }
    }
    SCOPED_TRACE(duration);
    EXPECT_EQ(std::get<qint64>(rows[d].value(u"duration_seconds")), duration);
    EXPECT_NEAR(std::get<double>(rows[d].value(u"avg_power_w")), best, 1e-6);
    EXPECT_EQ(std::get<qint64>(rows[d].value(u"effort_start_at")), startMs / 1000 + qint64(bestStart));
  }
}

struct PeriodCase {
  const char* name;
  DateTime start;
  bool inLast90Days;
  bool inPreviousSeason;
};

// Now is 2026-06-15 12:00:00.700 UTC; the table keeps whole seconds.
const DateTime kCurveNow = utc(2026, 6, 15, 12, 0, 0, 700);

// The storage fixture is already a gtest Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PowerCurvePeriodTest : public PowerCurveStorageTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PowerCurvePeriodTest, SessionStartDecidesTheCurves) {
  const auto& c = GetParam();
  save(ride("s", c.start, 240));
  const auto result = repository().getComparisonCurves("Cycling", kCurveNow);
  // The all-time curve has no date bound: it holds the ride even when it starts after now.
  EXPECT_EQ(result.allTime.points.size(), 4u);
  EXPECT_EQ(!result.last90Days.points.empty(), c.inLast90Days);
  EXPECT_EQ(!result.previousSeason.points.empty(), c.inPreviousSeason);
}

// 7,776,000 s is 90 days, and that bound is inclusive. At the upper end 12:00:01.200 still counts
// and 12:00:02.200 does not, as the fraction of now must not shut out a ride less than a second
// later. The previous season is the calendar year before now: 2025-01-01 00:00 is in, 2026-01-01
// 00:00 is out, and the latter is also too old for the 90 days.
INSTANTIATE_TEST_SUITE_P(
    Bounds, PowerCurvePeriodTest,
    ::testing::Values(PeriodCase{"exactlyNinetyDaysBefore", kCurveNow.plusSeconds(-7'776'000), true, false},
                      PeriodCase{"aSecondMoreThanNinetyDays", kCurveNow.plusSeconds(-7'776'001), false, false},
                      PeriodCase{"underASecondAfterNow", kCurveNow.plus(std::chrono::milliseconds(500)), true, false},
                      PeriodCase{"overASecondAfterNow", kCurveNow.plus(std::chrono::milliseconds(1500)), false, false},
                      PeriodCase{"lastNewYearsEve", utc(2025, 12, 31, 23, 30, 0), false, true},
                      PeriodCase{"newYearsDayMidnight", utc(2026, 1, 1, 0, 0, 0), false, false},
                      PeriodCase{"firstOfLastYear", utc(2025, 1, 1, 0, 0, 0), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vadavuv::training
