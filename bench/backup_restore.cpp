// Backup and restore of a generated store: 2,000 sessions in the relational database and 1 Hz
// samples of 200 of them (an hour each) in the analytical one. Prints, with the file sizes and
// the peak memory:
//   - one backup into the cloud-drive folder                       (target < 6 s)
//   - the longest pause of the UI thread's event loop meanwhile     (target < 50 ms)
//   - listing the backups                                           (target < 10 ms)
//   - the launch check, quick path (local file as new and as big)   (target < 5 ms)
//   - the launch check, checksum path                               (target < 1 s)
//   - a staged restore brought in at start                          (target < 6 s)
// and the onboarding wizard's first paint at 1,600 and 500 px (target < 200 ms), the screen a
// new user (or one whose first start restores a backup) meets first. OVER marks a missed target.
#include "backup/icloud_backup_service.h"
#include "features/onboarding/screens/onboarding_wizard_screen.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "l10n/app_localizations.h"
#include "data/database/opened_stores.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "platform/cloud_drive_locator.h"
#include "platform/settings_preferences_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace vadavuv {
namespace {

constexpr int kSessions = 2000;
constexpr int kSessionsWithSamples = 200;
constexpr int kSamplesPerSession = 3600;

long peakResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  return -1;
}

double mb(const QString& path) { return static_cast<double>(QFileInfo(path).size()) / 1048576.0; }

const char* over(double value, double target) { return value < target ? "" : "  OVER"; }

// The wizard built, shown and painted once at `width`; the median of five, in milliseconds.
double wizardFirstPaint(int width) {
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer timer;
    timer.start();
    onboarding::OnboardingServices services;
    services.athleteSettings = athlete::AthleteSettingsNotifier::withDefaults(nullptr);
    services.integrations = {{QStringLiteral("garmin"), QStringLiteral("Garmin")},
                             {QStringLiteral("oura"), QStringLiteral("Oura")},
                             {QStringLiteral("intervals"), QStringLiteral("Intervals.icu")}};
    services.texts = l10n::AppLocalizations::of();
    services.withTopBar = true;
    QWidget window;
    window.resize(width, 1000);
    auto* wizard = new onboarding::OnboardingWizardScreen(services, &window);
    wizard->resize(width, 1000);
    window.show();
    QCoreApplication::processEvents();
    (void)window.grab();
    runs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

int run() {
  QTemporaryDir dir;
  const QString app = dir.filePath(QStringLiteral("app"));
  const QString cloud = dir.filePath(QStringLiteral("cloud"));
  QDir().mkpath(app);
  QDir().mkpath(cloud);
  auto database = std::make_shared<db::VadavuvDatabase>(QDir(app).filePath(QStringLiteral("vadavuv.sqlite")));
  auto analytical = std::make_shared<duck::DuckDBService>(app, QStringLiteral("vadavuv.duckdb"));
  analytical->initialize();

  database->execute(QStringLiteral("CREATE TABLE bench_sessions(id INTEGER PRIMARY KEY, name TEXT, data TEXT)"));
  database->transaction([&] {
    for (int i = 0; i < kSessions; ++i) {
      database->execute(QStringLiteral("INSERT INTO bench_sessions(name, data) VALUES (?, ?)"),
                        {QStringLiteral("Session %1").arg(i), QString(600, QLatin1Char('x'))});
    }
  });
  analytical->getConnection()->execute(QStringLiteral(
      "CREATE TABLE bench_samples AS SELECT (i // %1) AS session, i % %1 AS second, 120 + (i % 60) AS heart_rate, "
      "200 + (i % 90) AS power, 3.0 + (i % 10) / 10.0 AS speed FROM range(%2) t(i)")
                                           .arg(kSamplesPerSession)
                                           .arg(kSessionsWithSamples * kSamplesPerSession));

  backup::BackupServiceOptions options;
  options.cloudDrive = std::make_shared<platform::FixedCloudDriveLocator>(cloud);
  options.preferences = std::make_shared<platform::InMemoryPreferencesStore>();
  options.stores = std::make_shared<db::OpenedStores>();
  options.stores->setOpened(database, analytical);
  options.appDirectory = [app] { return app; };
  options.relationalFileName = QStringLiteral("vadavuv.sqlite");
  options.analyticalFileName = QStringLiteral("vadavuv.duckdb");
  options.temporaryFolder = dir.filePath(QStringLiteral("tmp"));
  options.deviceId = QStringLiteral("bench");
  backup::ICloudBackupService service(options);

  // The backup on a worker while the UI thread's loop ticks every 5 ms.
  std::atomic<bool> done{false};
  bool ok = false;
  QElapsedTimer timer;
  timer.start();
  QThreadPool::globalInstance()->start([&] {
    ok = service.backupDatabaseToICloud();
    done = true;
  });
  qint64 last = timer.elapsed();
  qint64 worstGap = 0;
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = timer.elapsed();
    worstGap = std::max(worstGap, now - last);
    last = now;
    if (done) loop.quit();
  });
  tick.start(5);
  loop.exec();
  const qint64 backupMs = timer.elapsed();
  if (!ok) {
    std::printf("backup failed: %s\n", qPrintable(service.lastError()));
    return 1;
  }

  timer.restart();
  const auto list = service.listBackups();
  const double listMs = timer.nsecsElapsed() / 1e6;

  database->close();
  analytical->close();
  const QString live = QDir(app).filePath(QStringLiteral("vadavuv.sqlite"));
  std::printf("files: live sqlite %.1f MB, live duckdb %.1f MB, backup sqlite %.1f MB, backup duckdb %.1f MB\n", mb(live),
              mb(QDir(app).filePath(QStringLiteral("vadavuv.duckdb"))),
              mb(QDir(cloud).filePath(QStringLiteral("Backups/") + backup::backupFileName(list.front().timestamp))),
              static_cast<double>(list.front().duckDbSizeBytes.value_or(0)) / 1048576.0);

  // Quick path: the local file is as new and as big as the backup.
  QFile::copy(QDir(cloud).filePath(QStringLiteral("Backups/") + backup::backupFileName(list.front().timestamp)),
              live + QStringLiteral(".quick"));
  QFile::remove(live);
  QFile::remove(live + QStringLiteral("-wal"));
  QFile::rename(live + QStringLiteral(".quick"), live);
  {
    QFile f(live);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(list.front().timestamp.plusSeconds(60).toQDateTime(), QFileDevice::FileModificationTime);
  }
  timer.restart();
  service.restoreFromICloudIfNewer();
  const double quickMs = timer.nsecsElapsed() / 1e6;

  // Checksum path: older by time, same bytes.
  {
    QFile f(live);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(list.front().timestamp.plusSeconds(-3600).toQDateTime(), QFileDevice::FileModificationTime);
    f.close();
    f.open(QIODevice::Append);
    f.write(QByteArray(4096, '\0'));
  }
  timer.restart();
  service.restoreFromICloudIfNewer();
  const double checksumMs = timer.nsecsElapsed() / 1e6;

  // A staged restore swapped in at start (the check above may already have restored: stage anew).
  if (!service.stageRestore(list.front())) {
    std::printf("staging failed: %s\n", qPrintable(service.lastError()));
    return 1;
  }
  timer.restart();
  const auto staged = service.finishStagedRestore();
  const qint64 stagedMs = timer.elapsed();

  std::printf("backup: %lld ms (target < 6000), worst UI pause %lld ms (target < 50)\n", static_cast<long long>(backupMs),
              static_cast<long long>(worstGap));
  std::printf("listing: %.2f ms (target < 10)\n", listMs);
  std::printf("launch check, quick path: %.2f ms (target < 5)\n", quickMs);
  std::printf("launch check, checksum path: %.1f ms (target < 1000)\n", checksumMs);
  std::printf("staged restore at start: %lld ms (target < 6000), %s\n", static_cast<long long>(stagedMs),
              staged && *staged ? "brought in" : "FAILED");
  const double wideWizard = wizardFirstPaint(1600);
  const double phoneWizard = wizardFirstPaint(500);
  std::printf("onboarding wizard first paint (1,600 px): %.1f ms (target < 200)%s\n", wideWizard, over(wideWizard, 200));
  std::printf("onboarding wizard first paint (500 px): %.1f ms (target < 200)%s\n", phoneWizard, over(phoneWizard, 200));
  std::printf("peak memory: %ld kB\n", peakResidentKb());
  return 0;
}

}  // namespace
}  // namespace vadavuv

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return vadavuv::run();
}
