#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/data/save_session.h"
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
  const DailyValues expected{{QDate(2024, 5, 4), 100.0}, {QDate(2024, 5, 5), 40.0}};
  EXPECT_EQ(efforts, expected);
}

TEST_F(TrainingLoadRepositoryTest, HistoryRunsToTheEndDayWithRestDaysAndKeepsTheLeadIn) {
  insert(1, QStringLiteral("2024-03-10T10:00:00Z"), 70);  // 56 days before the range start
  insert(2, QStringLiteral("2024-05-04T10:00:00Z"), 70);
  const TrainingLoadData data =
      TrainingLoadRepository(*duck_).getTrainingLoadData(at("2024-05-05T00:00:00Z"), at("2024-05-10T12:00:00Z"));
  ASSERT_FALSE(data.ctl.empty());
  EXPECT_EQ(data.ctl.begin()->first, QDate(2024, 3, 10));
  EXPECT_EQ(data.ctl.rbegin()->first, QDate(2024, 5, 10));
  EXPECT_EQ(data.dailyEfforts.at(QDate(2024, 4, 1)), 0.0);
  EXPECT_LT(data.atl.at(QDate(2024, 5, 10)), data.atl.at(QDate(2024, 5, 4)));  // fatigue decays over rest days
  const TrainingLoadSnapshot latest = TrainingLoadRepository(*duck_).getLatestTrainingLoad(at("2024-05-10T12:00:00Z"));
  EXPECT_EQ(latest.date, DateTime::localMidnight(2024, 5, 10));
  EXPECT_DOUBLE_EQ(latest.atl, data.atl.at(QDate(2024, 5, 10)));
}

TEST_F(TrainingLoadRepositoryTest, ASavedSessionCountsWithEveryLap) {
  auto hooks = std::make_shared<AnalyticsSaveHooks>(settings_);
  TrainingServices withHooks = services();
  withHooks.saveHooks = hooks;
  TrainingSession session = fixtures::multiSportSession();
  session.device->id.reset();  // not stored yet
  for (auto& d : *session.sessionDevices) d.device.id.reset();
  saveTrainingSession(*db_, withHooks)(session, {});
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
  EXPECT_EQ(parseDailyEffortsRows(rows), (DailyValues{{QDate(2024, 5, 4), 15.0}}));
  duck_->close();
  try {
    TrainingLoadRepository(*duck_).getDailyEfforts(at("2024-05-01T00:00:00Z"), at("2024-05-02T00:00:00Z"));
    FAIL() << "expected a state error";
  } catch (const duck::DuckDBStateError& e) {
    EXPECT_STREQ(e.what(), "DuckDB is not initialized");
  }
}

}  // namespace
}  // namespace vadavuv::training
