// The Intervals.icu run against the loopback server: N one-hour activities (default 1,000) with
// 1 Hz streams (heart rate, power, cadence, speed, altitude, distance, position), the batch pause
// at zero (the pauses it would have waited are printed apart), then the same range again; and
// ten years of wellness (3,653 days) stored twice. Prints times, counts and peak memory. Targets:
// the first run under 45 s, the second under 3 s, each wellness pass under 3 s, peak memory under
// 400 MB.
//   bench_intervals_sync [activities]
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_services.h"
#include "features/training/model/session_model.h"
#include "integrations/base_sync.h"
#include "integrations/intervals/intervals_api_client.h"
#include "integrations/intervals/intervals_sync.h"
#include "integrations/intervals/intervals_wellness_sync.h"
#include "integrations/sync_loading_controller.h"
#include "platform/secure_credential_store.h"
#include "platform/settings_preferences_store.h"
#include "support/fake_http_server.h"
#include "vadavuv_logger/log_manager.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <cmath>
#include <cstdio>

using namespace vadavuv;

namespace {

// Returns the kernel's peak resident size for this process in kB, or -1 if it can't be read. As a
// peak it covers everything since the start, including the fake server's replies, which are held
// in this process.
long peakMemoryKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

// Builds a single stream body that is served for every activity. The arrays are parallel: index i
// is second i in each of them, so a new series needs 3600 values as well. The "time" stream is
// sent empty.
QByteArray benchStreams() {
  Json hr = Json::array(), power = Json::array(), cadence = Json::array(), speed = Json::array(),
       altitude = Json::array(), distance = Json::array(), lat = Json::array(), lng = Json::array();
  for (int i = 0; i < 3600; ++i) {
    hr.push_back(120 + (i % 40));
    power.push_back(180 + (i % 90));
    cadence.push_back(85 + (i % 10));
    // The sine keeps the speed between 7 and 9 and the altitude on the next line between 80 and
    // 120, with values that change from second to second.
    speed.push_back(8.0 + std::sin(i / 60.0));
    altitude.push_back(100.0 + std::sin(i / 300.0) * 20.0);
    distance.push_back(i * 8.0);
    lat.push_back(60.17 + i * 1e-5);
    lng.push_back(24.94 + i * 1e-5);
  }
  // The same values go out under both "watts" and "power". Position is a single stream with two
  // arrays, latitude in "data" and longitude in "data2".
  const Json streams = Json::array({Json{{"type", "time"}, {"data", Json::array()}},
                                    Json{{"type", "heartrate"}, {"data", hr}},
                                    Json{{"type", "watts"}, {"data", power}},
                                    Json{{"type", "power"}, {"data", power}},
                                    Json{{"type", "cadence"}, {"data", cadence}},
                                    Json{{"type", "velocity_smooth"}, {"data", speed}},
                                    Json{{"type", "altitude"}, {"data", altitude}},
                                    Json{{"type", "distance"}, {"data", distance}},
                                    Json{{"type", "latlng"}, {"data", lat}, {"data2", lng}}});
  return QByteArray::fromStdString(streams.dump());
}

// Builds the activity list with two rides a day, at 06:00 and 17:00 UTC, so 1,000 activities fill
// 500 days. The ids b0, b1 and so on are unique within the list.
QByteArray benchActivities(int n, const QDate& first) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) {
    const QDateTime start(first.addDays(i / 2), QTime(i % 2 ? 17 : 6, 0), Qt::UTC);
    list.push_back(Json{{"id", QStringLiteral("b%1").arg(i).toStdString()},
                        {"type", "Ride"},
                        {"start_date", start.toString(Qt::ISODate).toStdString()},
                        {"start_date_local", start.addSecs(7200).toString("yyyy-MM-ddTHH:mm:ss").toStdString()},
                        {"elapsed_time", 3600},
                        {"distance", 28800.0},
                        {"average_speed", 8.0},
                        {"average_heartrate", 140},
                        {"device_name", "Garmin Edge 840"}});
  }
  return QByteArray::fromStdString(list.dump());
}

// One entry per consecutive day, with the date as its id, for example "2015-01-01". The step count
// grows by one each day, so no two days are identical.
QByteArray benchWellness(const QDate& first, int days) {
  Json list = Json::array();
  for (int i = 0; i < days; ++i) {
    list.push_back(Json{{"id", first.addDays(i).toString(Qt::ISODate).toStdString()},
                        {"sleep_secs", 27000 + i % 600},
                        {"sleep_score", 80.0},
                        {"restingHR", 48},
                        {"hrv", 60.5},
                        {"stress", 2},
                        {"mood", 3},
                        {"steps", 9000 + i}});
  }
  return QByteArray::fromStdString(list.dump());
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  // Without an argument 1,000 activities are used; zero, negative or unreadable values become 1.
  const int activities = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  // Declared ahead of both stores, so the folder is removed only after they are destroyed.
  QTemporaryDir dir;
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  duck->initialize();

  test::FakeHttpServer server;
  if (!server.start()) return 1;
  const QDate first(2023, 1, 1);
  // Built once before any timing starts, so generating the JSON isn't part of the measured runs.
  const QByteArray streams = benchStreams();
  server.route(QStringLiteral("/api/v1/athlete/i1/activities"),
               test::FakeHttpResponse{200, benchActivities(activities, first)});
  server.routePrefix(QStringLiteral("/api/v1/activity/"), [&streams](const test::FakeHttpRequest&) {
    return test::FakeHttpResponse{200, streams};
  });
  server.route(QStringLiteral("/api/v1/athlete/i1/sport-settings"), test::FakeHttpResponse{200, "[]"});
  // Empty while the activity runs are timed. The route is set again with ten years of days before
  // the wellness passes.
  server.route(QStringLiteral("/api/v1/athlete/i1/wellness"), test::FakeHttpResponse{200, "[]"});

  auto credentials = std::make_shared<integrations::IntervalsCredentialsStorage>(
      std::make_shared<platform::InMemoryCredentialStore>(false));
  // The athlete id must match the "i1" in the routes above. It is stored before the first sync,
  // which gets its credentials from this storage.
  credentials->saveCredentials(QStringLiteral("bench"), QStringLiteral("i1"));
  training::TrainingServices training;
  training.analytical = duck;
  auto save = training::saveTrainingSessions(*database, training);

  integrations::IntervalsSyncServices services;
  services.credentials = credentials;
  services.clientOptions.siteUrl = server.baseUrl();
  services.database = database;
  services.saveSessions = [save](const std::vector<training::TrainingSession>& s) { return save(s, {}); };
  services.storedSessions = [&] { return integrations::storedIntervalsSessions(*database, duck.get()); };

  auto status = std::make_shared<integrations::SyncLoadingController>(std::make_shared<platform::InMemoryPreferencesStore>());
  std::atomic<qint64> pausedMs{0};
  integrations::SyncDispatcherHooks hooks;
  // Records the wait that was asked for and returns at once, so the run's time holds no sleeping.
  hooks.pause = [&pausedMs](int ms) { pausedMs += ms; };
  integrations::SyncDispatcher dispatcher(status, hooks);
  dispatcher.setProvider(integrations::IntegrationKind::intervals, integrations::intervalsBaseSync(services));
  // Ends as many days after the start as there are activities. At two a day they take up only the
  // first half: 1,000 activities lie in the first 500 of 1,000 days.
  const DateTimeRange range{QDateTime(first, QTime(0, 0)), QDateTime(first.addDays(activities), QTime(0, 0))};

  // Marks a missed target in the output only; the exit code doesn't depend on it.
  const auto over = [](bool missed) { return missed ? "  OVER" : ""; };
  auto runOnce = [&](const char* label, qint64 targetMs) {
    bool done = false;
    QElapsedTimer timer;
    timer.start();
    // The callback sets done whether or not the run had an error, so a failed sync ends the wait
    // too. There is no periodic timer here: the loop below looks at done again only after an event
    // has woken it.
    dispatcher.sync(integrations::IntervalsIntegration(), range, [&](std::exception_ptr) { done = true; });
    // Waits in the event loop as the application's UI thread does: a loop that never blocks took a
    // whole core from the run on a loaded machine.
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Stops the measurement before the count query below.
    const qint64 ms = timer.elapsed();
    const auto rows = database->select(QStringLiteral("SELECT COUNT(*) FROM training_sessions"));
    const long peakMb = peakMemoryKb() / 1024;
    std::printf("%s: %lld ms (target < %lld ms)%s, %lld sessions stored, %zu requests so far, peak memory %ld MB "
                "(target < 400 MB)%s\n",
                label, static_cast<long long>(ms), static_cast<long long>(targetMs), over(ms >= targetMs),
                static_cast<long long>(std::get<qint64>(rows.front().values().front())), server.requests().size(),
                peakMb, over(peakMb >= 400));
  };
  runOnce("first run", 45000);
  // With 1,000 activities the formula gives 2 * (200 - 1) = 398 seconds, which can be compared
  // with the measured figure. The total is read before the second run, so it covers the first one
  // only.
  std::printf("pauses at zero; the run would have waited %lld s in them (2 x (ceil(%d/5) - 1))\n",
              static_cast<long long>(pausedMs.load() / 1000), activities);
  pausedMs = 0;
  runOnce("second run", 3000);
  std::size_t streamRequests = 0;
  // Counts the requests for single activities over both runs. If the first run asks once for each
  // of 1,000 activities, a total of 1,000 means that the second run asked for none, and 2,000 that
  // it fetched them all again.
  for (const auto& r : server.requests()) streamRequests += r.path.startsWith(QStringLiteral("/api/v1/activity/")) ? 1 : 0;
  std::printf("stream requests in both runs: %zu\n", streamRequests);

  // Ten years of wellness, twice.
  const QDate wellFirst(2015, 1, 1);
  // 3,653 days are ten years with the three leap days of 2016, 2020 and 2024, so the last entry is
  // 31 December 2024. The range passed below ends at the first day plus 3,652, which is that same
  // day.
  server.route(QStringLiteral("/api/v1/athlete/i1/wellness"), test::FakeHttpResponse{200, benchWellness(wellFirst, 3653)});
  // Calls the service directly instead of going through the dispatcher, with the client options
  // that already point at the loopback server.
  integrations::IntervalsApiClient client(QStringLiteral("bench"), QStringLiteral("i1"), services.clientOptions);
  for (int pass = 1; pass <= 2; ++pass) {
    bool done = false;
    // The worker writes the result and the time, and this thread reads them only after wait() has
    // returned, so they need no lock.
    integrations::WellnessSyncResult result;
    qint64 ms = 0;
    // On a worker thread, as in the run, so the server on this thread answers.
    QThread* worker = QThread::create([&] {
      // Started inside the worker, so creating the thread and waking the main loop aren't counted.
      QElapsedTimer timer;
      timer.start();
      result = integrations::IntervalsWellnessSyncService(client).syncWellness(
          *database, QDateTime(wellFirst, QTime(0, 0)), QDateTime(wellFirst.addDays(3652), QTime(0, 0)));
      ms = timer.elapsed();
    });
    // Delivered on this thread, so that its event wakes the wait below.
    QObject::connect(worker, &QThread::finished, &app, [&] { done = true; });
    worker->start();
    // Waits in the event loop as the application's UI thread does: a loop that never blocks took a
    // whole core from the run on a loaded machine.
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // The finished signal is sent from the thread while it is still ending. Deleting a QThread
    // that is still running aborts the program, so the wait has to come before the delete; the
    // object from QThread::create belongs to the caller.
    worker->wait();
    delete worker;
    // Both passes send the same days, so comparing the two row counts shows whether the second
    // pass added rows or reused those already there.
    const auto rows = database->select(QStringLiteral("SELECT COUNT(*) FROM intervals_sleeps"));
    std::printf("wellness pass %d: %lld ms (target < 3000 ms)%s, %s, %lld sleep rows\n", pass,
                static_cast<long long>(ms), over(ms >= 3000), qPrintable(result.toString()), static_cast<long long>(std::get<qint64>(rows.front().values().front())));
  }
  std::printf("peak memory: %ld MB (target < 400 MB)%s\n", peakMemoryKb() / 1024, over(peakMemoryKb() / 1024 >= 400));
  // Both stores are closed while their folder still exists; it is removed when main returns.
  duck->close();
  database->close();
  return 0;
}
