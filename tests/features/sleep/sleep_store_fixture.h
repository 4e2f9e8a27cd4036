/*
 * Supplies sleep tests with ready-made provider rows and an open database to put them in. A
 * builder returns a plain row that the test may still change; store() then turns it into the
 * table's companion and inserts it. Identity, day and times come from the arguments, while most
 * other figures are fixed and do not follow them. Tests elsewhere compute their expectations from
 * these fixed figures, so changing one here can break them.
 */
#pragma once

// A real relational store (the app's schema, foreign keys on) with provider nights built from a
// few figures; every other column holds a plain value.
#include "data/vadavuv_database.h"
#include "features/sleep/data/apple_health_sleep_table.h"
#include "features/sleep/data/garmin_sleep_table.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "features/sleep/data/polar_sleep_table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vadavuv::sleep::testing {

// The sleep phases add up to the total: 4800 + 12000 + 5400 = 22200 seconds. Change them together.
inline OuraSleep ouraNight(const QString& id, const QString& day, const QDateTime& start, const QDateTime& end,
                           const QString& type = QStringLiteral("long_sleep")) {
  OuraSleep r;
  r.id = id;
  r.averageBreath = 14.25;
  // The fraction is deliberate in effect: tests expect 57 from it, which tells cutting from
  // rounding.
  r.averageHeartRate = 57.9;
  r.averageHrv = 48;
  r.awakeTime = 1200;
  r.bedtimeStart = start;
  r.bedtimeEnd = end;
  r.day = day;
  r.deepSleepDuration = 4800;
  r.efficiency = 91;
  r.latency = 540;
  r.lightSleepDuration = 12000;
  r.lowBatteryAlert = false;
  r.lowestHeartRate = 49;
  r.readinessScore = 77;
  r.sleepScore = 83;
  r.remSleepDuration = 5400;
  r.restlessPeriods = 120;
  r.sleepPhase5Min = QStringLiteral("4422");
  // Follows the arguments, unlike the phases above: 23:00 to 07:00 gives 28800 seconds.
  r.timeInBed = static_cast<qint64>(start.secsTo(end));
  r.totalSleepDuration = 22200;
  r.type = type;
  return r;
}

inline PolarSleep polarNight(const QString& date, const QDateTime& start, const QDateTime& end) {
  PolarSleep r;
  r.date = date;
  r.startTime = start;
  r.endTime = end;
  r.deviceId = QStringLiteral("A1B2");
  r.continuity = 3.4;
  r.continuityClass = 3;
  r.lightSleep = 14000;
  r.deepSleep = 5000;
  r.remSleep = 6000;
  r.unrecognizedSleep = 300;
  r.sleepScore = 80;
  // The total is the short and long interruptions together, 900 + 600.
  r.totalInterruptionDuration = 1500;
  r.shortInterruptionDuration = 900;
  r.longInterruptionDuration = 600;
  r.sleepCharde = 4;
  r.sleepGoal = 28800;
  r.sleepRating = 3;
  // The keys are clock times without a date and pass midnight between the first two. They stay the
  // same whatever start is given.
  r.hypnogram = QStringLiteral(R"({"23:30": 1, "00:10": 2, "03:00": 3})");
  r.heartRateAvg = 55;
  r.heartRateMin = 45;
  r.heartRateMax = 70;
  r.hrvAvg = 40;
  r.hrvMin = 20;
  r.hrvMax = 70;
  r.breathingRateAvg = 13.5;
  r.nightlyRechargeStatus = 4;
  r.ansCharge = 2.5;
  r.ansChargeStatus = 3;
  return r;
}

inline GarminSleep garminNight(const QString& summaryId, const QString& calendarDate, const QDateTime& start,
                               const QDateTime& end) {
  GarminSleep r;
  r.summaryId = summaryId;
  r.calendarDate = calendarDate;
  r.durationInSeconds = static_cast<qint64>(start.secsTo(end));
  r.totalNapDurationInSeconds = 0;
  r.startTime = start;
  r.endTime = end;
  // A fixed two hours, not taken from the zone of the start time.
  r.startTimeOffsetInSeconds = 7200;
  r.unmeasurableSleepInSeconds = 60;
  r.deepSleepDurationInSeconds = 5000;
  r.lightSleepDurationInSeconds = 15000;
  r.remSleepInSeconds = 6000;
  r.awakeDurationInSeconds = 900;
  // The keys are seconds after the start, so "1800" lies half an hour into the night.
  r.sleepLevelsMap = QStringLiteral(R"({"0": "light", "1800": "deep", "3600": "rem"})");
  r.validation = QStringLiteral("DEVICE");
  r.hrvAverage = 45;
  r.sleepScore = 79;
  return r;
}

// Durations in whole minutes, as the Apple Health table keeps them.
inline AppleHealthSleep appleNight(const QString& id, const QString& day, const QDateTime& start, const QDateTime& end) {
  AppleHealthSleep r;
  r.id = id;
  r.bedtimeStart = start;
  r.bedtimeEnd = end;
  r.day = day;
  // The phases below add up to this: 90 + 60 + 270 = 420 minutes. The time in bed stays 460 even
  // when the given times span another length.
  r.totalSleepDuration = 420;
  r.remSleepDuration = 90;
  r.deepSleepDuration = 60;
  r.lightSleepDuration = 270;
  r.awakeDuration = 20;
  r.unrecognizedSleepDuration = 0;
  r.timeInBed = 460;
  r.latency = 15;
  r.awakePercentage = 12.5;
  r.sourceDeviceId = QStringLiteral("watch-1");
  r.sourceName = QStringLiteral("Apple Watch");
  r.recordingMethod = QStringLiteral("automatic");
  r.heartRateAvg = 58;
  return r;
}

class SleepStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so db() is not called on a null
    // pointer.
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_unique<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("sleep.sqlite")));
  }
  db::Database& db() { return *db_; }
  void store(const OuraSleep& r) { db_->insert(OuraSleepsCompanion::fromRow(r)); }
  void store(const PolarSleep& r) { db_->insert(PolarSleepsCompanion::fromRow(r)); }
  void store(const GarminSleep& r) { db_->insert(GarminSleepsCompanion::fromRow(r)); }
  void store(const AppleHealthSleep& r) { db_->insert(AppleHealthSleepsCompanion::fromRow(r)); }
  // Writes the row with plain SQL. The instant is stored in whole seconds, with milliseconds cut
  // off, and the source matches the one appleNight() sets.
  void storeVital(const QString& id, const QDateTime& at, const QString& kind, double value) {
    db_->execute(QStringLiteral("INSERT INTO apple_health_vitals (id, timestamp, data_type, value, unit, source_device_id, "
                                "source_name, recording_method) VALUES (?, ?, ?, ?, 'x', 'watch-1', 'Apple Watch', 'automatic')"),
                 {id, qint64(at.toMSecsSinceEpoch() / 1000), kind, value});
  }

  // Members are destroyed in reverse order, so the database goes before the folder that holds its
  // file. Keep dir_ declared first.
  QTemporaryDir dir_;
  std::unique_ptr<db::VadavuvDatabase> db_;
};

}  // namespace vadavuv::sleep::testing
