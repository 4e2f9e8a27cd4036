// Fetches 28 Oura nights with their heart-rate, HRV and movement series from a loopback fake of
// the maker's backend and saves them (rows and series) into a scratch database, as the Oura run
// does for one chunk; prints the time and the peak memory.
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/devices/device_service.h"
#include "features/sleep/sync/oura_sleep_sync.h"
#include "features/sleep/sync/sleep_night_batch.h"
#include "http/backend_client.h"
#include "support/fake_http_server.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Builds a set of nights as JSON, serves it from a server inside the process, and times fetching
// and saving it in one batch. The payloads, both stores, the server and the client are all ready
// before the timer starts, so only the fetch and the save are measured. The fetched records are
// then saved a second time, night by night, under a separate timer. A slow run is only marked in
// the output; a server that doesn't start or a failed fetch ends the program with 1.
constexpr int kBenchNights = 28;

// The figures agree on a night of eight hours, 23:00 to 07:00 at UTC+3: 28,800 s in bed, 96 values
// at 300 s and 960 movement values at 30 s. Keep them in step when changing one. `i` shifts each
// series, so nights differ but every run sends the same data.
vadavuv::Json benchOuraNight(int i) {
  const QDate day = QDate(2024, 5, 1).addDays(i);
  const QString start = QDateTime(day.addDays(-1), QTime(23, 0), Qt::OffsetFromUTC, 10800).toString(Qt::ISODate);
  const QString end = QDateTime(day, QTime(7, 0), Qt::OffsetFromUTC, 10800).toString(Qt::ISODate);
  vadavuv::Json hr = vadavuv::Json::array();
  vadavuv::Json hrv = vadavuv::Json::array();
  for (int k = 0; k < 96; ++k) {
    hr.push_back(48 + (k * 7 + i) % 20);
    hrv.push_back(30 + (k * 5 + i) % 40);
  }
  std::string movement;
  // Sent as one comma-separated string, not an array; the check on k avoids a leading comma. Night
  // 0 begins "1,2,3,4,1".
  for (int k = 0; k < 960; ++k) movement += (k ? "," : "") + std::to_string(1 + (k + i) % 4);
  return vadavuv::Json{{"id", "bench-" + std::to_string(i)},
                       {"day", day.toString(Qt::ISODate).toStdString()},
                       {"type", "long_sleep"},
                       {"bedtime_start", start.toStdString()},
                       {"bedtime_end", end.toStdString()},
                       {"average_heart_rate", 55.0},
                       {"average_hrv", 45},
                       {"total_sleep_duration", 26000},
                       {"time_in_bed", 28800},
                       {"sleep_phase_5_min", std::string(96, '2')},
                       {"heart_rate", {{"interval", 300}, {"items", hr}}},
                       {"heart_rate_start", start.toStdString()},
                       {"heart_rate_interval", 300},
                       {"hrv", {{"interval", 300}, {"items", hrv}}},
                       {"hrv_start", start.toStdString()},
                       {"hrv_interval", 300},
                       {"movement_30_sec", movement}};
}

long peakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes, so this gives whole megabytes, rounded down.
  return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  vadavuv::pinProcessTimeZone();
  vadavuv::fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  vadavuv::db::VadavuvDatabase db(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  vadavuv::duck::DuckDBService duck(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  duck.initialize();

  vadavuv::Json nights = vadavuv::Json::array();
  vadavuv::Json daily = vadavuv::Json::array();
  for (int i = 0; i < kBenchNights; ++i) {
    nights.push_back(benchOuraNight(i));
    // The night objects hold no score; it comes from this second list, which has one entry for
    // each night's day. Scores run from 70 to 89 and start over at i = 20.
    daily.push_back(vadavuv::Json{{"id", "d" + std::to_string(i)},
                                  {"day", QDate(2024, 5, 1).addDays(i).toString(Qt::ISODate).toStdString()},
                                  {"score", 70 + i % 20},
                                  {"contributors", {{"timing", 80}}}});
  }
  vadavuv::test::FakeHttpServer server;
  if (!server.start()) return 1;
  server.route(QStringLiteral("/api/oura/proxy/v2/usercollection/sleep"),
               vadavuv::test::FakeHttpResponse{200, QByteArray::fromStdString(vadavuv::Json{{"data", nights}}.dump())});
  server.route(QStringLiteral("/api/oura/proxy/v2/usercollection/daily_sleep"),
               vadavuv::test::FakeHttpResponse{200, QByteArray::fromStdString(vadavuv::Json{{"data", daily}}.dump())});
  vadavuv::http::BackendClientOptions options;
  options.baseUrl = server.baseUrl();
  vadavuv::http::BackendClient backend(options, nullptr, nullptr);
  vadavuv::devices::DeviceService devices(db);
  // Opened ahead of the timer, so the cost of opening isn't counted in the fetch or the save.
  db.open();

  QElapsedTimer timer;
  timer.start();
  // The first night's bedtime is on 30 April, a day before its date, and 28 May is the date of the
  // last of the 28 nights.
  const auto fetched = vadavuv::sleep::fetchOuraSleepForRange(backend, QDateTime(QDate(2024, 4, 30), QTime(0, 0)),
                                                              QDateTime(QDate(2024, 5, 28), QTime(0, 0)));
  // The timer keeps running, so totalMs below includes this part; the save alone is the difference
  // between the two.
  const qint64 fetchMs = timer.elapsed();
  if (fetched.isFailure()) {
    std::printf("fetch failed: %s\n", qPrintable(fetched.error()));
    return 1;
  }
  // As the Oura run saves a chunk: one batch.
  const auto errors = vadavuv::sleep::saveOuraSleepNights({db, &duck}, fetched.value(), devices);
  const qint64 totalMs = timer.elapsed();
  const int failed = vadavuv::sleep::failedSleepNights(errors);
  // For comparison: the same nights saved again one at a time (a commit of each store per night).
  QElapsedTimer single;
  single.start();
  // These nights are already stored by the batch, so this times saving over existing rows. The
  // outcomes don't enter the failed count.
  for (const auto& record : fetched.value()) vadavuv::sleep::saveOuraSleepJson({db, &duck}, record, devices);
  const qint64 singleMs = single.elapsed();
  // Counted after both passes, so it also tells whether the second one replaced rows or added
  // them: 28 against 56.
  const auto rows = db.select(QStringLiteral("SELECT COUNT(*) FROM oura_sleeps"));
  std::printf("%-58s %6lld ms (of which fetch %lld ms; target < 1000 ms)%s\n", "28 Oura nights with series fetched and saved",
              static_cast<long long>(totalMs), static_cast<long long>(fetchMs), totalMs < 1000 ? "" : "  OVER");
  std::printf("%-58s %6lld ms\n", "the same 28 nights saved again one at a time", static_cast<long long>(singleMs));
  // COUNT(*) without grouping yields one row even for an empty table, so front() has something to
  // return.
  std::printf("failed nights: %d, rows stored: %lld, peak memory: %ld MB\n", failed,
              static_cast<long long>(std::get<qint64>(rows.front().values().front())), peakMemoryMb());
  duck.close();
  db.close();
  return 0;
}
