// Writes and reads provider rows through the app's database on a scratch file and prints the
// times: ten years of Oura nights (every one of the 47 columns given) upserted in one
// transaction, then read and mapped; 100,000 Apple Health vital-sign samples written by
// insert-or-replace in transactions of 500, as the vitals synchronisation writes them.
#include "data/vadavuv_database.h"
#include "features/devices/device_table.h"
#include "features/sensing/data/apple_health_vitals_table.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kNights = 3653;
constexpr int kVitals = 100000;
constexpr int kVitalsPerTransaction = 500;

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
  c.deviceId = device;
  return c;
}

vadavuv::sensing::AppleHealthVitalsCompanion benchVital(int i, const QDateTime& start, qint64 device) {
  return vadavuv::sensing::AppleHealthVitalsCompanion::insert(
      {.id = QStringLiteral("com_apple_health_%1").arg(i), .timestamp = start.addSecs(i * 60), .dataType = "heart_rate",
       .value = 55.0 + i % 40, .unit = "count/min", .sourceDeviceId = "watch", .sourceName = "Apple Watch",
       .recordingMethod = "automatic", .deviceId = device});
}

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
  const qint64 device = db.insert(vadavuv::devices::DevicesCompanion::insert("SN1", "Oura", "Oura Ring", "ring"));
  const QDateTime firstNight(QDate(2015, 1, 1), QTime(23, 0));

  std::vector<vadavuv::sleep::OuraSleepsCompanion> nights;
  nights.reserve(kNights);
  for (int i = 0; i < kNights; ++i) nights.push_back(benchNight(i, firstNight.addDays(i), device));

  QElapsedTimer timer;
  for (const char* pass : {"upsert 3,653 Oura nights (new rows), one transaction", "upsert 3,653 Oura nights (existing rows), one transaction"}) {
    timer.start();
    db.transaction([&] {
      for (const auto& n : nights) db.upsert(n, {QStringLiteral("id")});
    });
    printFigure(pass, timer.elapsed(), 300);
  }

  timer.start();
  const auto rows = db.from<vadavuv::sleep::OuraSleep>().get();
  printFigure("read and map all Oura nights", timer.elapsed(), 60);
  if (rows.size() != static_cast<std::size_t>(kNights)) {
    std::fprintf(stderr, "read %zu nights, wrote %d\n", rows.size(), kNights);
    return 1;
  }

  const QDateTime firstSample(QDate(2024, 1, 1), QTime(0, 0));
  std::vector<vadavuv::sensing::AppleHealthVitalsCompanion> vitals;
  vitals.reserve(kVitals);
  for (int i = 0; i < kVitals; ++i) vitals.push_back(benchVital(i, firstSample, device));
  timer.start();
  for (int from = 0; from < kVitals; from += kVitalsPerTransaction) {
    db.transaction([&] {
      for (int i = from; i < from + kVitalsPerTransaction && i < kVitals; ++i)
        db.insert(vitals[static_cast<std::size_t>(i)], vadavuv::db::InsertMode::orReplace);
    });
  }
  printFigure("100,000 vitals by insert-or-replace, transactions of 500", timer.elapsed(), 2000);
  const qint64 stored = db.from<vadavuv::sensing::AppleHealthVital>().count();
  if (stored != kVitals) {
    std::fprintf(stderr, "stored %lld vitals, wrote %d\n", static_cast<long long>(stored), kVitals);
    return 1;
  }
  db.close();
  return 0;
}
