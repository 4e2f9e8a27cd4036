/*
 * Builds fixed sample rows for Oura, Polar and Garmin and writes them to a database, so the tests
 * can assert exact results. A test takes a row from a builder, changes fields where it needs to,
 * and hands it to store, which accepts any row type offering table() and toColumns().
 */
#pragma once

// Provider rows of one day for the activity tests, written through the app's own database.
#include "data/table/database.h"
#include "features/activity/data/garmin_daily_activity_table.h"
#include "features/activity/data/oura_activity_table.h"
#include "features/activity/data/polar_activity_table.h"

#include <QDateTime>

namespace vadavuv::activity::testing {

// The tests' day, 3 May 2024, at the given local time.
inline QDateTime may3(int h = 0, int m = 0) { return QDateTime(QDate(2024, 5, 3), QTime(h, m)); }

inline OuraActivity ouraDay(const QDateTime& day, const QString& id = QStringLiteral("oura-1")) {
  OuraActivity r;
  r.id = id;
  r.day = day;
  r.steps = 8000;
  r.activeCalories = 400;
  r.totalCalories = 2400;
  r.targetCalories = 500;
  r.targetMeters = 9000;
  r.sedentaryTime = 30000;
  r.lowActivityTime = 3600;
  r.mediumActivityTime = 1800;
  r.highActivityTime = 119;
  r.averageMetMinutes = 1.5;
  r.score = 82;
  r.metSampleTimeStamp = day;
  return r;
}

inline PolarActivity polarDay(const QDateTime& day, qint64 id = 1) {
  PolarActivity r;
  r.id = id;
  r.date = day;
  r.created = day;
  r.calories = 2600;
  r.activeCalories = 600;
  r.activeSteps = 9000;
  r.sedentaryTimeSeconds = 28000;
  r.lightActivityTimeSeconds = 3600;
  // One second short of 30 minutes: dropping the remainder gives 29, rounding would give 30.
  r.moderateActivityTimeSeconds = 1799;
  r.highActivityTimeSeconds = 120;
  return r;
}

inline GarminDailyActivity garminDay(const QDateTime& day, const QString& id = QStringLiteral("g-1")) {
  GarminDailyActivity r;
  r.summaryId = id;
  r.day = day;
  r.activityType = QStringLiteral("WALKING");
  r.steps = 10000;
  r.stepsGoal = 12000;
  // Active and resting energy add up to the day's total, 700 + 1700 = 2400.
  r.activeKilocalories = 700;
  r.bmrKilocalories = 1700;
  // Just below the next whole metre, as 119 seconds is just below two minutes, so truncation to 54
  // and 1 can be told from rounding.
  r.distanceInMeters = 54.9;
  r.activeTimeInSeconds = 119;
  r.timeOffsetHeartRateSamples = QStringLiteral("{}");
  r.stressQualifier = QStringLiteral("calm");
  return r;
}

template <class Row>
void store(db::Database& database, const Row& row) {
  database.insert(Row::table(), row.toColumns());
}

}  // namespace vadavuv::activity::testing
