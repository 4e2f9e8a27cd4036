// Sleep reads on a generated store of ten years of Oura, Polar and Garmin nights (3,653 of each,
// about 11,000), the last 30 nights of each provider with minute samples in the analytical store,
// and prints the times (median of 7 runs after one warm-up) and the peak memory:
//   - the engine's sleep metrics (duration, score, heart rate, HRV) for a year  (target < 50 ms)
//   - getSleepForRange for a year, every provider                             (target < 40 ms)
//   - the search results of all ten years                                     (target < 150 ms)
//   - one night by id with its samples                                        (target < 20 ms)
// With an argument, the store is written to that folder (as the app's database files) and kept.
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/sleep/sleep_samples.h"
#include "data/vadavuv_database.h"
#include "features/sleep/data/sleep_domain_reader.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/data/sleep_range_map.h"
#include "features/sleep/data/sleep_search_results.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace vadavuv {
namespace {

// Fills a row database and an analytical store with generated nights, then times reads over them
// and prints each median beside its target. generateStore has to run first; it writes rows for
// every night but samples only for the last ones. After that medianMs repeats a read, passed as a
// lambda that returns its row count, and printFigure turns the result into a line. The nights end
// today, so the one-year window and the single-night lookups land on data whatever the date of the
// run. A missed target only marks its line: the exit code stays 0.
constexpr int kNights = 3653;
constexpr int kNightsWithSamples = 30;
// Odd, so the sorted times have one middle element, at index 7 / 2 = 3.
constexpr int kRuns = 7;

// Reads the high-water mark Linux keeps for the process from a line such as "VmHWM:  20480 kB":
// the six-character label is cut, the padding trimmed and the first word, 20480, parsed. Returns
// -1 if the file can't be opened or has no such line.
long peakResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  return -1;
}

// The result is in microseconds despite the name, and printFigure expects that unit. Each run
// overwrites `count`, so it ends as the last run's row count and shows whether the read found
// anything.
qint64 medianMs(const std::function<std::size_t()>& run, std::size_t& count) {
  count = run();  // warm-up
  std::vector<qint64> times;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer t;
    t.start();
    count = run();
    times.push_back(t.nsecsElapsed() / 1000);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The time comes in microseconds but the target in milliseconds, hence the scaling by 1000: 49,900
// against 50 prints 49.90 ms unmarked, while exactly 50,000 is already OVER.
void printFigure(const char* what, qint64 us, qint64 targetMs, std::size_t count) {
  std::printf("%-52s %8.2f ms (target < %lld ms)  %zu rows%s\n", what, us / 1000.0, static_cast<long long>(targetMs),
              count, us < targetMs * 1000 ? "" : "  OVER");
}

// Comma-separated "epoch milliseconds;value" pairs, one a minute. Values cycle through 13 steps:
// with base 50, minute 12 gives 62 and minute 13 is back at 50.
QString minuteSeries(const QDateTime& start, int minutes, int base) {
  QStringList items;
  for (int m = 0; m < minutes; ++m) items << QStringLiteral("%1;%2").arg(start.addSecs(m * 60).toMSecsSinceEpoch()).arg(base + m % 13);
  return items.join(QLatin1Char(','));
}

// The same minutes as JSON object text, the epoch milliseconds being quoted keys. Values run from
// base to base + modulo - 1, so base 1 with modulo 3 repeats 1, 2, 3.
QString minuteObject(const QDateTime& start, int minutes, int base, int modulo) {
  QStringList items;
  for (int m = 0; m < minutes; ++m)
    items << QStringLiteral("\"%1\": %2").arg(start.addSecs(m * 60).toMSecsSinceEpoch()).arg(base + m % modulo);
  return QLatin1Char('{') + items.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void generateStore(db::Database& db, duck::DuckDBService& duck, const QDate& firstDay) {
  // One transaction spans all 10,959 row inserts, so the generation doesn't pay for a commit per
  // row.
  db.transaction([&] {
    for (int i = 0; i < kNights; ++i) {
      const QDate day = firstDay.addDays(i);
      const QString dayText = day.toString(Qt::ISODate);
      // A night is dated by the morning it ends, so it starts the evening before, in local time. i
      // % 29 keeps the minute between 30 and 58; a minute of 60 would make the QTime invalid.
      const QDateTime start(day.addDays(-1), QTime(22, 30 + i % 29));
      // Between 7 h and 8 h 29 min: i = 89 gives 25,200 + 5,340 = 30,540 s.
      const qint64 bed = 7 * 3600 + (i % 90) * 60;
      const QDateTime end = start.addSecs(bed);
      // Values bind by position, and this column list has bedtime_end before bedtime_start, so the
      // end is passed first, unlike in the two inserts below. Total sleep is the time in bed less
      // 30 minutes.
      db.execute(QStringLiteral(
                     "INSERT INTO oura_sleeps (id, average_breath, average_heart_rate, average_hrv, awake_time, bedtime_end, "
                     "bedtime_start, day, deep_sleep_duration, efficiency, latency, light_sleep_duration, low_battery_alert, "
                     "lowest_heart_rate, readiness_score, sleep_score, rem_sleep_duration, restless_periods, sleep_phase5_min, "
                     "time_in_bed, total_sleep_duration, type) VALUES (?, 14.5, ?, ?, 1200, ?, ?, ?, 4800, 90, 600, 13000, 0, "
                     "45, 80, ?, 5400, 150, ?, ?, ?, 'long_sleep')"),
                 {QStringLiteral("oura-%1").arg(i), 50.0 + i % 9, qint64(40 + i % 30), qint64(end.toSecsSinceEpoch()),
                  qint64(start.toSecsSinceEpoch()), dayText, qint64(60 + i % 35), QString(96, QLatin1Char('2')), bed,
                  bed - 1800});
      // No id column is filled here: the date identifies the night, both when its samples are
      // saved and in the "<date>-polar" id read at the end. The start is five minutes later than
      // the other two providers'.
      db.execute(QStringLiteral(
                     "INSERT INTO polar_sleeps (date, start_time, end_time, device_id, continuity, continuity_class, light_sleep, "
                     "deep_sleep, rem_sleep, unrecognized_sleep, sleep_score, total_interruption_duration, "
                     "short_interruption_duration, long_interruption_duration, sleep_charde, sleep_goal, hypnogram, "
                     "heart_rate_avg, hrv_avg, breathing_rate_avg, nightly_recharge_status) VALUES (?, ?, ?, 'A1', 3.2, 3, "
                     "14000, 5000, 6000, 300, ?, 1500, 900, 600, 4, 28800, '{\"23:30\": 1, \"01:10\": 2}', ?, ?, 13.5, 4)"),
                 {dayText, qint64(start.addSecs(300).toSecsSinceEpoch()), qint64(end.toSecsSinceEpoch()),
                  qint64(65 + i % 30), qint64(50 + i % 10), qint64(35 + i % 20)});
      db.execute(QStringLiteral(
                     "INSERT INTO garmin_sleeps (summary_id, calendar_date, duration_in_seconds, total_nap_duration_in_seconds, "
                     "start_time, end_time, start_time_offset_in_seconds, unmeasurable_sleep_in_seconds, "
                     "deep_sleep_duration_in_seconds, light_sleep_duration_in_seconds, rem_sleep_in_seconds, "
                     "awake_duration_in_seconds, sleep_levels_map, validation, hrv_average, sleep_score) VALUES (?, ?, ?, 0, ?, "
                     "?, 7200, 0, 5000, 15000, 6000, 900, ?, 'DEVICE', ?, ?)"),
                 {QStringLiteral("garmin-%1").arg(i), dayText, bed, qint64(start.toSecsSinceEpoch()),
                  qint64(end.toSecsSinceEpoch()),
                  QStringLiteral(R"({"0": "light", "3600": "deep", "7200": "rem", "10800": "light", "14400": "awake"})"),
                  qint64(45 + i % 15), qint64(70 + i % 25)});
    }
  });
  // Indexes 3623 to 3652. Ids, day and start must be worked out exactly as in the loop above, or
  // the samples would match no row or begin at another time.
  for (int i = kNights - kNightsWithSamples; i < kNights; ++i) {
    const QDate day = firstDay.addDays(i);
    const QDateTime start(day.addDays(-1), QTime(22, 30 + i % 29));
    // Seven hours is the shortest time in bed generated above, so the last sample, at minute 419,
    // still falls before the end of its night.
    const int minutes = 7 * 60;
    QStringList hr, hrv, movement;
    for (int m = 0; m < minutes; ++m) {
      hr << QString::number(50 + m % 11);
      hrv << QString::number(40 + m % 17);
      movement << QString::number(1 + m % 3);
    }
    // These lists hold bare values, so their times rest on the start and the 60-second interval
    // passed along. The Polar and Garmin texts below carry a timestamp with each value instead.
    duck::saveOuraSleepSamples(&duck, QStringLiteral("oura-%1").arg(i), hr.join(QLatin1Char(',')), hrv.join(QLatin1Char(',')),
                               movement.join(QLatin1Char(',')), start, start, 60.0, 60.0);
    duck::savePolarSleepSamples(&duck, day.toString(Qt::ISODate), minuteSeries(start, minutes, 50),
                                minuteSeries(start, minutes, 40), std::nullopt, minuteObject(start, minutes, 1, 3));
    duck::saveGarminSleepSamples(&duck, QStringLiteral("garmin-%1").arg(i), minuteObject(start, minutes, 40, 17),
                                 minuteObject(start, minutes, 20, 30), minuteObject(start, minutes, 50, 11),
                                 minuteObject(start, minutes, 1, 3));
  }
}

}  // namespace

int runSleepQueriesBench(int argc, char** argv) {
  // Declared before both stores, so it is destroyed after them and its folder is removed last.
  QTemporaryDir scratch;
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
  db::VadavuvDatabase db(folder + QStringLiteral("/beta-vadavuv.sqlite"));
  duck::DuckDBService duck(folder, QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  duck.initialize();
  if (!duck.isInitialized()) {
    std::fprintf(stderr, "the analytical store did not open\n");
    return 1;
  }
  const QDate today = QDate::currentDate();
  // kNights - 1 because today counts as a night: index 0 lies 3,652 days back and index 3652 is
  // today.
  const QDate firstDay = today.addDays(-(kNights - 1));
  QElapsedTimer generation;
  generation.start();
  generateStore(db, duck, firstDay);
  std::printf("generated %d nights of each of Oura, Polar and Garmin, %d with minute samples, in %lld ms\n", kNights,
              kNightsWithSamples, static_cast<long long>(generation.elapsed()));

  // 364 days back plus today makes 365 calendar days, both ends included.
  const QDateTime yearStart(today.addDays(-364), QTime(0, 0));
  const QDateTime yearEnd(today, QTime(23, 59, 59));
  std::size_t count = 0;

  const core::VadavuvMetricQuery engine({std::make_shared<sleep::SleepDomainReader>(db)}, nullptr);
  const QStringList metrics{QStringLiteral("sleep.duration"), QStringLiteral("sleep.sleep_score"),
                            QStringLiteral("sleep.hr_average"), QStringLiteral("sleep.hrv_average")};
  qint64 us = medianMs([&] { return engine.query(metrics, DateTimeRange{yearStart, yearEnd}).rows.size(); }, count);
  printFigure("engine: 4 sleep metrics for a year (day rows)", us, 50, count);

  // The same metrics and window read without the engine, so the gap to the figure above is roughly
  // the engine's own share.
  sleep::SleepRangeMapOptions readerOptions;
  readerOptions.variables = metrics;
  us = medianMs([&] { return sleep::getSleepForRangeMap(db, yearStart, yearEnd, readerOptions).size(); }, count);
  printFigure("  of which the sleep rows (getSleepForRangeMap)", us, 50, count);
  for (const char* provider : {"oura", "polar", "garmin"}) {
    // The options object is reused and the filter stays set, so the read across all providers has
    // to come before this loop.
    readerOptions.integration = QString::fromLatin1(provider);
    us = medianMs([&] { return sleep::getSleepForRangeMap(db, yearStart, yearEnd, readerOptions).size(); }, count);
    const QByteArray label = QStringLiteral("    %1 rows").arg(QLatin1String(provider)).toUtf8();
    printFigure(label.constData(), us, 50, count);
  }

  us = medianMs([&] { return sleep::getSleepForRange(db, yearStart, yearEnd).size(); }, count);
  printFigure("getSleepForRange: a year, every provider", us, 40, count);

  us = medianMs([&] { return sleep::getSleepSearchResults(db).size(); }, count);
  printFigure("search results: ten years", us, 150, count);

  // Index 3651 is yesterday's night, which is among the 30 with samples. Polar's id is built from
  // that same day.
  for (const QString& id : {QStringLiteral("garmin-%1").arg(kNights - 2), QStringLiteral("oura-%1").arg(kNights - 2),
                            QStringLiteral("%1-polar").arg(firstDay.addDays(kNights - 2).toString(Qt::ISODate))}) {
    // Written by the lambda on each run and read afterwards for the label. A night that isn't
    // found gives 0 samples and 0 rows.
    std::size_t samples = 0;
    us = medianMs(
        [&] {
          const auto night = sleep::getSleepByIdWithSamples(db, &duck, id);
          samples = night ? night->hrSamples.size() : 0;
          return night ? std::size_t(1) : std::size_t(0);
        },
        count);
    const QByteArray label = QStringLiteral("one night by id with samples (%1, %2 HR)").arg(id).arg(samples).toUtf8();
    printFigure(label.constData(), us, 20, count);
  }
  // The mark covers the whole process, so generating the store counts as well as the reads.
  std::printf("peak resident memory: %.1f MB\n", peakResidentKb() / 1024.0);
  duck.close();
  db.close();
  return 0;
}

}  // namespace vadavuv

int main(int argc, char** argv) {
  // As the application does at its start.
  vadavuv::pinProcessTimeZone();
  vadavuv::fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  return vadavuv::runSleepQueriesBench(argc, argv);
}
