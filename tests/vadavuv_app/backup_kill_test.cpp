// Kills during a backup, a launch restore and a storage switch's restore: the real program is
// started as a child on a temporary home, ended at a named point as a kill would end it, and
// started again. Both stores are whole, nothing is left lying about and the settings say what
// is true.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "backup/backup_restore_helper.h"
#include "backup/database_backup_utils.h"
#include "backup/icloud_backup_service.h"
#include "data/database/database_opener.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/sqlite_connection.h"
#include "vadavuv_app/app_services.h"
#include "platform/cloud_drive_locator.h"
#include "platform/directories.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "platform/settings_preferences_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/repository/storage_directories.h"
#include "vadavuv_app/backup_wiring.h"
#include "vadavuv_config/storage_names.h"

namespace vadavuv::app {
namespace {

constexpr const char* kHomeVariable = "VADAVUV_KILL_TEST_HOME";

// The folders of one temporary home, as the child program and this process both see them.
struct HomePaths {
  QString root;
  QString documents() const { return root + "/Documents"; }
  QString cloud() const { return root + "/Cloud"; }
  QString preferences() const { return root + "/preferences.ini"; }
  QString backups() const { return cloud() + "/Backups"; }
};

// This process looks at the home through the same services the program uses.
void lookAt(const HomePaths& home) {
  platform::setDocumentsDirectoryOverride(home.documents());
  platform::setPreferencesStore(std::make_shared<platform::SettingsPreferencesStore>(home.preferences()));
  platform::setCloudDriveLocator(std::make_shared<platform::FixedCloudDriveLocator>(home.cloud()));
}

settings::FileSettingsRepository settingsRepository() {
  return settings::FileSettingsRepository(platform::preferencesStore(),
                                          std::make_shared<platform::InMemoryCredentialStore>(false),
                                          platform::processRunner());
}

QString appFolder() { return settings::getVadavuvAppDirectory(); }
QString relationalPath() { return QDir(appFolder()).filePath(db::getDatabaseFileName()); }
QString analyticalName() { return namespacedStorageName(QString::fromLatin1(duck::kDuckDBBaseFileName)); }
QString analyticalPath() { return QDir(appFolder()).filePath(analyticalName()); }

// The child's end: stage the restore of the newest backup with the storage switch in it, as the
// switch's restore dialog does, until the kill point the parent named ends it.
TEST(BackupKillChild, DISABLED_StageTheSwitchRestore) {
  lookAt(HomePaths{qEnvironmentVariable(kHomeVariable)});
  AppServices rootServices;
  registerBackupServices(rootServices);
  auto service = rootServices.backup.service;
  const auto latest = backup::BackupRestoreHelper(service).getLatestBackup(backup::RestoreLocation::iCloud);
  ASSERT_TRUE(latest.has_value());
  EXPECT_TRUE(backup::BackupRestoreHelper(service).restoreBackup(*latest, /*switchesStorage=*/true));
}

class BackupKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    home_.root = dir_.path();
    QDir().mkpath(home_.documents());
    QDir().mkpath(home_.cloud());
    QDir().mkpath(dir_.filePath("run"));
    QDir().mkpath(dir_.filePath("tmp"));
    lookAt(home_);
  }
  void TearDown() override {
    platform::setDocumentsDirectoryOverride({});
    platform::setPreferencesStore(nullptr);
    platform::setCloudDriveLocator(nullptr);
  }

  QProcessEnvironment childEnvironment(const QString& killAt) const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("VADAVUV_TEST", "1");
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("HOME", home_.root);
    e.insert("XDG_RUNTIME_DIR", dir_.filePath("run"));
    e.insert("VADAVUV_DOCUMENTS_DIR", home_.documents());
    e.insert("VADAVUV_PREFERENCES_FILE", home_.preferences());
    e.insert("VADAVUV_CLOUD_DRIVE_DIR", home_.cloud());
    e.insert("VADAVUV_TEMP_DIR", dir_.filePath("tmp"));
    // What a killed child leaves in its temporary folder (its preferences reads' scratch folders)
    // goes with the test's folder, not into the system's.
    e.insert("TMPDIR", dir_.filePath("tmp"));
    e.insert(kHomeVariable, home_.root);
    // Nothing outside this machine is reached: every service's address refuses at once.
    for (const char* name : {"VADAVUV_API_BASE_URL", "VADAVUV_WEB_BASE_URL", "VADAVUV_AUTH_SERVICE_URL",
                             "VADAVUV_INTERVALS_BASE_URL", "VADAVUV_CRASH_REPORT_ENDPOINT"}) {
      e.insert(name, "http://127.0.0.1:9");
    }
    e.remove("VADAVUV_KILL_AT");
    if (!killAt.isEmpty()) e.insert("VADAVUV_KILL_AT", killAt);
    return e;
  }

  // How often the program's log files (in the application folder) hold `line`.
  static int loggedCount(const QString& line) {
    int count = 0;
    for (const QFileInfo& file : QDir(QDir(appFolder()).filePath("logs")).entryInfoList(QDir::Files)) {
      QFile f(file.filePath());
      if (f.open(QIODevice::ReadOnly)) count += static_cast<int>(f.readAll().count(line.toUtf8()));
    }
    return count;
  }

  // Runs `program` until it ends by itself (it must have been killed at `killAt`), or, without a
  // kill point, until its log shows `line` once more; it is then ended as a kill would end it.
  ::testing::AssertionResult run(const QString& program, const QStringList& arguments, const QString& killAt,
                                 const QString& line) {
    const int before = line.isEmpty() ? 0 : loggedCount(line);
    QProcess p;
    p.setProcessEnvironment(childEnvironment(killAt));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(60000)) return ::testing::AssertionFailure() << "did not start: " << program.toStdString();
    QByteArray output;
    bool seen = false;
    // Bounded only against a hang; the program reaches its points in seconds.
    for (int turn = 0; turn < 600 && p.state() != QProcess::NotRunning && !seen; ++turn) {
      p.waitForReadyRead(500);
      output += p.readAll();
      seen = killAt.isEmpty() && (output.contains(line.toUtf8()) || loggedCount(line) > before);
    }
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished(30000);
    }
    output += p.readAll();
    lastOutput_ = QString::fromUtf8(output);
    // Read what the child wrote afresh.
    lookAt(home_);
    if (!killAt.isEmpty()) {
      if (!lastOutput_.contains("killed at " + killAt)) {
        return ::testing::AssertionFailure() << "never reached " << killAt.toStdString() << "\n"
                                             << tail(lastOutput_).toStdString();
      }
      return ::testing::AssertionSuccess();
    }
    if (!seen) return ::testing::AssertionFailure() << "never logged " << line.toStdString() << "\n" << tail(lastOutput_).toStdString();
    return ::testing::AssertionSuccess();
  }
  // The real program: killed at `killAt`, or until its start-up is done (or `line` is logged).
  ::testing::AssertionResult runApp(const QString& killAt,
                                    const QString& line = QStringLiteral("App initialization completed successfully")) {
    return run(QStringLiteral(VADAVUV_EXECUTABLE), {}, killAt, line);
  }
  static QString tail(const QString& text) { return text.right(4000); }

  void storeSettings(settings::StorageLocation location, settings::ICloudBackupFrequency frequency) {
    auto repository = settingsRepository();
    settings::SettingsChanges c;
    c.storageLocation = location;
    c.backupFrequency = frequency;
    ASSERT_TRUE(repository.saveSettings(repository.loadSettings().copyWith(c).normalizedCloudLocationSettings()).isSuccess());
  }
  static settings::SettingsModel storedSettings() { return settingsRepository().loadSettings(); }

  // Writes `value` into the relational store's marker table (the program closed).
  static void setMarker(const QString& value) {
    QDir().mkpath(appFolder());
    db::SqliteConnection c(relationalPath(), db::SqliteConnection::Mode::readWriteCreate);
    c.query("CREATE TABLE IF NOT EXISTS kill_marker(v TEXT)");
    c.query("DELETE FROM kill_marker");
    c.query("INSERT INTO kill_marker(v) VALUES ('" + value + "')");
  }
  static QString marker() {
    db::SqliteConnection c(relationalPath(), db::SqliteConnection::Mode::readOnly);
    const auto rows = c.query("SELECT v FROM kill_marker");
    return rows.empty() ? QString() : db::sqlValueToString(rows.front().values().front());
  }
  // Both stores open and pass their checks.
  static void expectStoresWhole() {
    EXPECT_EQ(backup::FileVerificationUtils::sqliteProblem(relationalPath()), QString());
    QTemporaryDir probe;
    EXPECT_EQ(backup::FileVerificationUtils::duckDbProblem(analyticalPath(), probe.path()), QString());
  }
  // Nothing a cut backup or restore leaves: copies, half-written files, journals, safety copies.
  void expectNoLitter() const {
    QStringList litter;
    for (const QString& folder : {appFolder(), home_.backups()}) {
      QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (name.endsWith(".incoming") || name.endsWith(".backup") || name == "restore_journal.json" ||
            name == "backup_journal.json" || path.contains("/backup_temp/") || path.contains("/restore_pending/")) {
          litter << path;
        }
      }
    }
    // A backup is whole or absent: each copy has its metadata.
    for (const QString& name : QDir(home_.backups()).entryList({"*.sqlite", "*.duckdb"}, QDir::Files)) {
      QString meta = name;
      meta.replace(".sqlite", ".meta.json").replace(".duckdb", ".meta.json");
      if (!QFileInfo::exists(QDir(home_.backups()).filePath(meta))) litter << name + " without its metadata";
    }
    EXPECT_TRUE(litter.isEmpty()) << litter.join("\n").toStdString() << "\n" << tail(lastOutput_).toStdString();
  }

  // A first run makes the stores and one whole backup holding "in the backup".
  void makeABackup() {
    storeSettings(settings::StorageLocation::iCloudDrive, settings::ICloudBackupFrequency::daily);
    setMarker("in the backup");
    ASSERT_TRUE(runApp({}, "iCloud backup completed successfully"));
    ASSERT_EQ(QDir(home_.backups()).entryList({"*.meta.json"}, QDir::Files).size(), 1);
    storeSettings(settings::StorageLocation::iCloudDrive, settings::ICloudBackupFrequency::manual);
  }
  QString backupIdentity() const {
    const QStringList metas = QDir(home_.backups()).entryList({"*.meta.json"}, QDir::Files);
    if (metas.isEmpty()) return {};
    QFile f(QDir(home_.backups()).filePath(metas.front()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto m = backup::ICloudBackupMetadata::fromJsonText(f.readAll());
    return m ? backup::backupIdentity(*m) : QString();
  }
  static void removeStores() {
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(relationalPath() + suffix);
    QFile::remove(analyticalPath());
    QFile::remove(analyticalPath() + ".wal");
  }

  QTemporaryDir dir_;
  HomePaths home_;
  QString lastOutput_;
};

TEST_F(BackupKillTest, ACutDailyBackupLeavesNothingAfterTheNextStart) {
  for (const char* point : {"backup-copies-made", "incoming", "incoming#2"}) {
    SCOPED_TRACE(point);
    for (const QString& f : QDir(home_.backups()).entryList(QDir::Files)) QFile::remove(QDir(home_.backups()).filePath(f));
    storeSettings(settings::StorageLocation::iCloudDrive, settings::ICloudBackupFrequency::daily);
    ASSERT_TRUE(runApp(QString::fromLatin1(point)));
    // The next start, with no backup of its own to run.
    storeSettings(settings::StorageLocation::iCloudDrive, settings::ICloudBackupFrequency::manual);
    ASSERT_TRUE(runApp({}));
    expectNoLitter();
    expectStoresWhole();
    EXPECT_TRUE(QDir(home_.backups()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(storedSettings().lastICloudBackup.has_value());
  }
}

// A new machine: no stores, one backup on the drive; the first start brings it in.
TEST_F(BackupKillTest, ACutLaunchRestoreIsFinishedWholeAtTheNextStart) {
  makeABackup();
  const QString identity = backupIdentity();
  for (const char* point : {"restore-candidates", "incoming", "incoming#2", "restore-swapped"}) {
    SCOPED_TRACE(point);
    removeStores();
    platform::preferencesStore()->remove(backup::kAppliedBackupPreference);
    ASSERT_TRUE(runApp(QString::fromLatin1(point)));
    ASSERT_TRUE(runApp({}));
    expectNoLitter();
    expectStoresWhole();
    EXPECT_EQ(marker(), "in the backup");
    EXPECT_EQ(storedSettings().storageLocation, settings::StorageLocation::iCloudDrive);
    // Brought in once, and remembered.
    EXPECT_EQ(platform::preferencesStore()->getString(backup::kAppliedBackupPreference), identity);
  }
}

// The switch to iCloud Drive with its restore: cut before the staged restore is in place, the old
// location holds; cut after it, the next start brings the restore in and stores the switch.
TEST_F(BackupKillTest, ACutStorageSwitchKeepsTheOldLocationOrFinishesWhole) {
  makeABackup();
  struct Case {
    const char* point;
    bool switched;
  };
  for (const Case c : {Case{"restore-staging", false}, Case{"restore-staged", true}}) {
    SCOPED_TRACE(c.point);
    // The first case stores no restore time; the second may.
    storeSettings(settings::StorageLocation::defaultLocation, settings::ICloudBackupFrequency::manual);
    setMarker("local");
    ASSERT_TRUE(run(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=BackupKillChild.DISABLED_StageTheSwitchRestore"},
                    QString::fromLatin1(c.point), {}));
    ASSERT_TRUE(runApp({}));
    expectNoLitter();
    expectStoresWhole();
    const settings::SettingsModel s = storedSettings();
    EXPECT_EQ(s.storageLocation, c.switched ? settings::StorageLocation::iCloudDrive
                                            : settings::StorageLocation::defaultLocation);
    EXPECT_EQ(s.lastICloudRestore.has_value(), c.switched);
    EXPECT_EQ(marker(), c.switched ? "in the backup" : "local");
  }
}

}  // namespace
}  // namespace vadavuv::app
