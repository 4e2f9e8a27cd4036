/*
 * Checks how daily training load is read back from the effort scores in DuckDB's training_samples
 * table and turned into atl, ctl and tsb series. Most tests write sample rows directly, so sums
 * and dates can be worked out by hand; one saves a whole session through the analytics hooks
 * instead. Effort accumulates within a lap, so a day's load comes from lap end values, not from a
 * sum of samples.
 */
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/data/save_session.h"
#include "features/training/load/daily_effort_aggregator.h"
#include "features/training/load/training_load_repository.h"
#include "features/training/load/training_load_service.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

class TrainingLoadRepositoryTest : public fixtures::TrainingStorageTest {
 protected:
  // One stored sample's effort value.
  void insert(int session, const QString& utc, double effort) {
    // No session is saved alongside the row, so the queries must work from session number, time
    // and effort alone.
    duck_->getConnection()->execute(
        QStringLiteral("INSERT INTO training_samples (duckdb_session_id, timestamp, effort_score) VALUES ($1, $2, $3)"),
        {qint64(session), duck::DuckTimestamp::fromDateTime(QDateTime::fromString(utc, Qt::ISODate)), effort});
  }
  static DateTime at(const char* utc) {
    return DateTime::fromQDateTime(QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate)).toUtc();
  }
};

TEST_F(TrainingLoadRepositoryTest, ADaysLoadIsTheSumOfItsSessionsLapTotalsOnLocalDays) {
  // Session 1: two laps whose series end at 30 and 50 (the second restarts from 0).
  insert(1, QStringLiteral("2024-05-04T06:00:00Z"), 10);
  insert(1, QStringLiteral("2024-05-04T06:00:10Z"), 30);
  insert(1, QStringLiteral("2024-05-04T06:00:20Z"), 5);
  insert(1, QStringLiteral("2024-05-04T06:00:30Z"), 50);
  // Session 2 on the same day adds to it.
  insert(2, QStringLiteral("2024-05-04T15:00:00Z"), 20);
  // Session 3 starts at 23:30 UTC, already 5 May in Helsinki.
  insert(3, QStringLiteral("2024-05-04T22:30:00Z"), 40);
  // Outside the bounds.
  insert(4, QStringLiteral("2024-06-01T12:00:00Z"), 99);
  const DailyValues efforts =
      TrainingLoadRepository(*duck_).getDailyEfforts(at("2024-05-01T00:00:00Z"), at("2024-05-31T00:00:00Z"));
  // Session 1 gives 30 + 50 = 80, since the drop from 30 to 5 starts a new lap, and session 2
  // brings 4 May to 100. Adding up every sample would give 115, and taking only each session's
  // highest value 70. Session 3, at 22:30 UTC, falls at 01:30 on 5 May at UTC+3.
  const DailyValues expected{{QDate(2024, 5, 4), 100.0}, {QDate(2024, 5, 5), 40.0}};
  EXPECT_EQ(efforts, expected);
}

TEST_F(TrainingLoadRepositoryTest, HistoryRunsToTheEndDayWithRestDaysAndKeepsTheLeadIn) {
  insert(1, QStringLiteral("2024-03-10T10:00:00Z"), 70);  // 56 days before the range start
  insert(2, QStringLiteral("2024-05-04T10:00:00Z"), 70);
  const TrainingLoadData data =
      TrainingLoadRepository(*duck_).getTrainingLoadData(at("2024-05-05T00:00:00Z"), at("2024-05-10T12:00:00Z"));
  ASSERT_FALSE(data.ctl.empty());
  // 10 March lies within the 60 days of lead-in before 5 May, so the series opens on it.
  EXPECT_EQ(data.ctl.begin()->first, QDate(2024, 3, 10));
  EXPECT_EQ(data.ctl.rbegin()->first, QDate(2024, 5, 10));
  EXPECT_EQ(data.dailyEfforts.at(QDate(2024, 4, 1)), 0.0);
  EXPECT_LT(data.atl.at(QDate(2024, 5, 10)), data.atl.at(QDate(2024, 5, 4)));  // fatigue decays over rest days
  const TrainingLoadSnapshot latest = TrainingLoadRepository(*duck_).getLatestTrainingLoad(at("2024-05-10T12:00:00Z"));
  // Dated by the local midnight of the day asked for, not by the last session's day.
  EXPECT_EQ(latest.date, DateTime::localMidnight(2024, 5, 10));
  EXPECT_DOUBLE_EQ(latest.atl, data.atl.at(QDate(2024, 5, 10)));
}

TEST_F(TrainingLoadRepositoryTest, EveryRangeReadsTheSeriesThatBeganWithTheHistory) {
  // A ride every third day for a year and a half, the history's first day long before any range.
  DailyValues everyDay;
  const QDate first(2023, 1, 2);
  for (int k = 0; k < 540; k += 3) {
    const QDate day = first.addDays(k);
    const double load = 60 + (k % 7) * 10;
    // 08:00 UTC is still the same calendar day in Helsinki, so the day used as key in everyDay is
    // the one the repository groups by.
    insert(k + 1, day.toString(Qt::ISODate) + QStringLiteral("T08:00:00Z"), load);
    everyDay[day] = load;
  }
  const QDate today = first.addDays(545);
  // The reference, computed from the full history. With its lead-in the year reaches back only to
  // day 120 and the week to day 478, so averages started from zero there would miss the earlier
  // rides.
  const TrainingLoadData whole = DailyEffortAggregator::calculateTrainingLoad(everyDay, today);
  const DateTime now = localMidnightOf(today).plusSeconds(12 * 3600);
  TrainingLoadRepository repository(*duck_);
  const TrainingLoadSnapshot latest = repository.getLatestTrainingLoad(now);
  const TrainingLoadData year = repository.getTrainingLoadData(now.plusSeconds(-365LL * 86400), now);
  const TrainingLoadData week = repository.getTrainingLoadData(now.plusSeconds(-7LL * 86400), now);
  const TrainingLoadSnapshot expected = whole.snapshotAt(today);
  // Rules out a match between values that are all close to zero.
  ASSERT_GT(expected.ctl, 10.0);
  for (const TrainingLoadSnapshot& s : {latest, year.getLatest(), week.getLatest()}) {
    EXPECT_EQ(s.date, localMidnightOf(today));
    EXPECT_NEAR(s.atl, expected.atl, 1e-6);
    EXPECT_NEAR(s.ctl, expected.ctl, 1e-6);
    EXPECT_NEAR(s.tsb, expected.tsb, 1e-6);
  }
  // The result still holds the range with its 60 days of lead-in, no more.
  EXPECT_EQ(week.ctl.begin()->first, today.addDays(-67));
  EXPECT_EQ(week.dailyEfforts.begin()->first, today.addDays(-67));
  // The first day kept already holds the average carried in from the earlier history; the series
  // is cut after it is computed, not before.
  EXPECT_NEAR(week.ctl.begin()->second, whole.ctl.at(today.addDays(-67)), 1e-6);
}

TEST_F(TrainingLoadRepositoryTest, ASavedSessionCountsWithEveryLap) {
  auto hooks = std::make_shared<AnalyticsSaveHooks>(settings_);
  TrainingServices withHooks = services();
  withHooks.saveHooks = hooks;
  TrainingSession session = fixtures::multiSportSession();
  session.device->id.reset();  // not stored yet
  for (auto& d : *session.sessionDevices) d.device.id.reset();
  saveTrainingSession(*db_, withHooks)(session, {});
  // Scores the same session in memory with the same settings_ as the hooks, so the stored total
  // matches only if the samples of every lap were written and counted.
  const double expected =
      TrainingLoadService::getTotalEffortForSession(TrainingLoadService(settings_).calculateEffortForSession(session));
  ASSERT_GT(expected, 0.0);
  const DailyValues efforts = TrainingLoadRepository(*duck_).getDailyEfforts(
      DateTime::utcFromSeconds(fixtures::kFixtureStartSeconds - 3600),
      DateTime::utcFromSeconds(fixtures::kFixtureStartSeconds + 86400));
  ASSERT_EQ(efforts.size(), 1u);
  EXPECT_NEAR(efforts.begin()->second, expected, 1e-3);
}

TEST_F(TrainingLoadRepositoryTest, UnusableRowsAreSkippedAndAClosedStoreFails) {
  const std::vector<duck::DuckRow> rows{
      {duck::DuckTimestamp{fixtures::kFixtureStartSeconds * 1'000'000}, 12.0},
      {QStringLiteral("2024-05-04T08:00:00Z"), qint64(3)},
      {QStringLiteral("not a date"), 5.0},
      {duck::DuckTimestamp{fixtures::kFixtureStartSeconds * 1'000'000}, QStringLiteral("7")},
      {duck::DuckTimestamp{fixtures::kFixtureStartSeconds * 1'000'000}},
  };
  // Only the first two rows count, 12.0 + 3 = 15: the time may be a DuckDB timestamp or ISO text,
  // and the effort a double or an integer. An unreadable date, an effort given as text and a row
  // without an effort are dropped without failing the rest.
  EXPECT_EQ(parseDailyEffortsRows(rows), (DailyValues{{QDate(2024, 5, 4), 15.0}}));
  duck_->close();
  try {
    TrainingLoadRepository(*duck_).getDailyEfforts(at("2024-05-01T00:00:00Z"), at("2024-05-02T00:00:00Z"));
    // A closed store must throw, because an empty result would read as days of rest.
    FAIL() << "expected a state error";
  } catch (const duck::DuckDBStateError& e) {
    EXPECT_STREQ(e.what(), "DuckDB is not initialized");
  }
}

}  // namespace
}  // namespace vadavuv::training
