// Readiness from nights stored in the app's sleep tables, read through the sleep range query.
#include "features/wellness/readiness/readiness_sleep_source.h"

#include "data/vadavuv_database.h"
#include "features/sleep/data/oura_sleep_table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::wellness {
namespace {

// Builds a night of eight hours filed under the date it ends: a bedtime of 23:00 on the 19th gives
// day 2024-05-20. Apart from id, times and type, every night built here carries the same values.
sleep::OuraSleepsCompanion storedOuraNight(const QString& id, const QDateTime& bedtime, const char* type) {
  return sleep::OuraSleepsCompanion::insert(
      {.id = id, .averageBreath = 14.0, .averageHeartRate = 52.0, .minHeartRate = 44.0, .maxHeartRate = 70.0,
       .averageHrv = 58, .minHrv = 20, .maxHrv = 110, .awakeTime = 900, .bedtimeEnd = bedtime.addSecs(8 * 3600),
       .bedtimeStart = bedtime, .day = bedtime.addSecs(8 * 3600).date().toString(Qt::ISODate), .deepSleepDuration = 4800,
       .efficiency = 90, .latency = 600, .lightSleepDuration = 13000, .lowBatteryAlert = false, .lowestHeartRate = 43,
       .period = 0, .readinessScore = 80, .readinessScoreActivityBalance = 81, .readinessScoreBodyTemperature = 82,
       .readinessScoreHrvBalance = 83, .readinessScorePreviousDayActivity = 84, .readinessScorePreviousNight = 85,
       .readinessScoreRecoveryIndex = 86, .readinessScoreRestingHeartRate = 87, .readinessScoreSleepBalance = 88,
       .sleepScore = 77, .sleepScoreDeepSleep = 70, .sleepScoreEfficiency = 71, .sleepScoreLatency = 72,
       .sleepScoreRemSleep = 73, .sleepScoreRestfulness = 74, .sleepScoreTiming = 75, .sleepScoreTotalSleep = 76,
       .temperatureDeviation = -0.2, .temperatureTrendDeviation = 0.1, .readinessScoreDelta = std::nullopt,
       .remSleepDuration = 5400, .restlessPeriods = 200, .sleepPhase5Min = QString(96, QLatin1Char('2')),
       .sleepScoreDelta = std::nullopt, .timeInBed = 28800, .totalSleepDuration = 27000, .type = type});
}

TEST(ReadinessSleepSourceTest, TheNightOfTheDayComesFromTheStoredLongSleeps) {
  QTemporaryDir dir;
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  const QDateTime bedtime(QDate(2024, 5, 19), QTime(23, 0));
  database->insert(storedOuraNight(QStringLiteral("night"), bedtime, "long_sleep"));
  // Starts at 14:00 on the 20th and ends at 22:00, so it is filed under the same day as the long
  // sleep. Only the type and the times set the two rows apart.
  database->insert(storedOuraNight(QStringLiteral("nap"), bedtime.addSecs(15 * 3600), "sleep"));
  // The null store leaves the training balance empty, which the last check relies on.
  const ReadinessDataSource source(storedNightsLoader(database), nullptr);
  const ReadinessDayInputs today = source.fetch(QDateTime(QDate(2024, 5, 20), QTime(0, 0))).today;
  EXPECT_EQ(today.sleepScore, 77);
  EXPECT_EQ(today.hrv, 58);
  // The resting heart rate is the night's average of 52, not its minimum of 44 or the lowest value
  // of 43. Likewise the sleep score is 77, not the stored readiness score of 80.
  EXPECT_EQ(today.restingHr, 52);
  // Must be an ASSERT, since the next line dereferences the optional.
  ASSERT_TRUE(today.sleepDurationSeconds.has_value());
  EXPECT_GT(*today.sleepDurationSeconds, 0);
  // The stored nights lie 31 days before this date. An earlier night must not stand in for a
  // missing one, so every input stays empty.
  EXPECT_EQ(source.fetch(QDateTime(QDate(2024, 6, 20), QTime(0, 0))).today, ReadinessDayInputs{});
}

}  // namespace
}  // namespace vadavuv::wellness
