// The provider sleep, activity, stress and sensing tables through the app's own database: a
// fresh file and one upgraded from the oldest accepted version, whose added columns stand last.
#include "data/schema/schema_history.h"
#include "data/table/sqlite_connection.h"
#include "data/vadavuv_database.h"
#include "features/activity/data/apple_health_activity_table.h"
#include "features/activity/data/garmin_daily_activity_table.h"
#include "features/activity/data/intervals_activity_metrics_table.h"
#include "features/activity/data/oura_activity_table.h"
#include "features/activity/data/polar_activity_table.h"
#include "features/devices/device_table.h"
#include "features/sensing/data/apple_health_vitals_table.h"
#include "features/sensing/data/intervals_sensing_table.h"
#include "features/sensing/data/oura_sensing_table.h"
#include "features/sensing/data/polar_sensing_table.h"
#include "features/sleep/data/apple_health_sleep_table.h"
#include "features/sleep/data/garmin_sleep_table.h"
#include "features/sleep/data/intervals_sleep_table.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "features/sleep/data/polar_sleep_table.h"
#include "features/stress/data/garmin_stress_table.h"
#include "features/stress/data/intervals_stress_table.h"
#include "features/stress/data/oura_stress_table.h"
#include "features/stress/data/polar_cardio_load_table.h"
#include "support/local_time.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vadavuv::testing {
namespace {

// 2024-05-01 07:30:00 UTC; the rows are written 750 ms past it.
QDateTime providerInstant() { return QDateTime(QDate(2024, 5, 1), QTime(7, 30), Qt::UTC); }

// A database file as the oldest accepted version left it, for the upgrade to bring forward.
void writeOldestSchemaFile(const QString& path) {
  // Creates each table as the snapshot of that version describes it, then stamps the file with the
  // same version number. The stamp matters as much as the tables: it is the number by which a
  // later opening can tell that the file is old. The connection is local, so it is closed before
  // the caller opens the file as the app's database.
  const int version = db::schema::oldestSnapshotVersion;
  db::SqliteConnection c(path, db::SqliteConnection::Mode::readWriteCreate);
  for (const auto& t : db::schema::SchemaHistory::instance().snapshot(version)) c.executeScript(db::createTableSql(t));
  c.executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

// The app's database over a fresh or an upgraded file, with one device for the references.
class ProviderDatabase {
 public:
  // The old file, if one is asked for, has to be complete before VadavuvDatabase opens the path,
  // because it is that opening which upgrades it. Without it the path does not exist yet and the
  // database is created fresh. The device goes in last, through the finished schema, and its id is
  // what the rows use as a valid reference.
  explicit ProviderDatabase(bool upgraded) {
    const QString path = dir_.filePath(QStringLiteral("vadavuv.sqlite"));
    if (upgraded) writeOldestSchemaFile(path);
    db_ = std::make_unique<db::VadavuvDatabase>(path);
    deviceId_ = db_->insert(devices::DevicesCompanion::insert("SN1", "Oura", "Oura Ring", "ring"));
  }
  db::VadavuvDatabase& db() { return *db_; }
  qint64 deviceId() const { return deviceId_; }

 private:
  // The folder is declared before the database and so is destroyed after it. The file is therefore
  // closed by the time its folder is removed.
  QTemporaryDir dir_;
  std::unique_ptr<db::VadavuvDatabase> db_;
  qint64 deviceId_ = 0;
};

// Every column of the table under "p." and nothing under the bare names.
std::vector<db::Row> selectPrefixed(db::Database& db, const db::TableDescription& t) {
  // Builds one alias per column, such as "steps" AS "p.steps". The alias must be quoted because it
  // contains a dot. The result has the shape a join gives when it prefixes each table's columns.
  QStringList cols;
  for (const auto& name : t.columnNames()) cols << db::quoteIdentifier(name) + QStringLiteral(" AS ") + db::quoteIdentifier(QStringLiteral("p.") + name);
  return db.select(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + db::quoteIdentifier(t.name));
}

// One table's case: a row whose every date-time derives from `t`, with every field set.
struct ProviderTableCase {
  // The table name labels the trace of a failure. The check hides the row type behind a plain
  // function, so that cases for different row types fit in one vector.
  const char* table;
  std::function<void(ProviderDatabase&)> check;
};

// R is the row type and C the companion that writes it. The maker is called twice with the same
// device: at 07:30:00.750 UTC for the row to store, and at 07:30:00 in local time for the row
// expected back. The rest of the case compares what the database returns with the second one,
// first by plain column names and then by prefixed ones.
template <class R, class C>
ProviderTableCase roundTripCase(const char* table, std::function<R(const QDateTime& t, qint64 deviceId)> make) {
  return {table, [make, table](ProviderDatabase& f) {
            db::Database& db = f.db();
            // The 750 ms also tell cutting from rounding: rounded, the instant would come back as
            // 07:30:01, and the comparison with 07:30:00 would fail.
            const R written = make(providerInstant().addMSecs(750), f.deviceId());
            const R expected = make(providerInstant().toLocalTime(), f.deviceId());
            // Guards the list of cases itself, where a name could be paired with the wrong row
            // type. The assertion ends this case before anything is written.
            ASSERT_EQ(R::table().name, QLatin1String(table));
            db.insert(C::fromRow(written));

            const auto rows = db.from<R>().get();
            ASSERT_EQ(rows.size(), 1u);
            // Whole seconds, read back in local time: the text form shows both.
            EXPECT_EQ(rows[0], expected);
            // Shows that the row's equality does see the milliseconds. If it ignored them, the
            // check above would pass without proving anything about how times are stored.
            EXPECT_NE(rows[0], written);
            // QDateTime compares instants whatever their zone, so a row read back in UTC could
            // still count as equal. Its text could not, since a UTC time would end in .000Z.
            EXPECT_EQ(rows[0].toString(), expected.toString());
            EXPECT_FALSE(rows[0].toString().contains(QLatin1String(".750")));
            EXPECT_FALSE(rows[0].toString().contains(QLatin1String(".000Z")));
            // Two separate reads of the same stored row must hash alike, so the hash has to depend
            // on the values and not on the object.
            EXPECT_EQ(rows[0].hash(), db.from<R>().get().front().hash());

            // The same row read through the prefixed aliases must map to the same values when the
            // prefix is given. Without it the mapper finds no column of the name it looks for, and
            // has to throw rather than hand back a row of defaults.
            const auto prefixed = selectPrefixed(db, R::table());
            ASSERT_EQ(prefixed.size(), 1u);
            EXPECT_EQ(R::map(prefixed[0], QStringLiteral("p")), expected);
            EXPECT_THROW(R::map(prefixed[0]), db::DatabaseException);
          }};
}

// One entry for each provider table. A maker has to derive its date-times from t: one built from a
// fixed instant with milliseconds would be the same in both rows, and the comparison would fail. A
// new table needs an entry here and a higher count in the test that runs them. The designated
// initialisers have to follow the declaration order of the fields.
std::vector<ProviderTableCase> providerTableCases() {
  return {
      roundTripCase<sleep::OuraSleep, sleep::OuraSleepsCompanion>("oura_sleeps", [](const QDateTime& t, qint64 device) {
        // The readiness scores run from 80 to 88 and the sleep scores from 70 to 77, each number
        // once within its group, so a reader that took one column of a group for another would
        // break the equality. The period of 0 has to come back as zero and not as null, and the
        // negative deviation and delta have to keep their sign.
        return sleep::OuraSleep{.id = "o1", .averageBreath = 14.5, .averageHeartRate = 52.25, .minHeartRate = 44.0,
                                .maxHeartRate = 71.0, .averageHrv = 61, .minHrv = 20, .maxHrv = 110, .awakeTime = 1200,
                                .bedtimeEnd = t.addSecs(8 * 3600), .bedtimeStart = t, .day = "2024-05-01",
                                .deepSleepDuration = 4800, .efficiency = 91, .latency = 600, .lightSleepDuration = 13000,
                                .lowBatteryAlert = true, .lowestHeartRate = 43, .period = 0, .readinessScore = 80,
                                .readinessScoreActivityBalance = 81, .readinessScoreBodyTemperature = 82,
                                .readinessScoreHrvBalance = 83, .readinessScorePreviousDayActivity = 84,
                                .readinessScorePreviousNight = 85, .readinessScoreRecoveryIndex = 86,
                                .readinessScoreRestingHeartRate = 87, .readinessScoreSleepBalance = 88, .sleepScore = 77,
                                .sleepScoreDeepSleep = 70, .sleepScoreEfficiency = 71, .sleepScoreLatency = 72,
                                .sleepScoreRemSleep = 73, .sleepScoreRestfulness = 74, .sleepScoreTiming = 75,
                                .sleepScoreTotalSleep = 76, .temperatureDeviation = -0.25, .temperatureTrendDeviation = 0.125,
                                .readinessScoreDelta = -3, .remSleepDuration = 5400, .restlessPeriods = 210,
                                .sleepPhase5Min = "4422112233", .sleepScoreDelta = 2, .timeInBed = 28800,
                                .totalSleepDuration = 23200, .type = "long_sleep", .deviceId = device};
      }),
      roundTripCase<sleep::PolarSleep, sleep::PolarSleepsCompanion>("polar_sleeps", [](const QDateTime& t, qint64) {
        // The device id of this table is text and not a reference to the devices table, which is
        // why the maker leaves its device argument unnamed.
        return sleep::PolarSleep{.date = "2024-05-01", .startTime = t, .endTime = t.addSecs(7 * 3600), .deviceId = "",
                                 .continuity = 3.5, .continuityClass = 3, .lightSleep = 12000, .deepSleep = 5000,
                                 .remSleep = 6000, .unrecognizedSleep = 60, .sleepScore = 82, .totalInterruptionDuration = 900,
                                 .shortInterruptionDuration = 600, .longInterruptionDuration = 300, .sleepCharde = 4,
                                 .sleepGoal = 28800, .sleepRating = 3, .sleepCycles = 5, .groupDurationScore = 90.5,
                                 .groupSolidityScore = 70.25, .groupRegenerationScore = 60.0, .hypnogram = "{\"0\":2}",
                                 .heartRateAvg = 50, .heartRateMin = 42, .heartRateMax = 70, .beatToBeatAvg = 1100,
                                 .beatToBeatMin = 900, .beatToBeatMax = 1300, .hrvAvg = 55, .hrvMin = 30, .hrvMax = 90,
                                 .breathingRateAvg = 14.5, .breathingRateMin = 12.0, .breathingRateMax = 17.5,
                                 .nightlyRechargeStatus = 4, .ansCharge = 2.5, .ansChargeStatus = 3};
      }),
      roundTripCase<sleep::GarminSleep, sleep::GarminSleepsCompanion>("garmin_sleeps", [](const QDateTime& t, qint64 device) {
        // The text "null" in the sleep levels map is four letters and not an SQL null, and has to
        // come back as such. The figures agree with each other: 5000, 15000, 6000 and 1000 seconds
        // add up to the 27000 of the duration, which is also the distance from start to end.
        return sleep::GarminSleep{.summaryId = "g1", .calendarDate = "2024-05-01", .durationInSeconds = 27000,
                                  .totalNapDurationInSeconds = 0, .startTime = t, .endTime = t.addSecs(27000),
                                  .startTimeOffsetInSeconds = 10800, .unmeasurableSleepInSeconds = 0,
                                  .deepSleepDurationInSeconds = 5000, .lightSleepDurationInSeconds = 15000,
                                  .remSleepInSeconds = 6000, .awakeDurationInSeconds = 1000, .sleepLevelsMap = "null",
                                  .validation = "ENHANCED_TENTATIVE", .timeOffsetSleepSpo2 = "{\"0\":95}",
                                  .timeOffsetSleepRespiration = "{\"0\":14.5}", .hrvAverage = 60, .hrvMin = 30, .hrvMax = 95,
                                  .stressAverage = 20, .stressMin = 5, .stressMax = 60, .overallSleepScoreValue = 81,
                                  .overallSleepScoreQualifier = "GOOD", .sleepScore = 81, .sleepScoreDuration = "GOOD",
                                  .sleepScoreStress = "FAIR", .sleepScoreAwakeCount = "EXCELLENT",
                                  .sleepScoreRemPercentage = "GOOD", .sleepScoreRestlessness = "POOR",
                                  .sleepScoreLightPercentage = "GOOD", .sleepScoreDeepPercentage = "FAIR", .deviceId = device};
      }),
      roundTripCase<sleep::AppleHealthSleep, sleep::AppleHealthSleepsCompanion>(
          "apple_health_sleeps", [](const QDateTime& t, qint64 device) {
            // The durations here are in minutes, unlike the seconds of the Oura row: the same
            // eight hours in bed are 480 here and 28800 there. The sleep stages 90, 60, 250 and 20
            // add up to the total of 420, and 420 of 480 gives the efficiency of 87.5.
            return sleep::AppleHealthSleep{
                .id = "apple_health_watch_1", .bedtimeStart = t, .bedtimeEnd = t.addSecs(8 * 3600), .day = "2024-05-01",
                .totalSleepDuration = 420, .remSleepDuration = 90, .deepSleepDuration = 60, .lightSleepDuration = 250,
                .awakeDuration = 30, .unrecognizedSleepDuration = 20, .timeInBed = 480, .sleepEfficiency = 87.5, .latency = 12,
                .remSleepPercentage = 20.0, .deepSleepPercentage = 13.5, .lightSleepPercentage = 55.5,
                .awakePercentage = 11.0, .sourceDeviceId = "watch", .sourceName = "Apple Watch", .recordingMethod = "automatic",
                .hypnogramJson = "{}", .healthDataJson = "{\"source\":\"apple_health\"}", .deviceId = device,
                .heartRateAvg = 55, .heartRateMin = 45, .heartRateMax = 80, .hrvAvg = 40, .hrvMin = 20, .hrvMax = 70,
                .breathingRateAvg = 14.0, .breathingRateMin = 12.5, .breathingRateMax = 16.5};
          }),
      roundTripCase<sleep::IntervalsSleepEntity, sleep::IntervalsSleepsCompanion>(
          "intervals_sleeps", [](const QDateTime& t, qint64) {
            // The sync time is given explicitly, an hour after the date, so this row does not rely
            // on the value the insert fills in when none is given.
            return sleep::IntervalsSleepEntity{.id = "2024-05-01", .date = t, .sleepSecs = 27000, .sleepScore = 85.5,
                                               .sleepQuality = 2, .avgSleepingHR = 51.5, .readiness = 70.0,
                                               .syncedAt = t.addSecs(3600)};
          }),
      roundTripCase<activity::OuraActivity, activity::OuraActivitySummaryCompanion>(
          "oura_activity_summary", [](const QDateTime& t, qint64 device) {
            // The day is a date-time in this table, where the Oura sleep row has it as text. It
            // lies an hour before the sample time stamp, so the two columns cannot be exchanged
            // unnoticed: they come back as 06:30 and 07:30 UTC, shown in local time.
            return activity::OuraActivity{
                .id = "a1", .sedentaryMetMinutes = 10, .restingTime = 20000, .nonWearTime = 300, .metersToTarget = -200,
                .mediumActivityTime = 1800, .mediumActivityMetMinutes = 120, .highActivityMetMinutes = 60,
                .highActivityTime = 600, .lowActivityTime = 9000, .lowActivityMetMinutes = 200, .inactivityAlerts = 1,
                .equivalentWalkingDistanceMeters = 9000, .targetMeters = 8000, .averageMetMinutes = 1.5, .score = 84,
                .steps = 11000, .activeCalories = 500, .targetCalories = 450, .totalCalories = 2600, .sedentaryTime = 30000,
                .contributionMeetDailyTargets = 90, .contributionMoveEveryHour = 95, .contributionRecoveryTime = 100,
                .contributionStayActive = 80, .contributionTrainingFrequency = 70, .contributionTrainingVolume = 60,
                .averageHeartRate = 70, .maxHeartRate = 150, .minHeartRate = 45, .class5min = "1112223",
                .metSamples = "1.0,1.5", .metSampleInterval = 60.0, .metSampleTimeStamp = t, .day = t.addSecs(-3600),
                .deviceId = device};
          }),
      roundTripCase<activity::IntervalsActivityMetricsEntity, activity::IntervalsActivityMetricsCompanion>(
          "intervals_activity_metrics", [](const QDateTime& t, qint64) {
            return activity::IntervalsActivityMetricsEntity{.id = "2024-05-01", .date = t, .steps = 8123,
                                                            .syncedAt = t.addSecs(60)};
          }),
      roundTripCase<activity::GarminDailyActivity, activity::GarminDailyActivityEntitiesCompanion>(
          "garmin_daily_activity_entities", [](const QDateTime& t, qint64 device) {
            // The start time is a plain integer of epoch seconds, not a date-time, so it is the
            // same in the written and the expected row. 1714521600 is 2024-05-01 00:00:00 UTC,
            // seven and a half hours before the instant the day column gets.
            return activity::GarminDailyActivity{
                .summaryId = "d1", .day = t, .activityType = "WALKING", .activeKilocalories = 600, .bmrKilocalories = 1700,
                .steps = 12000, .stepsGoal = 10000, .distanceInMeters = 9100.5, .durationInSeconds = 86400,
                .activeTimeInSeconds = 7200, .startTimeInSeconds = 1714521600, .startTimeOffsetInSeconds = 10800,
                .floorsClimbed = 12, .floorsClimbedGoal = 10, .minHeartRateInBeatsPerMinute = 45,
                .maxHeartRateInBeatsPerMinute = 160, .averageHeartRateInBeatsPerMinute = 70,
                .restingHeartRateInBeatsPerMinute = 48, .timeOffsetHeartRateSamples = "{}",
                .intensityDurationGoalInSeconds = 9000, .averageStressLevel = 30, .maxStressLevel = 90,
                .moderateIntensityDurationInSeconds = 1200, .vigorousIntensityDurationInSeconds = 600,
                .stressDurationInSeconds = 3000, .restStressDurationInSeconds = 20000, .activityStressDurationInSeconds = 4000,
                .lowStressDurationInSeconds = 2000, .mediumStressDurationInSeconds = 800, .stressQualifier = "balanced",
                .deviceId = device};
          }),
      roundTripCase<activity::PolarActivity, activity::PolarActivitySummaryCompanion>(
          "polar_activity_summary", [](const QDateTime& t, qint64 device) {
            // The id is given here and must be stored as it is, although this table can also
            // number its rows itself. The duration stays the ISO 8601 text it arrived as,
            // "PT2H10M5S" for 2 hours, 10 minutes and 5 seconds, and is not turned into a number.
            return activity::PolarActivity{.id = 987654321, .date = t, .created = t.addSecs(100), .calories = 2500,
                                           .activeCalories = 700, .duration = "PT2H10M5S", .activeSteps = 13000,
                                           .inactivityAlertCount = 1, .sedentaryTimeSeconds = 30000, .nonWearTimeSeconds = 600,
                                           .lightActivityTimeSeconds = 9000, .moderateActivityTimeSeconds = 2000,
                                           .highActivityTimeSeconds = 500, .averageMetMinutes = 2,
                                           .equivalentWalkingDistanceMeters = 10000, .averageHeartRate = 68,
                                           .maxHeartRate = 150, .minHeartRate = 44, .stepSamples = "", .zoneSamples = "",
                                           .deviceId = device};
          }),
      roundTripCase<activity::AppleHealthActivity, activity::AppleHealthActivitiesCompanion>(
          "apple_health_activities", [](const QDateTime& t, qint64 device) {
            // The day is stored twice in different forms, as the text "2024-05-01" and as a
            // date-time. Only the second loses its milliseconds.
            return activity::AppleHealthActivity{.id = "com_apple_health_2024-05-01", .day = "2024-05-01", .date = t,
                                                 .steps = 9000, .activeEnergyBurned = 450.5, .basalEnergyBurned = 1700.25,
                                                 .distanceWalkingRunning = 7000.5, .flightsClimbed = 8, .exerciseTime = 35,
                                                 .sourceDevices = "[\"watch\"]", .sourceName = "Apple Watch",
                                                 .deviceId = device};
          }),
      roundTripCase<stress::GarminStressEntity, stress::GarminStressEntitiesCompanion>(
          "garmin_stress_entities", [](const QDateTime& t, qint64 device) {
            // Both sample maps are stored as text without being parsed: one is a JSON object, the
            // other the word "null", which must not turn into a missing value.
            return stress::GarminStressEntity{.id = "s1", .date = t, .startTime = t.addSecs(60),
                                              .startTimeOffsetInSeconds = 10800,
                                              .timeOffsetStressLevelValues = "{\"0\":20,\"180\":25}",
                                              .timeOffsetBodyBatteryValues = "null", .deviceId = device};
          }),
      roundTripCase<stress::PolarCardioLoadEntity, stress::PolarCardioLoadEntitiesCompanion>(
          "polar_cardio_load_entities", [](const QDateTime& t, qint64 device) {
            // The five levels rise from 10 to 50 in steps of 10, so a mix-up among them shows. A
            // ratio such as 1.04 has no exact binary form, but SQLite keeps a REAL as the same
            // 8-byte double, so comparing for plain equality is sound.
            return stress::PolarCardioLoadEntity{.id = "2024-05-01T00:00:00.000_polar", .date = t,
                                                 .cardioLoadStatus = "MAINTAINING", .cardioLoad = 55.5, .strain = 60.25,
                                                 .tolerance = 58.0, .cardioLoadRatio = 1.04, .veryLowLevel = 10.0,
                                                 .lowLevel = 20.0, .mediumLevel = 30.0, .highLevel = 40.0,
                                                 .veryHighLevel = 50.0, .deviceId = device};
          }),
      roundTripCase<stress::OuraStressEntity, stress::OuraStressEntitiesCompanion>(
          "oura_stress_entities", [](const QDateTime& t, qint64 device) {
            return stress::OuraStressEntity{.id = "st1", .date = t, .stressHigh = 3600.0, .recoveryHigh = 1800.0,
                                            .daySummary = "restored", .contributorSleepRecovery = 70.5,
                                            .contributorDaytimeRecovery = 60.25, .stress = 50.0, .level = "solid",
                                            .deviceId = device};
          }),
      roundTripCase<stress::IntervalsStressEntity, stress::IntervalsStressesCompanion>(
          "intervals_stresses", [](const QDateTime& t, qint64) {
            // The mood is the text "2" while stress, fatigue and soreness beside it are integers,
            // so the mood column has to hand back text even when the text looks like a number.
            return stress::IntervalsStressEntity{.id = "2024-05-01", .date = t, .stress = 2, .fatigue = 3, .soreness = 1,
                                                 .mood = "2", .syncedAt = t.addSecs(30)};
          }),
      roundTripCase<sensing::PolarSensingEntity, sensing::PolarSensingEntitiesCompanion>(
          "polar_sensing_entities", [](const QDateTime& t, qint64) {
            // The four date-times lie one second apart, from 07:30:00 to 07:30:03. Each is cut to
            // its own whole second, so they stay distinct after storing, and an exchange of two of
            // them would show.
            return sensing::PolarSensingEntity{
                .id = "2024-05-01T00:00:00.000_dev_body_temp", .date = t, .sourceDeviceId = "dev",
                .measurementType = "CONTINUOUS", .sensorLocation = "WRIST", .startTime = t.addSecs(1),
                .endTime = t.addSecs(2), .modifiedTime = t.addSecs(3), .temperatureCelsius = 36.55,
                .recordingTimeDeltaMilliseconds = 1500, .sleepTimeSkinTemperatureCelsius = 33.25,
                .deviationFromBaselineCelsius = -0.5, .testStatus = "OK", .bloodOxygenPercent = 97, .spo2Class = "NORMAL",
                .spo2ValueDeviationFromBaseline = "USUAL", .spo2QualityAveragePercent = 90, .averageHeartRateBpm = 55,
                .heartRateVariabilityMs = 60, .spo2HrvDeviationFromBaseline = "ABOVE", .altitudeMeters = 120};
          }),
      roundTripCase<sensing::OuraSensingEntity, sensing::OuraSensingEntitiesCompanion>(
          "oura_sensing_entities", [](const QDateTime& t, qint64) {
            // This row has no id and no device. Its timestamp serves as the key, and the date lies
            // an hour earlier so that the two can be told apart.
            return sensing::OuraSensingEntity{.date = t.addSecs(-3600), .timestamp = t, .cardiovascularAge = 35.0,
                                              .vo2Max = 48.5, .spo2Percentage = 97.25, .breathingDisturbanceIndex = 3.0};
          }),
      roundTripCase<sensing::AppleHealthVital, sensing::AppleHealthVitalsCompanion>(
          "apple_health_vitals", [](const QDateTime& t, qint64 device) {
            return sensing::AppleHealthVital{.id = "com_apple_health_UUID-1", .timestamp = t, .dataType = "heart_rate",
                                             .value = 61.5, .unit = "BEATS_PER_MINUTE", .sourceDeviceId = "watch",
                                             .sourceName = "Apple Watch", .recordingMethod = "automatic", .deviceId = device};
          }),
      roundTripCase<sensing::IntervalsSensingEntity, sensing::IntervalsSensingEntitiesCompanion>(
          "intervals_sensing_entities", [](const QDateTime& t, qint64) {
            // All the optional figures are set here. How few columns remain when they are left out
            // is checked by the last test of the file.
            return sensing::IntervalsSensingEntity{.id = "2024-05-01", .date = t, .hrv = 62.5, .rhr = 48.0, .vo2max = 51.0,
                                                   .hrvSdnn = 70.25, .spO2 = 97.0, .syncedAt = t.addSecs(5)};
          }),
  };
}

// The parameter says which file the database stands on: false for a fresh one, true for one
// upgraded from the oldest accepted version. The upgraded run would catch a reader that goes by
// column position, since added columns stand at the end there.
class ProviderTableRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(ProviderTableRoundTrip, EveryTableKeepsEveryFieldToTheSecondInLocalTime) {
  const auto cases = providerTableCases();
  // A fixed count, so that an entry dropped from the list by accident fails the test instead of
  // quietly narrowing it.
  ASSERT_EQ(cases.size(), 18u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // Each table gets a database of its own, so the check can expect exactly one row, and a
    // failure in one table leaves nothing behind for the next.
    ProviderDatabase f(GetParam());
    // The assertions inside the check only leave that function. After a failed table the loop goes
    // on, and the trace names each table that failed.
    c.check(f);
  }
}

// The generator turns the parameter into a readable suffix, so a failing run is reported as
// UpgradedFile or FreshFile instead of by an index.
INSTANTIATE_TEST_SUITE_P(FreshAndUpgraded, ProviderTableRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "UpgradedFile" : "FreshFile"; });

// Common ground for the single-rule tests, on a fresh file with one device. The reference db is
// bound to the fixture's database, so the fixture has to stay declared before it. The night starts
// at 23:00 local time, which puts its end on the next calendar day.
class ProviderTablesTest : public ::testing::Test {
 protected:
  ProviderDatabase fixture{false};
  db::VadavuvDatabase& db = fixture.db();
  const QDateTime night = localTime(2024, 5, 1, 23, 0);

  // Builds a night with just the columns an insert demands, so that a test can add one optional
  // value and see what becomes of it. The day is taken from the start and not from the end: a
  // night from 23:00 on 1 May to 07:00 on 2 May belongs to "2024-05-01".
  static sleep::OuraSleepsCompanion ouraNight(const QString& id, const QDateTime& start) {
    return sleep::OuraSleepsCompanion::insert(
        {.id = id, .averageBreath = 14.0, .averageHeartRate = 52.0, .awakeTime = 600, .bedtimeEnd = start.addSecs(8 * 3600),
         .bedtimeStart = start, .day = start.date().toString(Qt::ISODate), .deepSleepDuration = 4000, .efficiency = 90,
         .latency = 300, .lightSleepDuration = 12000, .lowBatteryAlert = false, .remSleepDuration = 5000,
         .restlessPeriods = 100, .sleepPhase5Min = "", .timeInBed = 28800, .totalSleepDuration = 21000, .type = "long_sleep"});
  }
};

// A companion's slot has three states: absent, present with a value, and present with null. The
// readiness score and the device are both stored first, then one is left absent and the other set
// to null, so a single second save shows the difference.
TEST_F(ProviderTablesTest, UpsertKeepsAbsentSlotsAndPresentNullClears) {
  auto first = ouraNight("o1", night);
  // An absent slot is not listed as a column at all. That is what lets the update half of an
  // upsert leave the stored value alone.
  EXPECT_EQ(first.toColumns().size(), 18u);  // the required columns only
  first.readinessScore = 80;
  first.deviceId = fixture.deviceId();
  // No row has this id yet, so the first upsert is a plain insert. The list names the columns
  // whose conflict turns it into an update.
  db.upsert(first, {"id"});

  // Same id again: an absent slot keeps the stored value, a present null clears it.
  auto again = ouraNight("o1", night);
  again.totalSleepDuration = 22000;
  again.deviceId = std::nullopt;
  db.upsert(again, {"id"});
  const auto rows = db.from<sleep::OuraSleep>().get();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].totalSleepDuration, 22000);
  EXPECT_EQ(rows[0].readinessScore, 80);
  EXPECT_FALSE(rows[0].deviceId.has_value());
  EXPECT_TRUE(rows[0].toString().endsWith(QLatin1String("deviceId: null)")));

  // Another id on the same day is another row.
  auto nap = ouraNight("o2", night.addSecs(12 * 3600));
  // The nap starts at 11:00 on 2 May, so the helper would give it that day. It is set back to 1
  // May by hand, to get two rows that share a day and differ in id.
  nap.day = night.date().toString(Qt::ISODate);
  db.upsert(nap, {"id"});
  EXPECT_EQ(db.from<sleep::OuraSleep>().where("day", QStringLiteral("2024-05-01")).count(), 2);
}

// Saves the same day twice without ever giving a sync time. The first save must fill it in, and
// the second, which takes the update path, must not renew it.
TEST_F(ProviderTablesTest, SyncedAtIsFilledOnInsertAndKeptByUpsert) {
  // The second taken off allows for times being stored in whole seconds: a save at 10:00:00.900 is
  // kept as 10:00:00, which would otherwise be earlier than the moment noted before it.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  db.upsert(sleep::IntervalsSleepsCompanion::insert({.id = "2024-05-01", .date = night, .sleepSecs = 27000, .readiness = 70.0}),
            {"id"});
  const auto firstSave = db.from<sleep::IntervalsSleepEntity>().get().front();
  EXPECT_GE(firstSave.syncedAt, before);
  EXPECT_EQ(firstSave.syncedAt.timeSpec(), Qt::LocalTime);

  // A stored sync time survives the next save; a present null clears a figure.
  db.execute(QStringLiteral("UPDATE intervals_sleeps SET synced_at = 1000"));
  // The stored sync time is now 1000 seconds after the epoch, a value no current clock would give,
  // so a refilled time could not be mistaken for a kept one. Readiness is given as null here and
  // not left out, which is why it is cleared.
  db.upsert(sleep::IntervalsSleepsCompanion::insert({.id = "2024-05-01", .date = night, .sleepSecs = 26000,
                                                     .readiness = std::nullopt}),
            {"id"});
  const auto secondSave = db.from<sleep::IntervalsSleepEntity>().get().front();
  EXPECT_EQ(secondSave.syncedAt.toSecsSinceEpoch(), 1000);
  EXPECT_EQ(secondSave.sleepSecs, 26000);
  EXPECT_FALSE(secondSave.readiness.has_value());
}

// Writes the same id three times: with a device, by upsert without one, and by replacing without
// one. The device survives the second write and is lost in the third.
TEST_F(ProviderTablesTest, InsertOrReplaceReplacesTheWholeRowWhereUpsertKeeps) {
  // Leaves the device slot absent each time, so the way of writing alone decides what happens to
  // the stored device.
  const auto vital = [&](double value) {
    return sensing::AppleHealthVitalsCompanion::insert({.id = "src_uuid", .timestamp = night, .dataType = "heart_rate",
                                                        .value = value, .unit = "count/min", .sourceDeviceId = "watch",
                                                        .sourceName = "Apple Watch", .recordingMethod = "automatic"});
  };
  db.insert(vital(60.0).copyWith({.deviceId = fixture.deviceId()}), db::InsertMode::orReplace);
  db.upsert(vital(61.0), {"id"});
  EXPECT_EQ(db.from<sensing::AppleHealthVital>().get().front().deviceId, fixture.deviceId());
  // SQLite's OR REPLACE deletes the conflicting row and inserts the new one. Nothing of the old
  // row is carried over, so a column that is not given falls back to null here.
  db.insert(vital(62.0), db::InsertMode::orReplace);
  const auto rows = db.from<sensing::AppleHealthVital>().get();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value, 62.0);
  EXPECT_FALSE(rows[0].deviceId.has_value());
}

// The argument of copyWith is itself a set of slots: an absent one means keep, and a null one
// means set to null. Both are tried on the same chain of copies.
TEST_F(ProviderTablesTest, CopyWithReplacesOnlyTheGivenSlots) {
  const auto day = activity::AppleHealthActivitiesCompanion::insert(
      {.id = "src_2024-05-01", .day = "2024-05-01", .date = night, .steps = 900, .sourceDevices = "[]"});
  const auto withDevice = day.copyWith({.deviceId = fixture.deviceId()});
  EXPECT_EQ(withDevice.deviceId, db::Value<qint64>(fixture.deviceId()));
  EXPECT_EQ(withDevice.steps, db::Value<qint64>(900));
  // copyWith returns a new companion and leaves the one it was called on as it was, so the
  // original still has no device.
  EXPECT_FALSE(day.deviceId.isPresent());
  const auto cleared = withDevice.copyWith({.steps = std::nullopt});
  EXPECT_TRUE(cleared.steps.isNull());
  EXPECT_EQ(cleared.deviceId, withDevice.deviceId);

  auto sleepRecord = sleep::AppleHealthSleepsCompanion::insert(
      {.id = "apple_health_w_1_2", .bedtimeStart = night, .bedtimeEnd = night.addSecs(3600), .day = "2024-05-02",
       .totalSleepDuration = 50, .timeInBed = 60, .sourceDeviceId = "w", .sourceName = "Watch", .recordingMethod = "automatic"});
  // The result has to be assigned back, since the call does not change the record itself. The two
  // figures are added after the required columns were set, and the read below shows that both
  // reach the database.
  sleepRecord = sleepRecord.copyWith({.heartRateAvg = 55, .breathingRateAvg = 14.5});
  db.insert(sleepRecord);
  const auto stored = db.from<sleep::AppleHealthSleep>().get().front();
  EXPECT_EQ(stored.heartRateAvg, 55);
  EXPECT_EQ(stored.breathingRateAvg, 14.5);
  // Never set in either step, so it comes back without a value instead of as zero.
  EXPECT_FALSE(stored.remSleepDuration.has_value());
}

// Checks the reports a write is refused with. They name the fields as the code spells them, not as
// the columns are called, and they tell a value that was never given from a null that was.
TEST_F(ProviderTablesTest, IntegrityReportsNameTheFields) {
  // Every required Polar column but the sleep charge.
  sleep::PolarSleepsCompanion polar;
  polar.date = QStringLiteral("2024-05-01");
  polar.startTime = night;
  polar.endTime = night.addSecs(3600);
  polar.deviceId = QString();
  polar.continuity = 2.0;
  polar.continuityClass = 2;
  // Zero is a value, so these slots count as present and are not reported. The explicit qint64
  // gives the whole chain of assignments one type.
  polar.lightSleep = polar.deepSleep = polar.remSleep = polar.unrecognizedSleep = qint64(0);
  polar.sleepScore = 70;
  polar.totalInterruptionDuration = polar.shortInterruptionDuration = polar.longInterruptionDuration = qint64(0);
  polar.sleepGoal = 28800;
  // A null is given for the hypnogram and the report below does not mention it, so this column
  // accepts null, unlike the sync time further down.
  polar.hypnogram = std::nullopt;
  try {
    db.insert(polar);
    FAIL() << "a night without a sleep charge was stored";
  } catch (const db::InvalidDataException& e) {
    // The expected text is put together from the companion's own text form, so it stays right when
    // that form gains a column. One bulleted line follows for each field at fault, here a single
    // one.
    EXPECT_EQ(e.message(), QStringLiteral("Sorry, ") + polar.toString() +
                                               QStringLiteral(" cannot be used for that because: \n"
                                                              "\u2022 sleepCharde: This value was required, but isn't present\n"));
  }
  EXPECT_TRUE(db.from<sleep::PolarSleep>().get().empty());
  // The same companion is completed and saved again, which shows that the refused attempt failed
  // for this one field alone and left nothing behind that gets in the way.
  polar.sleepCharde = 3;
  db.insert(polar);
  // Read with plain SQL to pin the column's real name, sleep_charde, without going through the
  // mapper.
  EXPECT_EQ(std::get<qint64>(db.select(QStringLiteral("SELECT sleep_charde FROM polar_sleeps")).front().values().front()), 3);

  // A default does not admit a present null.
  auto metrics = activity::IntervalsActivityMetricsCompanion::insert({.id = "2024-05-01", .date = night, .steps = 100});
  // The sync time may be left absent because the insert fills it in. A null that is given asks for
  // null itself, so it is reported with different words from a value that is missing.
  metrics.syncedAt = std::nullopt;
  EXPECT_EQ(validateIntegrity(metrics.table(), metrics.toColumns(), true),
            QStringList{QStringLiteral("syncedAt: This column is not nullable and doesn't have a default value. Null "
                                       "fields thus can't be inserted.")});
  // The sync time is absent here as well, and the list still holds only the date: a column with a
  // default is not reported when it is left out.
  activity::IntervalsActivityMetricsCompanion noDate;
  noDate.id = QStringLiteral("2024-05-02");
  EXPECT_EQ(validateIntegrity(noDate.table(), noDate.toColumns(), true),
            QStringList{QStringLiteral("date: This value was required, but isn't present")});

  // Plain records report every required field left absent, in column order.
  const QStringList missing = validateIntegrity(activity::PolarActivity::table(), activity::PolarActivitySummaryCompanion{}.toColumns(), true);
  // The eight are the fields the helper in the next test has to pass to insert. The id is not
  // among them, because the database can number the row itself. The first and last names pin the
  // order from date to zoneSamples.
  EXPECT_EQ(missing.size(), 8);
  EXPECT_TRUE(missing.front().startsWith(QLatin1String("date: ")));
  EXPECT_TRUE(missing.back().startsWith(QLatin1String("zoneSamples: ")));
}

// The id of this table is an integer key that SQLite takes as the row's own number. An insert may
// leave it out and gets the assigned number back.
TEST_F(ProviderTablesTest, PolarActivityKeyIsTheRowId) {
  const auto day = [&](const QString& samples) {
    return activity::PolarActivitySummaryCompanion::insert({.date = night, .created = night, .calories = 2000,
                                                            .activeCalories = 400, .duration = "", .activeSteps = 9000,
                                                            .stepSamples = samples, .zoneSamples = ""});
  };
  const qint64 first = db.insert(day(""));
  const qint64 second = db.insert(day(""));
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(db.from<activity::PolarActivity>().orderBy("id").get().back().id, second);
  EXPECT_TRUE(day("").toString().endsWith(QLatin1String("deviceId: Value.absent())")));
  // With the id standing for the row number, the text form has no separate rowid entry. The
  // companions of tables keyed by text do end with one, as the text form tests show.
  EXPECT_FALSE(day("").toString().contains(QLatin1String("rowid")));

  // Heart-rate averages as a partial update leave every other column.
  activity::PolarActivitySummaryCompanion averages;
  // Only slots that are present become part of the UPDATE. The averages are written, the null
  // minimum is stored as null, and the steps, absent here, stay at 9000. Unlike an insert, a
  // partial update does not demand the required columns.
  averages.averageHeartRate = 60;
  averages.maxHeartRate = 140;
  averages.minHeartRate = std::nullopt;
  db.update(averages, db::Where().eq("id", first));
  const auto updated = db.from<activity::PolarActivity>().where("id", first).get().front();
  EXPECT_EQ(updated.averageHeartRate, 60);
  EXPECT_EQ(updated.activeSteps, 9000);
}

// Since the timestamp is the key, a row without one needs a stand-by value that is the same on
// every save. The row's own date serves for that, which makes saving a day again hit the row
// already there.
TEST_F(ProviderTablesTest, OuraSensingRowsWithoutTimestampAreKeyedAtTheirDay) {
  const QDateTime day = localTime(2024, 5, 1);
  db.upsert(sensing::OuraSensingEntitiesCompanion::insert({.date = day, .vo2Max = 48.0}), {"timestamp"});
  // A timestamp given as null is treated like an absent one and also becomes the day. Were the
  // null to reach an integer key, SQLite would assign a number of its own, and each save would add
  // a row.
  db.upsert(sensing::OuraSensingEntitiesCompanion::insert({.date = day.addDays(1), .timestamp = std::nullopt}), {"timestamp"});
  // Saved again, the day's row is overwritten rather than numbered anew.
  db.upsert(sensing::OuraSensingEntitiesCompanion::insert({.date = day, .vo2Max = 49.0}), {"timestamp"});
  const auto rows = db.from<sensing::OuraSensingEntity>().orderBy("date").get();
  // Three saves for two days leave two rows, and the earlier day carries the later figure, 49.0.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].timestamp, day);
  EXPECT_EQ(rows[0].vo2Max, 49.0);
  EXPECT_EQ(rows[1].timestamp, day.addDays(1));

  // A record that carries its own time keeps it.
  const QDateTime measured = localTime(2024, 5, 3, 6, 15);
  // The date is midnight on 3 May and the timestamp 06:15 of the same day, so a key wrongly taken
  // from the date would show. As the latest date, the row is the last in the order.
  db.insert(sensing::OuraSensingEntitiesCompanion::insert({.date = localTime(2024, 5, 3), .timestamp = measured}));
  EXPECT_EQ(db.from<sensing::OuraSensingEntity>().orderBy("date").get().back().timestamp, measured);
}

// Covers both directions of the reference: a row cannot point to a device that does not exist, and
// a device cannot be removed while a row points to it.
TEST_F(ProviderTablesTest, DeviceReferencesAreEnforced) {
  auto stray = ouraNight("o1", night);
  // A single device has been inserted, so an id 100 higher belongs to no row.
  stray.deviceId = fixture.deviceId() + 100;
  EXPECT_THROW(db.insert(stray), db::DatabaseException);
  EXPECT_TRUE(db.from<sleep::OuraSleep>().get().empty());

  auto owned = ouraNight("o1", night);
  owned.deviceId = fixture.deviceId();
  db.insert(owned);
  // The removal is refused instead of deleting the night or clearing its device, so the rows that
  // refer to a device have to be dealt with before it is removed.
  EXPECT_THROW(db.remove(devices::DeviceEntity::table(), db::Where().eq("id", fixture.deviceId())), db::DatabaseException);
}

// The JSON keys are declared field by field and follow neither the column names nor one style.
// They are pinned because text written under one key could not be read back under another.
TEST(ProviderTableFormsTest, JsonKeysAreTheDeclaredOnes) {
  sleep::OuraSleep oura{.id = "o1", .bedtimeEnd = providerInstant().addSecs(60), .bedtimeStart = providerInstant(),
                        .lowBatteryAlert = true, .sleepPhase5Min = "44", .type = "long_sleep"};
  oura.minHeartRate = 44.0;
  const Json o = oura.toJson();
  // There are 47 fields and 47 keys, although few fields were set: a field without a value is
  // written as null and not left out.
  EXPECT_EQ(o.size(), 47u);
  // The key has an underscore before the 5, which the column-style spelling sleep_phase5_min
  // checked below does not have, while minHeartRate keeps the field's own form.
  EXPECT_EQ(o.at("sleep_phase_5_min"), "44");
  EXPECT_EQ(o.at("minHeartRate"), 44.0);
  EXPECT_TRUE(o.at("deviceId").is_null());
  // The average breath was never set and still has to be written as a floating-point number, so
  // that a reader sees the same number type for a whole value as for a fraction.
  EXPECT_TRUE(o.at("average_breath").is_number_float());
  // JSON carries times as milliseconds since the epoch, unlike the database, which keeps whole
  // seconds.
  EXPECT_EQ(o.at("bedtime_start"), providerInstant().toMSecsSinceEpoch());
  EXPECT_TRUE(o.at("low_battery_alert").is_boolean());
  EXPECT_FALSE(o.contains("sleep_phase5_min"));
  EXPECT_FALSE(o.contains("min_heart_rate"));

  sleep::PolarSleep polar{.date = "2024-05-01", .startTime = providerInstant(), .unrecognizedSleep = 0, .sleepCharde = 4};
  polar.continuityClass = 2;
  const Json p = polar.toJson();
  EXPECT_EQ(p.size(), 37u);
  // The object keeps its keys in the order they were added, from date to ans_charge_status. If
  // they were sorted by name, neither of these would stand where it is expected.
  EXPECT_EQ(p.begin().key(), "date");
  // The field and its column are spelled sleepCharde and sleep_charde, but the JSON key is
  // sleep_charge. The three must not be brought into line without regard to data already stored
  // under them.
  EXPECT_EQ(p.at("sleep_charge"), 4);
  EXPECT_EQ(p.at("continuityClass"), 2);
  EXPECT_EQ(p.at("sleep_start_time"), providerInstant().toMSecsSinceEpoch());
  EXPECT_TRUE(p.contains("unrecognized_sleep_stage"));
  EXPECT_TRUE(p.contains("heart_rate_variability_avg"));
  EXPECT_FALSE(p.contains("sleepCharde"));
  EXPECT_EQ((--p.end()).key(), "ans_charge_status");

  // The other tables keep the field names.
  const Json m = activity::IntervalsActivityMetricsEntity{.id = "2024-01-05", .date = providerInstant(),
                                                         .syncedAt = providerInstant().addSecs(1)}
                     .toJson();
  // The whole text is compared, which pins order, names and number form together: 07:30:00 UTC on
  // 1 May 2024 is 1714548600000, and the sync time one second later ends in 601000.
  EXPECT_EQ(m.dump(), R"({"id":"2024-01-05","date":1714548600000,"steps":null,"syncedAt":1714548601000})");
  EXPECT_TRUE(sleep::IntervalsSleepEntity{}.toJson().contains("avgSleepingHR"));
}

// Pins the text forms of rows and companions. The message of a refused write quotes the
// companion's form, so a change here also changes what that message says.
TEST(ProviderTableFormsTest, TextFormsFollowTheColumns) {
  const activity::IntervalsActivityMetricsEntity metrics{
      .id = "2024-01-05", .date = localTime(2024, 1, 5), .steps = 8123, .syncedAt = QDateTime(QDate(2024, 1, 6), QTime(7, 12, 40))};
  // Times are written in local time with three decimals even when these are zero. The test builds
  // its times locally, so the expected text holds in whatever time zone it runs.
  EXPECT_EQ(metrics.toString(), QStringLiteral("IntervalsActivityMetricsEntity(id: 2024-01-05, date: 2024-01-05 00:00:00.000, "
                                               "steps: 8123, syncedAt: 2024-01-06 07:12:40.000)"));
  const auto record = activity::IntervalsActivityMetricsCompanion::insert({.id = "2024-01-05", .date = localTime(2024, 1, 5)});
  // A companion shows the state of each slot and not just its value: the id and the date appear as
  // Value(...), the steps and the sync time as Value.absent(). The sync time is filled in by the
  // write, so it is still absent at this point.
  EXPECT_EQ(record.toString(), QStringLiteral("IntervalsActivityMetricsCompanion(id: Value(2024-01-05), date: "
                                              "Value(2024-01-05 00:00:00.000), steps: Value.absent(), syncedAt: "
                                              "Value.absent(), rowid: Value.absent())"));
  EXPECT_TRUE(sleep::PolarSleep{}.toString().startsWith(QLatin1String("PolarSleep(date: , startTime: ")));
  EXPECT_TRUE(sleep::PolarSleep{}.toString().endsWith(QLatin1String("ansChargeStatus: null)")));
  EXPECT_TRUE(sleep::PolarSleepsCompanion{}.toString().startsWith(QLatin1String("PolarSleepsCompanion(date: Value.absent(), ")));
  EXPECT_TRUE(stress::PolarCardioLoadEntitiesCompanion{}.toString().endsWith(QLatin1String("rowid: Value.absent())")));
  // With nothing present there is nothing to write, so the column list is empty even though the
  // text form still names each slot.
  EXPECT_TRUE(stress::PolarCardioLoadEntitiesCompanion{}.toColumns().empty());
  EXPECT_TRUE(sleep::GarminSleep{}.toString().contains(QLatin1String("hrvAverage: null, hrvMin")));
  // A row leaves its null fields out when it is turned into columns, where its JSON would show
  // them as null. The three that remain are the fields that cannot be null.
  EXPECT_EQ(sensing::IntervalsSensingEntity{}.toColumns().size(), 3u);  // id, date, synced_at
}

}  // namespace
}  // namespace vadavuv::testing
