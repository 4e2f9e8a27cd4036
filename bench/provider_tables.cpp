// Writes and reads provider rows through the app's database on a scratch file and prints the
// times: ten years of Oura nights (every one of the 47 columns given) upserted in one
// transaction, then read and mapped; 100,000 Apple Health minute heart rates saved through the
// vitals synchronisation's own step, chunk by chunk as the synchronisation reads them, once as
// new rows and again as a second run does (which changes nothing).
#include "data/health/health_data_point.h"
#include "data/vadavuv_database.h"
#include "features/devices/device_service.h"
#include "features/devices/device_table.h"
#include "features/sensing/data/apple_health_vitals_table.h"
#include "integrations/apple_health/usecases/sync_apple_health_daily_usecases.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The nights of 2015 to 2024: ten years of 365 days and the three leap days of 2016, 2020 and
// 2024.
constexpr int kNights = 3653;
// Not a multiple of the chunk size, so the last chunk is a short one: 40,320, 40,320 and 19,360
// samples.
constexpr int kVitals = 100000;
// The synchronisation's chunk: 28 days of minute samples.
constexpr int kVitalsPerChunk = 28 * 1440;

// Everything follows from the index and the start, so a rebuilt night is identical. The id is the
// key the upsert matches on; a few averages cycle with the index, such as a breath rate of 14 to
// 18, so the rows are not all alike.
vadavuv::sleep::OuraSleepsCompanion benchNight(int i, const QDateTime& start, qint64 device) {
  auto c = vadavuv::sleep::OuraSleepsCompanion::insert(
      {.id = QStringLiteral("night-%1").arg(i), .averageBreath = 14.0 + i % 5, .averageHeartRate = 50.0 + i % 7,
       .minHeartRate = 44.0, .maxHeartRate = 70.0, .averageHrv = 60 + i % 9, .minHrv = 20, .maxHrv = 110,
       .awakeTime = 900, .bedtimeEnd = start.addSecs(8 * 3600), .bedtimeStart = start,
       .day = start.date().toString(Qt::ISODate), .deepSleepDuration = 4800, .efficiency = 90, .latency = 600,
       .lightSleepDuration = 13000, .lowBatteryAlert = false, .lowestHeartRate = 43, .period = 0, .readinessScore = 80,
       .readinessScoreActivityBalance = 81, .readinessScoreBodyTemperature = 82, .readinessScoreHrvBalance = 83,
       .readinessScorePreviousDayActivity = 84, .readinessScorePreviousNight = 85, .readinessScoreRecoveryIndex = 86,
       .readinessScoreRestingHeartRate = 87, .readinessScoreSleepBalance = 88, .sleepScore = 77,
       .sleepScoreDeepSleep = 70, .sleepScoreEfficiency = 71, .sleepScoreLatency = 72, .sleepScoreRemSleep = 73,
       .sleepScoreRestfulness = 74, .sleepScoreTiming = 75, .sleepScoreTotalSleep = 76, .temperatureDeviation = -0.2,
       .temperatureTrendDeviation = 0.1, .readinessScoreDelta = std::nullopt, .remSleepDuration = 5400,
       .restlessPeriods = 200, .sleepPhase5Min = QString(96, QLatin1Char('2')), .sleepScoreDelta = std::nullopt,
       .timeInBed = 28800, .totalSleepDuration = 23200, .type = "long_sleep"});
  // The device is not among the values given to insert above, so it is set on the companion
  // afterwards.
  c.deviceId = device;
  return c;
}

// Sample i lies i minutes after the start, with equal begin and end times. Its value cycles
// through 55 to 94, and its uuid is the index, so both passes offer the same samples.
vadavuv::health::HealthDataPoint benchVital(int i, const QDateTime& start) {
  vadavuv::health::HealthDataPoint p;
  p.uuid = QString::number(i);
  p.value = 55.0 + i % 40;
  p.type = QStringLiteral("HEART_RATE");
  p.unit = QStringLiteral("count/min");
  p.dateFrom = p.dateTo = start.addSecs(i * 60);
  p.sourceDeviceId = QStringLiteral("watch");
  p.sourceId = QStringLiteral("com.apple.health");
  p.sourceName = QStringLiteral("Apple Watch");
  p.recordingMethod = QStringLiteral("automatic");
  return p;
}

// Takes whole milliseconds, and a time equal to the target already counts as over. It only prints;
// the exit code comes from the checks in main.
void printFigure(const char* what, qint64 ms, qint64 targetMs) {
  std::printf("%-58s %6lld ms (target < %lld ms)%s\n", what, static_cast<long long>(ms), static_cast<long long>(targetMs),
              ms < targetMs ? "" : "  OVER");
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  vadavuv::pinProcessTimeZone();
  vadavuv::fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  vadavuv::db::VadavuvDatabase db(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  // Inserted first because every night carries the row id returned here.
  const qint64 device = db.insert(vadavuv::devices::DevicesCompanion::insert("SN1", "Oura", "Oura Ring", "ring"));
  const QDateTime firstNight(QDate(2015, 1, 1), QTime(23, 0));

  std::vector<vadavuv::sleep::OuraSleepsCompanion> nights;
  nights.reserve(kNights);
  for (int i = 0; i < kNights; ++i) nights.push_back(benchNight(i, firstNight.addDays(i), device));

  QElapsedTimer timer;
  // Both passes send the same companions: the first finds an empty table, the second meets each id
  // again and takes the conflict path.
  for (const char* pass : {"upsert 3,653 Oura nights (new rows), one transaction", "upsert 3,653 Oura nights (existing rows), one transaction"}) {
    timer.start();
    db.transaction([&] {
      for (const auto& n : nights) db.upsert(n, {QStringLiteral("id")});
    });
    // Read after the transaction has returned, so the commit is part of the figure.
    printFigure(pass, timer.elapsed(), 300);
  }

  timer.start();
  const auto rows = db.from<vadavuv::sleep::OuraSleep>().get();
  printFigure("read and map all Oura nights", timer.elapsed(), 60);
  // Also shows that the second pass replaced rows: had it added them, 7,306 would come back.
  if (rows.size() != static_cast<std::size_t>(kNights)) {
    std::fprintf(stderr, "read %zu nights, wrote %d\n", rows.size(), kNights);
    return 1;
  }

  const QDateTime firstSample(QDate(2024, 1, 1), QTime(0, 0));
  std::vector<std::vector<vadavuv::health::HealthDataPoint>> chunks;
  for (int from = 0; from < kVitals; from += kVitalsPerChunk) {
    auto& chunk = chunks.emplace_back();
    // The minimum stops the last chunk at sample 99,999.
    for (int i = from; i < std::min(kVitals, from + kVitalsPerChunk); ++i) chunk.push_back(benchVital(i, firstSample));
  }
  vadavuv::devices::DeviceService deviceService(db);
  vadavuv::integrations::SyncAppleHealthVitalsUseCase vitalsStep(db);
  // TOTAL, unlike SUM, gives a floating-point value in SQLite even for whole numbers or no rows,
  // which std::get<double> relies on.
  const auto valueSum = [&] {
    const auto r = db.select(QStringLiteral("SELECT TOTAL(value) FROM apple_health_vitals"));
    return r.empty() ? -1.0 : std::get<double>(r.front().values().front());
  };
  double firstSum = 0;
  for (const char* pass : {"100,000 vitals (new rows), the sync's step, 28-day chunks",
                           "100,000 vitals (a second run), the sync's step, 28-day chunks"}) {
    int saved = 0;
    timer.start();
    for (const auto& chunk : chunks) {
      const auto result = vitalsStep.call({chunk, deviceService});
      // A failed chunk adds nothing, so it shows up as a short count in the check below.
      if (result.isSuccess()) saved += result.value();
    }
    printFigure(pass, timer.elapsed(), 2000);
    const qint64 stored = db.from<vadavuv::sensing::AppleHealthVital>().count();
    // Holds for both passes: the second must again report 100,000 saved while the table still has
    // 100,000 rows.
    if (saved != kVitals || stored != kVitals) {
      std::fprintf(stderr, "saved %d and stored %lld vitals, wrote %d\n", saved, static_cast<long long>(stored), kVitals);
      return 1;
    }
    const double sum = valueSum();
    // Zero means not yet set. The samples are all positive, so the first pass fills it: 2,500
    // cycles of 55 to 94 add up to 7,450,000. Whole numbers of this size are exact in a double, so
    // the sums can be compared directly.
    if (firstSum == 0) firstSum = sum;
    if (sum != firstSum) {
      std::fprintf(stderr, "the second run changed the stored values (%.0f, then %.0f)\n", firstSum, sum);
      return 1;
    }
  }
  // Closed before the temporary directory's destructor removes the database file.
  db.close();
  return 0;
}
