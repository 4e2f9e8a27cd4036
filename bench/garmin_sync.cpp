// The Garmin run against the loopback fake of the backend: N one-hour 1 Hz activity FIT files
// (default 1,000; heart rate, power, cadence, speed, distance, position) listed, downloaded,
// imported and deleted, the 100 ms pause between files at zero (the time it would have waited is
// printed apart); then a second run, which finds the list empty. Prints times, counts, the peak
// memory and the longest gap of the UI thread's event loop while a run goes on.
// Targets: first run < 40 s, peak memory < 400 MB, no UI stall over 50 ms, second run < 1 s.
//   bench_garmin_sync [files]
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_services.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "http/backend_client.h"
#include "integrations/base_sync.h"
#include "integrations/garmin/garmin_sync.h"
#include "integrations/stored_sessions.h"
#include "integrations/sync_loading_controller.h"
#include "platform/settings_preferences_store.h"
#include "support/fake_http_server.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

using namespace vadavuv;

namespace {

namespace fitfix = training::testing;

// Reads the process's peak resident memory from Linux's /proc, in kB. The figure is a high-water
// mark that never falls, so a value printed after a run also covers the generation of the files
// before it. The result is -1 when the file can't be opened or has no such line, and a caller that
// divides by 1024 then prints 0.
long peakMemoryKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    // The label is six characters long, hence mid(6). A line such as "VmHWM:   204800 kB" is
    // trimmed to "204800 kB", and the part before the space gives 204800.
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

// One hour at 1 Hz from the start (epoch ms), with a lap and a session.
QByteArray hourActivity(std::int64_t startMs, int serial) {
  fitfix::FitFixture fit;
  fit.fileId({{fitfix::fid::type, fitfix::i(4)}, {fitfix::fid::manufacturer, fitfix::i(1)},
              {fitfix::fid::product, fitfix::i(3113)}, {fitfix::fid::serialNumber, fitfix::i(serial)},
              {fitfix::fid::timeCreated, fitfix::i(startMs)}});
  // The records run from second 0 to second 3599, so the last distance is 3599 * 8 = 28792 m, one
  // step short of the 28800 m given by the lap and the session.
  for (int s = 0; s < 3600; ++s) {
    // The LL suffix keeps the sum in 64 bits, as epoch milliseconds don't fit in 32.
    fit.record({{fitfix::rec::timestamp, fitfix::i(startMs + s * 1000LL)},
                {fitfix::rec::positionLat, fitfix::i(716'000'000 + s * 100)},
                {fitfix::rec::positionLong, fitfix::i(297'000'000 + s * 100)},
                {fitfix::rec::heartRate, fitfix::i(120 + s % 40)},
                {fitfix::rec::cadence, fitfix::i(85 + s % 10)},
                {fitfix::rec::distance, fitfix::r(s * 8.0)},
                {fitfix::rec::enhancedSpeed, fitfix::r(8.0 + (s % 60) / 60.0)},
                {fitfix::rec::power, fitfix::i(180 + s % 90)}});
  }
  fit.lap({{fitfix::lapf::startTime, fitfix::i(startMs)}, {fitfix::lapf::totalElapsedTime, fitfix::r(3600)},
           {fitfix::lapf::totalDistance, fitfix::r(28800)}});
  fit.session({{fitfix::ses::startTime, fitfix::i(startMs)}, {fitfix::ses::totalElapsedTime, fitfix::r(3600)},
               {fitfix::ses::totalDistance, fitfix::r(28800)}, {fitfix::ses::sport, fitfix::i(2)}});
  const auto bytes = fit.bytes();
  // This constructor copies the bytes, so the result stays valid after the local buffer is gone.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Reads the first column of the first row. It returns -1 for an empty result, and std::get throws
// if the column doesn't hold a qint64, so pass it only queries that yield one integer, such as
// COUNT(*).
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
  // Text that isn't a number converts to 0, and max lifts 0 and negative values to 1, so "abc" and
  // "-5" both run with a single file.
  const int files = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  // Both databases and the generated files live in here. It is declared before the stores so that
  // it is destroyed after them, when its folder is removed.
  QTemporaryDir dir;
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  duck->initialize();

  // The files wait on disk, so the fake's memory is not the run's.
  QDir fitFolder(dir.filePath(QStringLiteral("backend")));
  // Creates the folder itself. Opening a QFile for writing doesn't create missing parents, so the
  // loop below would fail without it.
  fitFolder.mkpath(QStringLiteral("."));
  QElapsedTimer generation;
  generation.start();
  const std::int64_t firstMs = fitfix::utcMs("2023-01-01T06:00:00Z");
  qint64 totalBytes = 0;
  QStringList names;
  for (int i = 0; i < files; ++i) {
    const QString name = QStringLiteral("u-%1-file.fit").arg(i);
    // Two activities fall on each day, ten hours apart: i = 0 starts on 1 January at 06:00 UTC, i
    // = 1 at 16:00 the same day and i = 2 on 2 January at 06:00. At one hour each they never
    // overlap, and each file gets its own serial number.
    const QByteArray bytes = hourActivity(firstMs + (i / 2) * 86'400'000LL + (i % 2) * 36'000'000LL, 1000 + i);
    QFile out(fitFolder.filePath(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return 1;
    totalBytes += bytes.size();
    names << name;
  }
  std::printf("generated %d FIT files (%.1f MB) in %lld ms; peak memory so far %ld MB\n", files, totalBytes / 1e6,
              static_cast<long long>(generation.elapsed()), peakMemoryKb() / 1024);

  // Guards the set of files left on the backend, which the list handler reads and the DELETE
  // handler changes.
  std::mutex listed;
  // Declared before the server, like the counters, because its handlers hold references to them.
  QSet<QString> remaining(names.begin(), names.end());
  std::atomic<int> downloads{0}, deletes{0};
  test::FakeHttpServer server;
  if (!server.start()) return 1;
  server.route(QStringLiteral("/api/garmin/data"), [&](const test::FakeHttpRequest&) {
    std::lock_guard lock(listed);
    Json data = Json::array();
    // Walks the names rather than the set, since a QSet has no defined order and the list should
    // come out the same in every process.
    for (const QString& name : names)
      if (remaining.contains(name))
        data.push_back(Json{{"filename", name.toStdString()}, {"lastModified", "2024-05-01T10:00:00Z"}});
    return test::FakeHttpResponse{200, QByteArray::fromStdString(Json{{"data", data}}.dump())};
  });
  server.routePrefix(QStringLiteral("/api/garmin/data/"), [&](const test::FakeHttpRequest& request) {
    // Takes what follows the last slash: "/api/garmin/data/u-7-file.fit" gives "u-7-file.fit".
    const QString name = request.path.section(QLatin1Char('/'), -1);
    if (request.method == "DELETE") {
      std::lock_guard lock(listed);
      // Counts requests, not successes: a second DELETE for the same name is counted too, although
      // it gets a 404.
      ++deletes;
      return remaining.remove(name) ? test::FakeHttpResponse{200, "{}"} : test::FakeHttpResponse{404, "{}"};
    }
    // A download doesn't look at the set. DELETE only takes the name off the list and leaves the
    // file on disk, so fetching a deleted file again would raise the download count instead of
    // giving a 404.
    QFile in(fitFolder.filePath(name));
    if (!in.open(QIODevice::ReadOnly)) return test::FakeHttpResponse{404, "{}"};
    ++downloads;
    return test::FakeHttpResponse{200, in.readAll(), "application/octet-stream"};
  });

  training::TrainingServices training;
  training.analytical = duck;
  auto save = training::saveTrainingSessions(*database, training);
  http::BackendClientOptions options;
  options.baseUrl = server.baseUrl();
  integrations::GarminSyncServices services;
  services.backend = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
  services.saveSessions = [save](const std::vector<training::TrainingSession>& s) { return save(s, {}); };
  services.isStored = [&](const QString& id) { return integrations::sessionStoredWithSamples(*database, duck.get(), id); };
  services.appDirectory = [&dir] { return dir.filePath(QStringLiteral("app")); };
  services.stores.database = database;
  services.stores.samples = duck;

  auto status = std::make_shared<integrations::SyncLoadingController>(std::make_shared<platform::InMemoryPreferencesStore>());
  std::atomic<qint64> pausedMs{0};
  integrations::SyncDispatcherHooks hooks;
  // Adds up the requested pauses instead of sleeping. The total is atomic, so the hook may be
  // called from another thread than the one that prints it.
  hooks.pause = [&pausedMs](int ms) { pausedMs += ms; };
  integrations::SyncDispatcher dispatcher(status, hooks);
  dispatcher.setProvider(integrations::IntegrationKind::garmin, integrations::garminBaseSync(services));

  // Starts one sync and turns the event loop until the callback reports the end. The callback
  // writes to locals by reference, which holds because the lambda doesn't return before done is
  // set. An error is only marked as "(failed)" in the output; the next run still follows.
  auto runOnce = [&](const char* label, qint64 targetMs) {
    bool done = false;
    bool failed = false;
    // The UI thread's longest gap between two turns of its loop (a 5 ms timer).
    QElapsedTimer tick;
    qint64 longestGapMs = 0;
    QTimer heartbeat;
    // The ticks also wake the wait below, so done is checked again about every 5 ms even when
    // nothing else happens.
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      // restart() returns the time since the previous tick and begins the next gap. An idle loop
      // therefore shows about 5 ms, and a handler that blocks for 60 ms shows at least 60.
      longestGapMs = std::max(longestGapMs, tick.restart());
    });
    QElapsedTimer timer;
    timer.start();
    // Must come before the heartbeat, as restart() is undefined on a timer that was never started.
    tick.start();
    heartbeat.start();
    dispatcher.sync(integrations::GarminIntegration(), DateTimeRange{}, [&](std::exception_ptr error) {
      failed = error != nullptr;
      done = true;
    });
    // Waits in the event loop as the application's UI thread does: a loop that never blocks took a
    // whole core from the run on a loaded machine.
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Taken before the queries below, so counting the stored rows isn't part of the run's time.
    const qint64 ms = timer.elapsed();
    heartbeat.stop();
    // Whole megabytes, rounded down: 409,599 kB gives 399 and stays within the target, 409,600 kB
    // gives 400 and is marked OVER.
    const long peakMb = peakMemoryKb() / 1024;
    const auto over = [](bool missed) { return missed ? " OVER" : ""; };
    std::printf("%s: %lld ms (target < %lld ms)%s%s, %lld sessions and %lld samples stored, %d downloads and %d deletes so "
                "far, %lld files left on the backend, longest UI gap %lld ms (target <= 50 ms)%s, peak memory %ld MB "
                "(target < 400 MB)%s\n",
                label, static_cast<long long>(ms), static_cast<long long>(targetMs), over(ms >= targetMs),
                failed ? " (failed)" : "",
                static_cast<long long>(countOf(*database, "SELECT COUNT(*) FROM training_sessions")),
                static_cast<long long>(duck->executeWithConnection([](duck::DuckDBConnection& c) {
                  const auto r = c.query(QStringLiteral("SELECT COUNT(*) FROM training_samples"));
                  return r.rows.empty() ? qint64(-1) : static_cast<qint64>(std::get<std::int64_t>(r.rows[0][0]));
                })),
                downloads.load(), deletes.load(), static_cast<long long>(remaining.size()),
                static_cast<long long>(longestGapMs), over(longestGapMs > 50), peakMb, over(peakMb >= 400));
  };
  runOnce("first run", 40000);
  std::printf("pauses at zero; the run would have waited %lld s in them\n",
              static_cast<long long>(pausedMs.load() / 1000));
  // Uses the same stores, server and counters as the first run. Since the counters aren't reset,
  // equal download figures on both lines mean that this run fetched nothing.
  runOnce("second run", 1000);
  duck->close();
  database->close();
  return 0;
}
