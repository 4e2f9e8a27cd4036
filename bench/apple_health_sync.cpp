// The Apple Health run over an exchange folder: a year of minute heart rate (525,600 vitals)
// with hourly steps and nightly sleep, read and saved chunk by chunk; then one 3-hour workout's
// 16 series resampled, and the workout converted and saved with its samples. Prints times,
// counts and peak memory. Targets: the year under 20 s (and again under 20 s), the resampling
// under 20 ms, the conversion and save under 300 ms.
//   bench_apple_health_sync
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/health/health_data_point.h"
#include "data/vadavuv_database.h"
#include "features/devices/device_service.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_services.h"
#include "features/training/model/session_model.h"
#include "integrations/apple_health/apple_health_sync.h"
#include "integrations/apple_health/health_exchange_folder.h"
#include "integrations/apple_health/workout/apple_health_workout.h"
#include "integrations/apple_health/workout/workout_resampling.h"
#include "vadavuv_logger/log_manager.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace vadavuv;

namespace {

// The targets only decide whether "OVER" is printed; a missed one doesn't change the exit code.
constexpr qint64 kYearTargetMs = 20000;
constexpr double kResampleTargetMs = 20;
constexpr qint64 kSaveTargetMs = 300;

const char* over(bool missed) { return missed ? "  OVER" : ""; }

// The process's highest resident size so far, from a line such as "VmHWM:    51200 kB": the six
// characters of the key are cut, the blanks trimmed and the first word read, giving 51200. It
// returns -1 when the file or the line can't be read, which main's division by 1024 prints as 0
// MB.
long ahbPeakMemoryKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

// One point as if recorded by a single watch: source, device and unit are the same for every type.
// A momentary reading passes the same time twice.
health::HealthDataPoint ahbPoint(const QString& uuid, const char* type, double value, const QDateTime& from,
                                 const QDateTime& to) {
  health::HealthDataPoint p;
  p.uuid = uuid;
  p.type = QString::fromLatin1(type);
  p.unit = QStringLiteral("COUNT");
  p.value = value;
  p.dateFrom = from;
  p.dateTo = to;
  p.sourceId = QStringLiteral("com.apple.health.W1");
  p.sourceDeviceId = QStringLiteral("W1");
  p.sourceName = QStringLiteral("Apple Watch");
  p.recordingMethod = QStringLiteral("automatic");
  return p;
}

// For queries whose first value is a 64-bit integer, as COUNT(*) is; std::get throws on another
// type.
qint64 ahbCount(db::Database& database, const char* sql) {
  return std::get<qint64>(database.select(QString::fromLatin1(sql)).at(0).values().at(0));
}

}  // namespace

// The stages share one database and one DuckDB service: the input is written, the year synced
// twice, then the workout resampled and saved into the stores the sync has already filled.
int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  // Both consoles are silenced so that log lines neither mix with the figures nor add their
  // printing to the times.
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  LogManager::setConsoleSink([](const QString&) {});
  // Declared before the stores, so it is destroyed after them and the directory is removed once
  // they have let go of their files.
  QTemporaryDir dir;
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  duck->initialize();

  const QString folder = dir.filePath(QStringLiteral("apple_health"));
  QDir().mkpath(folder);
  // Local time, as are the other dates built here, so the zone has to be pinned before this point.
  const QDateTime yearStart(QDate(2023, 1, 1), QTime(0, 0));
  {
    // One JSON object a line. The file closes at the end of this block, which flushes its buffer;
    // a sync started before that could miss the last lines.
    QFile file(QDir(folder).filePath(QStringLiteral("health_points.jsonl")));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    // 365 days of 1,440 minutes. The rate climbs from 55 to 94 and starts over: minute 39 has 94,
    // minute 40 has 55.
    for (int m = 0; m < 525'600; ++m) {
      const QDateTime t = yearStart.addSecs(m * 60LL);
      file.write(QByteArray::fromStdString(
                     integrations::healthDataPointToJson(
                         ahbPoint(QStringLiteral("hr%1").arg(m), "HEART_RATE", 55 + m % 40, t, t))
                         .dump()) +
                 '\n');
    }
    // 365 days of 24 hours. Each count ends a second before the next begins, 00:00:00 to 00:59:59,
    // so neighbours don't overlap.
    for (int h = 0; h < 8760; ++h) {
      const QDateTime t = yearStart.addSecs(h * 3600LL);
      file.write(QByteArray::fromStdString(
                     integrations::healthDataPointToJson(
                         ahbPoint(QStringLiteral("st%1").arg(h), "STEPS", 300 + h % 200, t, t.addSecs(3599)))
                         .dump()) +
                 '\n');
    }
    // Each night starts at 23:00 the evening before: light until 02:00, deep until 04:00, REM
    // until 06:00. The first night therefore begins on 31 December 2022, an hour before the synced
    // range. The stage's name in the id keeps a night's three points distinct.
    for (int d = 0; d < 365; ++d) {
      const QDateTime bed = yearStart.addDays(d).addSecs(-3600);
      for (const auto& [type, from, to] : {std::tuple{"SLEEP_LIGHT", 0, 3}, std::tuple{"SLEEP_DEEP", 3, 5},
                                            std::tuple{"SLEEP_REM", 5, 7}}) {
        file.write(QByteArray::fromStdString(integrations::healthDataPointToJson(
                                                 ahbPoint(QStringLiteral("sl%1_%2").arg(d).arg(type), type, 0,
                                                          bed.addSecs(from * 3600), bed.addSecs(to * 3600)))
                                                 .dump()) +
                   '\n');
      }
    }
  }

  integrations::AppleHealthSyncServices services;
  services.database = database;
  services.samples = duck;
  // The folder is captured by value, and each call makes a new source over it.
  services.source = [folder]() -> std::shared_ptr<integrations::HealthDataSource> {
    return std::make_shared<integrations::HealthExchangeFolder>(folder);
  };
  // A fixed clock one day after the range ends, so the run doesn't depend on the day the bench is
  // started.
  services.now = [] { return QDateTime(QDate(2024, 1, 2), QTime(0, 0)); };
  const auto run = integrations::appleHealthBaseSync(services);
  integrations::ProviderRunContext context;
  const DateTimeRange year{yearStart, QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
  QElapsedTimer timer;
  timer.start();
  run(year, context);
  // Taken before the counts are queried, which keeps them out of the time.
  const qint64 firstMs = timer.elapsed();
  std::printf("year of Apple Health (525,600 minute heart rates, hourly steps, nightly sleep): %lld ms (target < %lld "
              "ms)%s\n",
              static_cast<long long>(firstMs), static_cast<long long>(kYearTargetMs), over(firstMs >= kYearTargetMs));
  std::printf("  vitals %lld, activity days %lld, sleeps %lld\n",
              static_cast<long long>(ahbCount(*database, "SELECT COUNT(*) FROM apple_health_vitals")),
              static_cast<long long>(ahbCount(*database, "SELECT COUNT(*) FROM apple_health_activities")),
              static_cast<long long>(ahbCount(*database, "SELECT COUNT(*) FROM apple_health_sleeps")));
  timer.restart();
  // The same range over records already stored. The counts are printed again so that points saved
  // twice would show as larger numbers than after the first run.
  run(year, context);
  const qint64 againMs = timer.elapsed();
  std::printf("the same year again: %lld ms (target < %lld ms)%s; vitals %lld, activity days %lld, sleeps %lld\n",
              static_cast<long long>(againMs), static_cast<long long>(kYearTargetMs), over(againMs >= kYearTargetMs),
              static_cast<long long>(ahbCount(*database, "SELECT COUNT(*) FROM apple_health_vitals")),
              static_cast<long long>(ahbCount(*database, "SELECT COUNT(*) FROM apple_health_activities")),
              static_cast<long long>(ahbCount(*database, "SELECT COUNT(*) FROM apple_health_sleeps")));

  // A 3-hour workout: heart rate every 5 s, the rest every 2-3 s.
  integrations::AppleHealthWorkoutSamples samples;
  // The series are keyed by milliseconds since the epoch, so every offset in seconds is multiplied
  // by 1000.
  const qint64 t0 = QDateTime(QDate(2023, 6, 1), QTime(7, 0)).toMSecsSinceEpoch();
  // 2,160 readings, each on a whole second from the start.
  for (int s = 0; s < 10'800; s += 5) samples.heartRateSamples[t0 + s * 1000LL] = 120 + s % 40;
  for (int s = 0; s < 10'800; s += 2) {
    // Set 300 ms off the whole second, and the series below 700 ms off, so the resampling meets
    // times that don't line up between series: s = 6 falls at 6.3 s here and at 6.7 s there.
    const qint64 t = t0 + s * 1000LL + 300;
    samples.distanceSamples[t] = s * 3.0;
    samples.stepSamples[t] = s / 2;
    samples.activeEnergySamples[t] = s * 0.2;
    samples.altitudeSamples[t] = 100 + std::sin(s / 300.0) * 20;
    samples.positionSamples[t] = {60.17 + s * 1e-5, 24.94 + s * 1e-5};
  }
  for (auto* series : {&samples.cyclingPowerSamples, &samples.runningPowerSamples, &samples.cyclingCadenceSamples,
                       &samples.cyclingSpeedSamples, &samples.runningSpeedSamples, &samples.effortScoreSamples,
                       &samples.estimatedEffortScoreSamples, &samples.physicalEffortSamples,
                       &samples.runningStrideLengthSamples, &samples.runningGroundContactTimeSamples,
                       &samples.runningVerticalOscillationSamples}) {
    // 3,600 points in each series, with values between 3.0 and 3.6.
    for (int s = 0; s < 10'800; s += 3) (*series)[t0 + s * 1000LL + 700] = 3.0 + (s % 7) * 0.1;
  }
  timer.restart();
  const auto resampled = integrations::resampleAllWorkoutSamples(samples);
  // Microseconds, because elapsed() would give only whole milliseconds against a target of 20:
  // 7,890,123 ns become 7,890 µs and print as 7.89 ms.
  const qint64 resampleUs = timer.nsecsElapsed() / 1000;
  std::printf("3-hour workout, 16 series resampled: %.2f ms (target < %.0f ms)%s (%zu heart-rate seconds)\n",
              resampleUs / 1000.0, kResampleTargetMs, over(resampleUs / 1000.0 >= kResampleTargetMs),
              resampled.heartRateSamples.size());

  // Start, end and duration agree with the samples above, which cover 10,800 seconds from t0.
  integrations::AppleHealthWorkoutData workout;
  workout.id = QStringLiteral("com_apple_health_W1_bench");
  workout.uuid = QStringLiteral("bench");
  workout.startTime = QDateTime::fromMSecsSinceEpoch(t0);
  workout.endTime = workout.startTime.addSecs(10'800);
  workout.durationSeconds = 10'800;
  workout.type = QStringLiteral("RUNNING");
  workout.sourceName = QStringLiteral("Apple Watch");
  training::TrainingServices training;
  training.analytical = duck;
  const auto save = training::saveTrainingSession(*database, training);
  // The time covers finding or creating the device, the conversion and the save. The conversion is
  // given the raw samples, not the resampled result from above.
  timer.restart();
  // Must come before the conversion, which takes the device's id.
  const qint64 deviceId = devices::DeviceService(*database).getOrCreateAppleHealthDevice(QStringLiteral("W1"), workout.sourceName);
  const auto session = integrations::trainingSessionFromAppleHealthWorkoutWithSamples(workout, samples, deviceId);
  training::SaveTrainingSessionOptions options;
  options.requireDuckDbSamples = true;
  save(session, options);
  const qint64 saveMs = timer.elapsed();
  std::printf("converted and saved with samples: %lld ms (target < %lld ms)%s\n", static_cast<long long>(saveMs),
              static_cast<long long>(kSaveTargetMs), over(saveMs >= kSaveTargetMs));
  // The mark covers the whole process, so writing the input file counts towards it as well as the
  // sync and the workout.
  std::printf("peak memory: %ld MB (no target)\n", ahbPeakMemoryKb() / 1024);
  return 0;
}
