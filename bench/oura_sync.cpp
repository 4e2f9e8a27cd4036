// The Oura run against the loopback fake of the backend over ten years (3,653 days, 131 chunks
// of 28 days), each night with its heart-rate, HRV and movement series: prints the time, the
// nights and series stored (each night once, though neighbouring chunks share a day) and the peak
// memory. Target: under 60 s.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "http/backend_client.h"
#include "integrations/base_sync.h"
#include "integrations/oura/oura_sync.h"
#include "integrations/sync_loading_controller.h"
#include "platform/settings_preferences_store.h"
#include "support/fake_http_server.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <atomic>
#include <cstdio>

using namespace vadavuv;

namespace {

// Reads the kernel's high-water mark of resident memory, which Linux gives in kB, so one call at
// the end covers the whole run. A line such as "VmHWM:   204800 kB" loses its six-character label,
// is trimmed and then cut at the space, giving 204800. Returns -1 where the file can't be opened
// or has no such line.
long peakMemoryKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

// Builds a night purely from its date, so a day requested by two neighbouring chunks comes back
// with the same id and the same values. The night runs from 23:00 the day before to 07:00, which
// is 28,800 seconds, and the series fill it exactly: 96 items at 300 s and 960 movement values at
// 30 s. If the hours change, these counts must change with them.
Json ouraNightOf(const QDate& day) {
  const int i = static_cast<int>(day.toJulianDay() % 97);
  // The fixed offset of 7200 s writes +02:00 into the text, so the bedtimes don't depend on the
  // time zone of the machine.
  const QString start = QDateTime(day.addDays(-1), QTime(23, 0), Qt::OffsetFromUTC, 7200).toString(Qt::ISODate);
  const QString end = QDateTime(day, QTime(7, 0), Qt::OffsetFromUTC, 7200).toString(Qt::ISODate);
  Json hr = Json::array();
  Json hrv = Json::array();
  // The day's i shifts the pattern: with i = 0 the heart rate starts 48, 55, 62, 49. Values stay
  // within 48 to 67 for heart rate and 30 to 69 for HRV.
  for (int k = 0; k < 96; ++k) {
    hr.push_back(48 + (k * 7 + i) % 20);
    hrv.push_back(30 + (k * 5 + i) % 40);
  }
  std::string movement;
  for (int k = 0; k < 960; ++k) movement += (k ? "," : "") + std::to_string(1 + (k + i) % 4);
  return Json{{"id", "oura-" + day.toString(Qt::ISODate).toStdString()},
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

// The days the request names, both ends included, within the generated years.
std::pair<QDate, QDate> requestedDays(const test::FakeHttpRequest& request) {
  // Everything after the first question mark is the query. A date that is missing or malformed
  // becomes an invalid QDate, not an error.
  const QUrlQuery query(request.path.section(QLatin1Char('?'), 1));
  return {QDate::fromString(query.queryItemValue(QStringLiteral("start_date")), Qt::ISODate),
          QDate::fromString(query.queryItemValue(QStringLiteral("end_date")), Qt::ISODate)};
}

// Expects a query with one integer column: std::get throws if the value holds another type. No
// rows give -1, which can't be mistaken for a count.
qint64 countOf(db::Database& database, const char* sql) {
  const auto rows = database.select(QString::fromLatin1(sql));
  return rows.empty() ? -1 : std::get<qint64>(rows.front().values().front());
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  QTemporaryDir dir;
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  duck->initialize();

  const QDate lastDay(2024, 12, 31);
  // Going back 3,652 days with both ends counted makes 3,653 nights, starting on 1 January 2015;
  // three of the years are leap years.
  const QDate firstDay = lastDay.addDays(-3652);
  // Declared before the server, so it is destroyed after it and the handler's reference stays
  // valid. Being atomic, it may be raised on another thread than the one that prints it.
  std::atomic<int> served{0};
  test::FakeHttpServer server;
  if (!server.start()) return 1;
  server.route(QStringLiteral("/api/oura/proxy/v2/usercollection/sleep"), [&](const test::FakeHttpRequest& request) {
    const auto [from, to] = requestedDays(request);
    Json data = Json::array();
    // Clamps the request to the generated years: 20 December 2024 to 16 January 2025 yields the 12
    // nights up to 31 December.
    for (QDate d = std::max(from, firstDay); d.isValid() && d <= std::min(to, lastDay); d = d.addDays(1)) {
      data.push_back(ouraNightOf(d));
      // Counts nights sent, not distinct ones, so days shared by two chunks can push this above
      // the number stored.
      ++served;
    }
    return test::FakeHttpResponse{200, QByteArray::fromStdString(Json{{"data", data}}.dump())};
  });
  server.route(QStringLiteral("/api/oura/proxy/v2/usercollection/daily_sleep"), [&](const test::FakeHttpRequest& request) {
    const auto [from, to] = requestedDays(request);
    Json data = Json::array();
    for (QDate d = std::max(from, firstDay); d.isValid() && d <= std::min(to, lastDay); d = d.addDays(1)) {
      data.push_back(Json{{"id", "d-" + d.toString(Qt::ISODate).toStdString()},
                          {"day", d.toString(Qt::ISODate).toStdString()},
                          {"score", 70 + d.day() % 20},
                          {"contributors", {{"timing", 80}}}});
    }
    return test::FakeHttpResponse{200, QByteArray::fromStdString(Json{{"data", data}}.dump())};
  });

  http::BackendClientOptions options;
  options.baseUrl = server.baseUrl();
  integrations::OuraSyncServices services;
  services.backend = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
  services.stores.database = database;
  services.stores.samples = duck;

  auto status = std::make_shared<integrations::SyncLoadingController>(std::make_shared<platform::InMemoryPreferencesStore>());
  integrations::SyncDispatcherHooks hooks;
  // A wait requested through this hook returns at once, so it adds no idle time to the measured
  // run.
  hooks.pause = [](int) {};
  integrations::SyncDispatcher dispatcher(status, hooks);
  dispatcher.setProvider(integrations::IntegrationKind::oura, integrations::ouraBaseSync(services));
  const DateTimeRange range{QDateTime(firstDay, QTime(0, 0)), QDateTime(lastDay, QTime(0, 0))};
  // Worked out here for the printed count; the dispatcher is given the range, not these chunks.
  const auto chunks = integrations::ouraChunks(range.start, range.end);

  bool done = false;
  bool failed = false;
  QElapsedTimer timer;
  timer.start();
  // The callback sets failed before done, since done is what ends the loop below. If it ran before
  // sync returned, the loop would simply be skipped.
  dispatcher.sync(integrations::OuraIntegration(), range, [&](std::exception_ptr error) {
    failed = error != nullptr;
    done = true;
  });
  // Waits in the event loop as the application's UI thread does: a loop that never blocks took a
  // whole core from the run on a loaded machine.
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  // Taken before the counting queries, so they don't add to the result.
  const qint64 ms = timer.elapsed();
  const qint64 nights = countOf(*database, "SELECT COUNT(*) FROM oura_sleeps");
  const qint64 distinctDays = countOf(*database, "SELECT COUNT(DISTINCT day) FROM oura_sleeps");
  // The series are counted in DuckDB, a night once however many samples it has. The cast matters
  // because std::int64_t and qint64 can be distinct types, and both returns must agree for the
  // lambda's return type to be deduced.
  const qint64 seriesNights = duck->executeWithConnection([](duck::DuckDBConnection& c) {
    const auto r = c.query(QStringLiteral("SELECT COUNT(DISTINCT duckdb_sleep_id) FROM sleep_samples"));
    return r.rows.empty() ? qint64(-1) : static_cast<qint64>(std::get<std::int64_t>(r.rows[0][0]));
  });
  std::printf("ten years of Oura nights, %zu chunks: %lld ms%s (target < 60000 ms)%s\n", chunks.size(),
              static_cast<long long>(ms), failed ? " (failed)" : "", ms < 60000 ? "" : "  OVER");
  // An unknown peak of -1 kB prints as 0 MB, because integer division drops the fraction.
  std::printf("nights served %d, stored %lld (%lld days, %s), nights with series %lld, peak memory %ld MB\n",
              served.load(), static_cast<long long>(nights), static_cast<long long>(distinctDays),
              nights == distinctDays ? "each once" : "DUPLICATES", static_cast<long long>(seriesNights),
              peakMemoryKb() / 1024);
  duck->close();
  database->close();
  return 0;
}
