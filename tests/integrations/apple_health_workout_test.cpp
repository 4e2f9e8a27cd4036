// Apple Health workouts: the HealthKit bridge's replies read into records, the series put on a
// one-second grid, the conversion to a training session, and the workout step end to end over an
// exchange folder with the real training save (a second run leaves stored sessions alone).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include "data/health/health_data_point.h"
#include "features/devices/device_service.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
#include "integrations/apple_health/health_exchange_folder.h"
#include "integrations/apple_health/health_kit_native_client.h"
#include "integrations/apple_health/usecases/sync_apple_health_workout_usecase.h"
#include "integrations/apple_health/workout/apple_health_workout.h"
#include "integrations/apple_health/workout/workout_resampling.h"
#include "support/training_storage_fixture.h"
#include "utils/json_reader.h"

namespace vadavuv::integrations {
namespace {

// Replies by method from a JSON object; "throw" as a reply makes the call fail.
class AhwReplies : public HealthKitBridge {
 public:
  // The reply object is held for the bridge's lifetime, so a repeated call for one method gets the
  // same answer each time.
  explicit AhwReplies(Json replies) : replies_(std::move(replies)) {}
  // The second argument is ignored, so replies depend on the method alone. A method absent from
  // the object gives a null Json, which is how a bridge with nothing to say is played here.
  Json call(const QString& method, const QString&) override {
    const auto it = replies_.find(method.toStdString());
    if (it == replies_.end()) return nullptr;
    if (*it == "throw") throw HealthKitBridgeError("not implemented");
    return *it;
  }

 private:
  Json replies_;
};

// A local wall-clock time on a whole second, in milliseconds. The expected grid keys below are
// this value plus whole thousands.
const qint64 kAhwT0 = QDateTime(QDate(2024, 6, 2), QTime(7, 0)).toMSecsSinceEpoch();

TEST(HealthKitNativeClientTest, RepliesAreReadLeniently) {
  // Each method gets a different kind of damage: a missing timestamp, a whole number for a real,
  // text for a list, text for a number, a null, an exception. Methods not listed answer with null.
  AhwReplies bridge(Json::parse(R"({
    "getWorkoutHeartRate":[{"timestamp":"2024-06-02T07:00:00","bpm":72.5},{"timestamp":"2024-06-02T07:00:01","bpm":72.4},
                           {"bpm":80},{"timestamp":"2024-06-02T04:00:02Z","bpm":90}],
    "getRunningSpeed":[{"timestamp":"2024-06-02T07:00:00","speedMetersPerSecond":3}],
    "getRunningStrideLength":"not a list",
    "getCyclingPower":[{"timestamp":"2024-06-02T07:00:00","powerWatts":200,"cadenceRpm":"fast"}, 5],
    "getWorkoutRoute":[{"timestamp":"2024-06-02T07:00:00","latitude":60,"longitude":24},
                       {"timestamp":"2024-06-02T07:00:01","latitude":60,"longitude":24,"altitude":null},
                       {"timestamp":"2024-06-02T07:00:02","latitude":60,"longitude":24,"altitude":"high"}],
    "getVO2Max":"throw",
    "getWorkoutDeviceInfo":{"productType":"Watch6,1","deviceName":7}
  })"));
  HealthKitNativeClient client(&bridge);
  const auto hr = client.fetchWorkoutHeartRate(QStringLiteral("U"));
  ASSERT_EQ(hr.size(), 3u) << "the element without a timestamp is skipped, the rest kept";
  // Beats are rounded to the nearest whole number, not cut off: 72.5 gives 73 and 72.4 gives 72.
  EXPECT_EQ(hr[0].bpm, 73);
  EXPECT_EQ(hr[1].bpm, 72);
  // A timestamp without a zone is taken as local time and one ending in Z is converted to it. The
  // check therefore needs the tests to run in a zone that is three hours ahead of UTC in June.
  EXPECT_EQ(hr[2].timestamp, QDateTime(QDate(2024, 6, 2), QTime(7, 0, 2))) << "UTC 04:00 is 07:00 in Helsinki";
  ASSERT_EQ(client.fetchRunningSpeed(QStringLiteral("U")).size(), 1u) << "a whole number where a real is expected";
  EXPECT_DOUBLE_EQ(client.fetchRunningSpeed(QStringLiteral("U"))[0].speedMetersPerSecond, 3.0);
  EXPECT_TRUE(client.fetchRunningStrideLength(QStringLiteral("U")).empty());
  const auto power = client.fetchCyclingPower(QStringLiteral("U"));
  ASSERT_EQ(power.size(), 1u);
  // Text for the optional cadence costs only the cadence; the power sample stays. The bare 5
  // beside it is no object and is dropped, which leaves one of the two elements.
  EXPECT_FALSE(power[0].cadenceRpm);
  const auto route = client.fetchRouteForWorkout(QStringLiteral("U"));
  // Two of the three points remain. An absent or null altitude leaves a point without one, unlike
  // the text altitude, which costs the whole point.
  ASSERT_EQ(route.size(), 2u);
  EXPECT_FALSE(route[1].altitude);
  // The bridge's exception ends inside the client and comes out as an empty list, so a caller
  // can't tell it from a workout without values.
  EXPECT_TRUE(client.fetchVO2Max(QStringLiteral("U")).empty());
  EXPECT_TRUE(client.fetchCyclingCadence(QStringLiteral("U")).empty()) << "no reply";
  EXPECT_FALSE(client.fetchWorkoutDeviceInfo(QStringLiteral("U"))) << "a device name that is no text";
  // A client without a bridge is allowed and must answer as if there were no data, not dereference
  // the null pointer.
  HealthKitNativeClient none(nullptr);
  EXPECT_TRUE(none.fetchWorkoutHeartRate(QStringLiteral("U")).empty());
}

TEST(WorkoutResamplingTest, GridsOfWholeSeconds) {
  // Seconds after the base time as epoch milliseconds; at(1.8) is the base plus 1800.
  auto at = [](double seconds) { return kAhwT0 + static_cast<qint64>(seconds * 1000); };
  const WorkoutSeries<double> rising{{at(0), 100}, {at(4), 140}};
  // Linear between samples: 40 over 4 seconds adds 10 for each second, and both end samples keep
  // their values.
  EXPECT_EQ(resampleTimeSeries(rising),
            (WorkoutSeries<double>{{at(0), 100}, {at(1), 110}, {at(2), 120}, {at(3), 130}, {at(4), 140}}));
  // The step variant holds the last sample until the next one is reached, so 100 stays through
  // second 3 and jumps to 140 at second 4.
  EXPECT_EQ(resampleTimeSeriesStep(rising),
            (WorkoutSeries<double>{{at(0), 100}, {at(1), 100}, {at(2), 100}, {at(3), 100}, {at(4), 140}}));
  // Whole-number series are interpolated and then rounded to nearest: 60.33 becomes 60 and 60.67
  // becomes 61.
  EXPECT_EQ(resampleTimeSeries(WorkoutSeries<qint64>{{at(0), 60}, {at(3), 61}}),
            (WorkoutSeries<qint64>{{at(0), 60}, {at(1), 60}, {at(2), 61}, {at(3), 61}}));
  const WorkoutSeries<double> short_{{at(0), 1.0}, {at(1.8), 2.0}};
  // A series spanning only 1.8 s comes back unchanged, with its sample still off the grid at 1.8
  // s. The 2.5 s series that follows is already resampled.
  EXPECT_EQ(resampleTimeSeries(short_), short_);
  // The gap counts in whole seconds, so 2.5 s is taken as 2. Second 1 is then halfway, 5 + 2.5 / 2
  // = 6.25, where the exact gap would give 6.0, and the last value lands on second 2.
  EXPECT_EQ(resampleTimeSeries(WorkoutSeries<double>{{at(0), 5.0}, {at(2.5), 7.5}}),
            (WorkoutSeries<double>{{at(0), 5.0}, {at(1), 6.25}, {at(2), 7.5}}));
  const auto close = resampleTimeSeries(WorkoutSeries<double>{{at(0), 1}, {at(3), 4}, {at(3.4), 9}, {at(6), 9}});
  // No grid second lies between the samples at 3 and 3.4 s. Second 4 falls between 3.4 and 6 s,
  // both 9, so the result must come from that pair and not carry on the earlier rise from 1 to 4.
  EXPECT_DOUBLE_EQ(close.at(at(4)), 9) << "past the samples 0.4 s apart";
  EXPECT_TRUE(resampleTimeSeries(WorkoutSeries<double>{}).empty());
}

// A ten-minute run starting at 23:30 local time. The late start matters for the date check: adding
// a zone offset of an hour once too often would move the session to 2 May. No distance or energy
// totals are set.
AppleHealthWorkoutData ahwWorkout() {
  AppleHealthWorkoutData w;
  w.id = QStringLiteral("com_example_app_U");
  w.uuid = QStringLiteral("U");
  w.startTime = QDateTime(QDate(2024, 5, 1), QTime(23, 30));
  w.endTime = w.startTime.addSecs(600);
  w.durationSeconds = 600;
  w.type = QStringLiteral("RUNNING");
  w.sourceName = QStringLiteral("Anna's iPhone");
  w.sourceDeviceId = QStringLiteral("P1");
  w.recordingMethod = QStringLiteral("active");
  return w;
}

TEST(AppleHealthWorkoutConversionTest, SpeedPaceSummariesAndDevice) {
  const qint64 t = ahwWorkout().startTime.toMSecsSinceEpoch();
  AppleHealthWorkoutSamples s;
  // The mean of these two is 140.5, and the session must report 140, so the average is cut to a
  // whole number and not rounded up.
  s.heartRateSamples = {{t, 140}, {t + 1000, 141}};
  // Running and cycling speed are both present on purpose of the precedence check: 3 m/s is 10.8
  // km/h, while 9 m/s would show up as 32.4.
  s.runningSpeedSamples = {{t, 3.0}, {t + 5000, 3.0}};
  s.cyclingSpeedSamples = {{t, 9.0}, {t + 5000, 9.0}};
  // The distance series would give 40 m/s, but a measured speed series is present, so none of it
  // may reach the speed samples.
  s.distanceSamples = {{t, 0.0}, {t + 1000, 40.0}};
  s.positionSamples = {{t + 300, {60.0, 24.0}}};
  auto session = trainingSessionFromAppleHealthWorkoutWithSamples(ahwWorkout(), s, 7);
  const training::Lap& lap = session.sessions.at(0).laps.at(0);
  // Two samples 5 s apart become six on the one-second grid, since both ends are included.
  EXPECT_EQ(lap.speedSamples.size(), 6u);
  EXPECT_DOUBLE_EQ(lap.speedSamples.values().front(), 10.8) << "running speed wins over cycling";
  // Pace is minutes per kilometre, 60 divided by km/h, so 10.8 km/h is about 5.56 minutes.
  EXPECT_NEAR(lap.paceSamples.values().front(), 60.0 / 10.8, 1e-9);
  // The session and its sub-session keep km/h, its lap m/s (as a FIT file's laps): 3 m/s.
  EXPECT_DOUBLE_EQ(session.sessions.at(0).speedMax, 10.8);
  EXPECT_DOUBLE_EQ(session.speedAvg, 10.8);
  EXPECT_DOUBLE_EQ(lap.speedMax, 3.0);
  EXPECT_DOUBLE_EQ(lap.speedAvg, 3.0);
  EXPECT_EQ(session.hrAverage, 140);
  EXPECT_EQ(session.hrMax, 141);
  EXPECT_EQ(lap.positionSamples.size(), 1u);
  // Positions keep their own times (no resampling), moved to the session's wall clock as every series is.
  const qint64 offset = ahwWorkout().startTime.toLocalTime().offsetFromUtc();
  // Series keys are microseconds of local wall-clock time. The start is shifted by the zone offset
  // in seconds times 1000, then the whole sum goes from milliseconds to microseconds; at UTC+3 the
  // shift is 10,800,000 ms.
  EXPECT_EQ(lap.positionSamples.begin()->us, (t + 300 + offset * 1000) * 1000);
  // The session's date is the local day at midnight; the 23:30 start time does not survive in it.
  EXPECT_EQ(session.date.toQDateTime(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  // The total comes from the workout's own summary, which is unset here, and not from the 40 m in
  // the distance series.
  EXPECT_DOUBLE_EQ(session.totalDistance, 0.0);
  EXPECT_EQ(session.caloriesTotal, 0);
  EXPECT_EQ(session.integration, "apple_health");
  EXPECT_EQ(lap.id, "com_example_app_U_lap");
  ASSERT_TRUE(session.device);
  // The serial number is the source's name joined to a second part, which is "unknown" here. The
  // source's device id P1 is not used for it and goes to the session's device entry, checked
  // below.
  EXPECT_EQ(session.device->serialNumber, "Anna's iPhone_unknown");
  EXPECT_EQ(session.device->manufacturer, "Apple");
  EXPECT_EQ(session.device->deviceType, "phone");
  // The device id is the last argument of the conversion, passed through as given.
  EXPECT_EQ(session.device->id, 7);
  EXPECT_EQ(session.sessionDevices->at(0).sourceDeviceSerial, "P1");

  AppleHealthWorkoutSamples fromDistance;
  // With no speed series, speed is derived from distance: 30 m in 10 s is 3 m/s, or 10.8 km/h. Two
  // distance samples make one interval and so a single speed value.
  fromDistance.distanceSamples = {{t, 0.0}, {t + 10'000, 30.0}};
  const auto derived = trainingSessionFromAppleHealthWorkoutWithSamples(ahwWorkout(), fromDistance, 7);
  EXPECT_EQ(derived.sessions[0].laps[0].speedSamples.values(), std::vector<double>{10.8});
  // 40 m/s is 144 km/h, too fast to be kept, so the only interval is dropped and the result is
  // empty instead of clamped.
  EXPECT_TRUE(calculateSpeedSamplesFromDistance({{t, 0.0}, {t + 1000, 40.0}}).empty()) << "40 m/s";
}

TEST(AppleHealthWorkoutConversionTest, WorkoutTypesFold) {
  // Treadmill and pool variants fold into their base sport, while a type such as HIKING passes
  // through under its own name.
  EXPECT_EQ(appleHealthWorkoutType(QStringLiteral("RUNNING_TREADMILL")), "RUNNING");
  EXPECT_EQ(appleHealthWorkoutType(QStringLiteral("SWIMMING_POOL")), "SWIMMING");
  EXPECT_EQ(appleHealthWorkoutType(QStringLiteral("HIKING")), "HIKING");
}

// Runs the workout step against the fixture's database and an exchange folder in its temporary
// directory. A test first writes files and sets the fields at the end of the class, then calls
// runStep, which reads them.
class AppleHealthWorkoutStepTest : public fixtures::TrainingStorageTest {
 protected:
  // The base set-up runs first because dir_ belongs to it. Making the healthkit directory also
  // makes the exchange folder above it, so write can create files in either.
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    folder = dir_.filePath(QStringLiteral("exchange"));
    QDir().mkpath(folder + QStringLiteral("/healthkit"));
  }

  // A workout point as JSON, which the tests parse back so that it takes the same form as a point
  // read from a file. The fractions are deliberate: 321.9 energy and 2000.7 distance show how
  // totals are cut.
  Json workoutPoint(const char* uuid, const QDateTime& start, int seconds) {
    health::HealthDataPoint p;
    p.uuid = QString::fromLatin1(uuid);
    p.type = QStringLiteral("WORKOUT");
    p.value = health::WorkoutHealthValue{QStringLiteral("RUNNING_TREADMILL"), health::WorkoutSummary{321.9, 2000.7}};
    p.dateFrom = start;
    // The end is 800 ms short of the full length, so 1800 s is really 1799.2 s and a rounded-up
    // duration would be noticed.
    p.dateTo = start.addMSecs(seconds * 1000 - 800);
    p.sourceId = QStringLiteral("com.example.app");
    p.sourceDeviceId = QStringLiteral("W1");
    p.sourceName = QStringLiteral("Anna's Apple Watch");
    return healthDataPointToJson(p);
  }

  // Replaces the whole file, and the QFile closes on return, so a step run afterwards sees all the
  // bytes. A failed open marks the test failed but returns only from this helper; the test itself
  // goes on.
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(QDir(folder).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  // Builds the folder, device service and callbacks anew for each call. What one run leaves to the
  // next is therefore in the database and the folder, as it would be between two launches.
  AppleHealthSaveResult runStep(const std::vector<health::HealthDataPoint>& points) {
    HealthExchangeFolder exchange(folder, maxDocumentBytes);
    devices::DeviceService devices(*db_);
    AppleHealthWorkoutServices services;
    services.samplesStoreReady = [this] { return duckReady; };
    auto save = training::saveTrainingSession(*db_, fixtures::TrainingStorageTest::services());
    // The failure is thrown before the real save, so a failing workout leaves no row. The counter
    // goes up only after a save has returned, so it counts completed saves.
    services.save = [this, save](const training::TrainingSession& s) {
      if (s.id == failingId) throw std::runtime_error("disk full");
      training::SaveTrainingSessionOptions options;
      options.requireDuckDbSamples = true;
      save(s, options);
      ++saves;
    };
    // Each stored Apple Health session is reported as complete with its samples; the query does
    // not look for the samples themselves. The ids returned are the ones the step leaves alone.
    services.storedWithSamples = [this] {
      QSet<QString> ids;
      for (const auto& r : db_->select(QStringLiteral("SELECT id FROM training_sessions WHERE integration = 'apple_health'"))) {
        ids.insert(std::get<QString>(r.values().at(0)));
      }
      return ids;
    };
    // Cleared for each run, so a test reads the count of the latest run only. The step gets a
    // pointer to the member, which is still there for the checks after runStep has returned.
    failedSaves = AppleHealthFailedSaves{};
    services.failedSaves = &failedSaves;
    // One exchange object fills two roles: the source of the health points, by reference, and the
    // bridge that answers the workout queries, by pointer.
    return makeAppleHealthWorkoutStep(exchange, &exchange, devices, services)(points);
  }

  AppleHealthFailedSaves failedSaves;
  // Handed to the exchange folder when runStep creates it, so a change takes effect from the next
  // run.
  qint64 maxDocumentBytes = HealthExchangeFolder::kMaxExchangeDocumentBytes;
  QString folder;
  // The session id whose save throws.
  QString failingId;
  bool duckReady = true;
  // Unlike failedSaves, this is not cleared by runStep; a test that compares runs sets it back to
  // 0 itself.
  int saves = 0;
};

TEST_F(AppleHealthWorkoutStepTest, WorkoutsBecomeSessionsWithTheirSeriesAndStayOnASecondRun) {
  const QDateTime start(QDate(2024, 6, 2), QTime(7, 0));
  std::string lines;
  // One sample each 5 s from 0 to 115 s, rising by one: the last is 120 + 115 / 5 = 143, the
  // maximum expected further down.
  for (int s = 0; s < 120; s += 5) {
    health::HealthDataPoint hr;
    hr.uuid = QStringLiteral("hr%1").arg(s);
    hr.type = QStringLiteral("HEART_RATE");
    hr.value = 120.0 + s / 5;
    hr.dateFrom = hr.dateTo = start.addSecs(s);
    // Neither this name nor the device id XYZ equals those of the workout point, "Anna's Apple
    // Watch" and W1. An exact match would find no heart rate at all.
    hr.sourceName = QStringLiteral("Apple Watch (2)");
    hr.sourceDeviceId = QStringLiteral("XYZ");
    lines += healthDataPointToJson(hr).dump() + "\n";
  }
  write(QStringLiteral("health_points.jsonl"), QByteArray::fromStdString(lines));
  // Replies are looked up by the workout's uuid as the file name. U2 gets no such file and is
  // still stored on the second run, so absent replies do not hold a workout back.
  write(QStringLiteral("healthkit/U1.json"),
        R"({"getWorkoutDeviceInfo":{"productType":"Watch6,1","sourceName":"Apple Watch"},
            "getWorkoutRoute":[{"timestamp":"2024-06-02T07:00:10","latitude":60.1,"longitude":24.9,"altitude":-3.2}],
            "getVO2Max":[{"timestamp":"2024-05-01T00:00:00","vo2Max":50},{"timestamp":"2024-06-01T00:00:00","vo2Max":51.5}]})");
  std::vector<health::HealthDataPoint> points{healthDataPointFromJson(workoutPoint("U1", start, 1800)),
                                              healthDataPointFromJson(workoutPoint("U2", start.addSecs(3600), 600))};
  // The session id is the source id with its dots turned into underscores, then an underscore and
  // the uuid.
  failingId = QStringLiteral("com_example_app_U2");
  auto result = runStep(points);
  ASSERT_TRUE(result.isSuccess());
  EXPECT_EQ(result.value(), 1) << "the second workout's save failed; it is skipped, uncounted";
  EXPECT_EQ(failedSaves.count(), 1) << "the failed save is counted for the run's warning";
  // 1799.2 s is cut to 1799.
  EXPECT_EQ(count("SELECT duration_seconds FROM training_sessions WHERE id = 'com_example_app_U1'"), 1799);
  EXPECT_EQ(count("SELECT CAST(total_distance AS INTEGER) FROM training_sessions WHERE id = 'com_example_app_U1'"), 2000);
  // 321.9 is already stored as 321. The distance above is different: the query's own cast turns
  // any 2000.7 into 2000, so that check does not show how it is stored.
  EXPECT_EQ(count("SELECT calories_total FROM training_sessions WHERE id = 'com_example_app_U1'"), 321);
  // Only U1 is stored at this point, its treadmill type folded to RUNNING.
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE UPPER(type) = 'RUNNING'"), 1);
  EXPECT_EQ(count("SELECT hr_max FROM training_sessions WHERE id = 'com_example_app_U1'"), 143)
      << "the plug-in's heart rate of a source with \"watch\" in its name";
  EXPECT_EQ(count("SELECT COUNT(*) FROM devices WHERE product = 'Apple Watch'"), 1);

  // With the failure lifted, U2 can be saved, while U1 is now among the stored ids.
  failingId.clear();
  saves = 0;
  result = runStep(points);
  ASSERT_TRUE(result.isSuccess());
  EXPECT_EQ(result.value(), 1) << "only the workout not stored yet";
  // Together with the result this shows that U1 was not saved again over its existing row; the row
  // count alone could not, as a repeated save might replace the row.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(failedSaves.count(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'apple_health'"), 2);
}

TEST_F(AppleHealthWorkoutStepTest, AWorkoutPointWithoutAWorkoutValueIsSkippedAloneAndCounted) {
  const QDateTime start(QDate(2024, 6, 2), QTime(7, 0));
  std::string lines;
  // A sample a minute up to 3960 s, which covers both workouts, 0 to 600 s and 3000 to 3600 s.
  for (int s = 0; s < 4000; s += 60) {
    health::HealthDataPoint hr;
    hr.uuid = QStringLiteral("hr%1").arg(s);
    hr.type = QStringLiteral("HEART_RATE");
    hr.value = 120.0;
    hr.dateFrom = hr.dateTo = start.addSecs(s);
    hr.sourceName = QStringLiteral("Apple Watch");
    lines += healthDataPointToJson(hr).dump() + "\n";
  }
  write(QStringLiteral("health_points.jsonl"), QByteArray::fromStdString(lines));
  health::HealthDataPoint unreadable = healthDataPointFromJson(workoutPoint("U0", start.addSecs(1200), 60));
  // The type still says WORKOUT but the value is now a plain number, so the step has to look at
  // the value it holds and not trust the type.
  unreadable.value = 42.0;
  const std::vector<health::HealthDataPoint> points{healthDataPointFromJson(workoutPoint("U1", start, 600)), unreadable,
                                                    healthDataPointFromJson(workoutPoint("U2", start.addSecs(3000), 600))};
  const auto result = runStep(points);
  ASSERT_TRUE(result.isSuccess()) << result.error().message.toStdString();
  EXPECT_EQ(result.value(), 2) << "the workouts before and after the unreadable point";
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE id IN ('com_example_app_U1', 'com_example_app_U2')"), 2);
  EXPECT_EQ(failedSaves.count(), 1) << "the unreadable point is counted for the run's warning";
}

TEST_F(AppleHealthWorkoutStepTest, WithoutTheAnalyticalStoreNothingIsSaved) {
  // The points file is empty but present, so reading it succeeds and the failure can only come
  // from the store not being ready.
  write(QStringLiteral("health_points.jsonl"), "");
  duckReady = false;
  const auto result = runStep({healthDataPointFromJson(workoutPoint("U1", QDateTime(QDate(2024, 6, 2), QTime(7, 0)), 60))});
  // A missing store fails the whole step, unlike a single failed save, which is skipped with the
  // step still a success.
  ASSERT_TRUE(result.isFailure());
  EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("Failed to process workout data: ")));
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions"), 0);
  EXPECT_EQ(failedSaves.count(), 1) << "the workout that could not be saved";
}

TEST_F(AppleHealthWorkoutStepTest, AWorkoutWhoseSamplesCannotBeReadWaits) {
  // No points file: the source read fails, so the samples are unknown.
  const auto result = runStep({healthDataPointFromJson(workoutPoint("U1", QDateTime(QDate(2024, 6, 2), QTime(7, 0)), 60))});
  ASSERT_TRUE(result.isSuccess());
  // Storing the workout now would put its id among the stored ones, and later runs would pass it
  // over with its samples never filled in. Leaving it out keeps it open for a run that can read
  // them.
  EXPECT_EQ(result.value(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions"), 0);
  EXPECT_EQ(failedSaves.count(), 0) << "a workout that waits for its samples is no failed save";
}

// The exchange files are read within the stored-document limit.
static_assert(HealthExchangeFolder::kMaxExchangeDocumentBytes == static_cast<qint64>(kDefaultJsonLimits.maxBytes));

TEST_F(AppleHealthWorkoutStepTest, AWorkoutWhoseRepliesAreRefusedIsNamedCountedAndCostsNoOther) {
  const QDateTime start(QDate(2024, 6, 2), QTime(7, 0));
  // One refused workout, run beside the good U1: the uuid it carries, the reply file written for
  // it, and the size limit of the exchange folder for that run.
  struct Case {
    const char* name;
    const char* uuid;
    QByteArray replies;  // of the refused workout; empty: none written
    qint64 limit;
  };
  // The brackets are balanced, so the text is well-formed JSON and only its depth speaks against
  // it.
  const QByteArray deep = "{\"getWorkoutHeartRate\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
  // The uuid becomes part of a file path, so "../../U9" under healthkit would lead to a file
  // beside the exchange folder. In the last case 5000 bytes of filler exceed the 4096 limit, which
  // U1's small reply file stays under.
  const Case cases[] = {
      {"an id that is none", "../../U9", {}, HealthExchangeFolder::kMaxExchangeDocumentBytes},
      {"a reply file nested 100,000 deep", "U9", deep, HealthExchangeFolder::kMaxExchangeDocumentBytes},
      {"a reply file past the limit", "U9", "{\"getVO2Max\":[],\"pad\":\"" + QByteArray(5000, 'x') + "\"}", 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, U1 from the case before would count as already stored and the result would be
    // 0 instead of 1.
    db_->execute(QStringLiteral("DELETE FROM training_sessions"));
    write(QStringLiteral("health_points.jsonl"), "");
    write(QStringLiteral("healthkit/U1.json"), R"({"getVO2Max":[]})");
    // Removes the reply file of an earlier case, since a case without replies writes none over it.
    QFile::remove(QDir(folder).filePath(QStringLiteral("healthkit/U9.json")));
    if (!c.replies.isEmpty()) write(QStringLiteral("healthkit/U9.json"), c.replies);
    maxDocumentBytes = c.limit;
    const auto result = runStep({healthDataPointFromJson(workoutPoint("U1", start, 600)),
                                 healthDataPointFromJson(workoutPoint(c.uuid, start.addSecs(3600), 600))});
    ASSERT_TRUE(result.isSuccess()) << result.error().message.toStdString();
    EXPECT_EQ(result.value(), 1) << "the other workout is stored";
    // A refused reply file counts as a failure, unlike a missing points file, which only makes the
    // workout wait.
    EXPECT_EQ(failedSaves.count(), 1) << "so the run does not end as a success";
    EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE id = 'com_example_app_U1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions"), 1);
  }
}

TEST(HealthExchangeFolderTest, LinesPastTheLimitOrTooDeepAreSkippedAndTheRestRead) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDateTime start(QDate(2024, 6, 2), QTime(7, 0));
  auto point = [&](const char* uuid, int second) {
    health::HealthDataPoint p;
    p.uuid = QString::fromLatin1(uuid);
    p.type = QStringLiteral("HEART_RATE");
    p.value = 100.0 + second;
    p.dateFrom = p.dateTo = start.addSecs(second);
    return QByteArray::fromStdString(healthDataPointToJson(p).dump());
  };
  // Small enough that the lines can be built to hit it exactly or overshoot it by a known amount.
  constexpr qint64 kLimit = 4096;
  QByteArray padded = point("atLimit", 2);
  // The pad member goes in right after the opening brace and adds 9 characters around its filler.
  // With 10 taken off, the line is 4095 bytes, and the space added next makes it 4096.
  padded.insert(1, "\"pad\":\"" + QByteArray(kLimit - padded.size() - 10, 'x') + "\",");
  padded += ' ';  // exactly the limit
  ASSERT_EQ(padded.size(), kLimit);
  // More than three times the limit, so the reader has to discard the line to its end and pick up
  // again at the next one.
  QByteArray tooLong = point("tooLong", 3);
  tooLong.insert(1, "\"pad\":\"" + QByteArray(3 * kLimit, 'x') + "\",");
  // The nested line is only 2000 bytes, under the limit, so it is refused for its depth and not
  // its length. A good line follows the bad ones to show that reading goes on.
  const QByteArray lines = point("first", 1) + "\n" + padded + "\n" + tooLong + "\n" +
                           QByteArray(1000, '[') + QByteArray(1000, ']') + "\n" + point("last", 5) + "\n";
  QFile file(dir.filePath(QStringLiteral("health_points.jsonl")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(lines);
  // Closed before the read so that no bytes are left in the write buffer.
  file.close();

  HealthExchangeFolder exchange(dir.path(), kLimit);
  QStringList uuids;
  // The window covers the seconds of all the points, so a missing uuid means a skipped line and
  // not a filtered one.
  for (const auto& p : exchange.read({QStringLiteral("HEART_RATE")}, start, start.addSecs(60))) uuids << p.uuid;
  EXPECT_EQ(uuids, (QStringList{"first", "atLimit", "last"}));
}

TEST(HealthExchangeFolderTest, ALineLongerThanAReadPieceButWithinTheLimitIsReadWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDateTime start(QDate(2024, 6, 2), QTime(7, 0));
  // The filler is put in as an extra member that the reader must ignore; a pad of 0 leaves the
  // line as it is.
  auto point = [&](const char* uuid, int second, int pad) {
    health::HealthDataPoint p;
    p.uuid = QString::fromLatin1(uuid);
    p.type = QStringLiteral("HEART_RATE");
    p.value = 100.0 + second;
    p.dateFrom = p.dateTo = start.addSecs(second);
    QByteArray line = QByteArray::fromStdString(healthDataPointToJson(p).dump());
    if (pad) line.insert(1, "\"pad\":\"" + QByteArray(pad, 'x') + "\",");
    return line;
  };
  // 1,048,576 bytes, between the two filler sizes of 300,000 and 1,100,000.
  constexpr qint64 kLimit = 1024 * 1024;
  QFile file(dir.filePath(QStringLiteral("health_points.jsonl")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 300 KB lines span several pieces of a read; 1.1 MB is past the limit.
  file.write(point("first", 1, 300'000) + "\n" + point("tooLong", 2, 1'100'000) + "\n" + point("last", 3, 300'000));
  file.close();

  HealthExchangeFolder exchange(dir.path(), kLimit);
  QStringList uuids;
  for (const auto& p : exchange.read({QStringLiteral("HEART_RATE")}, start, start.addSecs(60))) uuids << p.uuid;
  // The last line is written without a newline, so this also shows that an unterminated final line
  // is read.
  EXPECT_EQ(uuids, (QStringList{"first", "last"}));
}

// The points file's usual lines are read without a document; every line, usual or not, must read
// as the full reader reads it, or be skipped as it skips it.
TEST(HealthExchangeFolderTest, EveryLineReadsAsTheDocumentReaderReadsIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The parts of one line as raw JSON text, pasted in unquoted, so a row can hold malformed
  // numbers, null or repeated members.
  struct Line {
    const char* value;  // the text after "value": (nothing for no value)
    const char* from;
    const char* to;
    const char* rest;  // further members
  };
  // The quotes are part of the text, which lets a row put a bare null in the same place.
  const char* at = R"("2024-06-02T07:00:00.000")";
  // Rows carry no expected result; it is worked out below by the document reader, so a new row
  // needs only its text. The long integers straddle a boundary: 12345678901234567890 fits an
  // unsigned but not a signed 64-bit integer, 99999999999999999999 fits neither. 1e400 is beyond a
  // double, and 01, 1. and a lone minus are not JSON numbers.
  const Line lines[] = {
      {"72", at, at, ""},
      {"72.5", at, R"("2024-06-02T07:01:00.000")", ""},
      {"-0", at, at, ""},
      {"-0.0", at, at, ""},
      {"1e2", at, at, ""},
      {"1.5E-3", at, at, ""},
      {"12345678901234567890", at, at, ""},
      {"99999999999999999999", at, at, ""},
      {"1e400", at, at, ""},
      {"01", at, at, ""},
      {"1.", at, at, ""},
      {"-", at, at, ""},
      {R"("12")", at, at, ""},
      {"null", at, at, ""},
      {nullptr, at, at, ""},
      {"true", at, at, ""},
      {R"({"workoutActivityType":"RUNNING","totalDistance":5000})", at, at, ""},
      {"1", R"("2024-06-02T07:00:00")", R"("2024-06-02T07:00:30")", ""},
      {"1", R"("2024-03-31T03:30:00.000")", R"("2024-03-31T04:30:00.000")", ""},  // in the spring gap
      {"1", R"("2024-10-27T03:30:00.000")", R"("2024-10-27T03:30:00.000")", ""},  // in the autumn's repeated hour
      {"1", R"("2024-06-02T24:00:00.000")", R"("2024-06-02T24:00:00.000")", ""},
      {"1", R"("2024-06-02T07:00:00.000Z")", R"("2024-06-02T07:00:00.000+03:00")", ""},
      {"1", R"("2024-06-02T07:00:00.5")", R"("2024-06-02t07:00:00.000")", ""},
      {"1", R"("2024-02-30T07:00:00.000")", at, ""},
      {"1", R"("2024-13-01T07:00:00.000")", at, ""},
      {"1", R"("2024-06-02T07:00:60.000")", at, ""},
      {"1", at, at, R"(,"sourceName":"Anna\u2019s \"Watch\"")"},
      {"1", at, at, ",\"sourceName\":\"Annan kello \xc3\xa4\""},
      {"1", at, at, ",\"sourceName\":\"Ann\x7f\""},
      {"1", at, at, ",\"sourceName\":\"Ann\tW\""},
      {"1", at, at, R"(,"value":2)"},
      {"1", at, at, R"(,"sourceName":"A","sourceName":"B")"},
      {"1", at, at, R"(,"unit":null,"sourceName":null,"recordingMethod":"")"},
      {"1", at, at, R"(,"sourceName":5)"},
      {"1", at, at, R"(,"uuid":"")"},
      {"1", at, at, R"(,"x":{"y":[1,2]},"z":false)"},
      {"1", at, "null", ""},
  };
  QByteArray file;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const Line& l = lines[i];
    // Row i gets uuid u<i> and type T<i>, so a mismatch can be traced to its row. The further
    // members come last, so a repeated name such as a second value follows the first, and both
    // readers must settle it alike.
    std::string text = "{\"uuid\":\"u" + std::to_string(i) + "\",\"type\":\"T" + std::to_string(i) +
                       "\",\"unit\":\"COUNT\"" + (l.value ? std::string(",\"value\":") + l.value : std::string()) +
                       ",\"dateFrom\":" + l.from + ",\"dateTo\":" + l.to +
                       R"(,"sourceDeviceId":"W1","sourceId":"com.apple.health.W1","sourceName":"Watch","recordingMethod":"automatic")" +
                       l.rest + "}";
    // Rows 1, 4, 7 and so on get leading blanks and a trailing carriage return, which must change
    // nothing.
    if (i % 3 == 1) text = "  " + text + " \r";
    file += QByteArray::fromStdString(text) + '\n';
  }
  // A line that is no object, and one without an id.
  file += "[1]\n{\"type\":\"T999\",\"dateFrom\":\"2024-06-02T07:00:00.000\"}\n";
  QFile out(dir.filePath(QStringLiteral("health_points.jsonl")));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(file);
  out.close();

  QStringList types;
  // The read filters by type, so each row's type has to be asked for; one left out would look like
  // a skipped line.
  for (std::size_t i = 0; i < std::size(lines); ++i) types << QStringLiteral("T%1").arg(i);
  types << QStringLiteral("T999");
  HealthExchangeFolder exchange(dir.path());
  // A century-wide window keeps the date filter from dropping a line, because the expected list
  // below is built without any filter.
  const auto points = exchange.read(types, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2100, 1, 1), QTime(0, 0)));

  std::vector<health::HealthDataPoint> expected;
  // The split leaves an empty piece after the final newline, passed over here.
  for (const QByteArray& line : file.split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    // A line can be refused in two ways: it does not parse, or it parses but is no health point
    // and the conversion throws. Both mean a skipped line; any other exception fails the test.
    auto json = readJson(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    if (json.isFailure()) continue;
    try {
      expected.push_back(healthDataPointFromJson(json.value()));
    } catch (const std::invalid_argument&) {
    }
  }
  QStringList read, wanted;
  for (const auto& p : points) read << p.uuid;
  for (const auto& p : expected) wanted << p.uuid;
  // Must stop the test on a mismatch: equal lists also mean equal lengths, which the loop below
  // needs to index both by the same i.
  ASSERT_EQ(read, wanted);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = expected[i];
    SCOPED_TRACE(b.type.toStdString());
    EXPECT_EQ(a.uuid, b.uuid);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.unit, b.unit);
    // The same kind of value on both sides is needed before the accessors below, which check only
    // the first point before reading both.
    ASSERT_EQ(a.value.index(), b.value.index());
    if (a.isNumeric()) {
      EXPECT_EQ(a.numericValue(), b.numericValue());
      // Minus zero equals zero in the comparison above, so the sign is compared on its own for the
      // -0 and -0.0 rows.
      EXPECT_EQ(std::signbit(a.numericValue()), std::signbit(b.numericValue()));
    }
    if (a.workout()) {
      EXPECT_EQ(a.workout()->activityTypeName, b.workout()->activityTypeName);
    }
    EXPECT_EQ(a.dateFrom, b.dateFrom);
    // Equal QDateTime values only mean the same instant: 07:00Z equals 10:00+03:00. The time spec
    // and offset show whether the time is also held in the same form.
    EXPECT_EQ(a.dateFrom.timeSpec(), b.dateFrom.timeSpec());
    EXPECT_EQ(a.dateFrom.offsetFromUtc(), b.dateFrom.offsetFromUtc());
    EXPECT_EQ(a.dateTo, b.dateTo);
    EXPECT_EQ(a.dateTo.offsetFromUtc(), b.dateTo.offsetFromUtc());
    EXPECT_EQ(a.sourceDeviceId, b.sourceDeviceId);
    EXPECT_EQ(a.sourceId, b.sourceId);
    EXPECT_EQ(a.sourceName, b.sourceName);
    EXPECT_EQ(a.recordingMethod, b.recordingMethod);
  }
}

}  // namespace
}  // namespace vadavuv::integrations
