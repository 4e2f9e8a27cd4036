// The real program, started on a fresh home under the usual 022 mask, makes its stores, logs,
// settings, backups and their folders readable by its user alone; files already there keep
// their modes.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/repository/storage_directories.h"
#include "platform/cloud_drive_locator.h"
#include "platform/directories.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "platform/settings_preferences_store.h"

namespace vadavuv::app {
namespace {

// The mode bits of the entry itself, as lstat does not follow a link. A path that cannot be read
// gives 07777, which the caller's test for group and other bits counts as open, so a failed look
// cannot pass as private.
mode_t permissionsOf(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 07777;
  return st.st_mode & 07777;
}

// Everything under `folders` (themselves too), links left out.
QStringList entriesUnder(const QStringList& folders) {
  QStringList out;
  for (const QString& folder : folders) {
    // A folder not made yet, such as the backups before the first run, adds nothing.
    if (!QFileInfo(folder).isDir()) continue;
    // The iterator yields only what lies inside the folder, so the folder itself is added here.
    out << folder;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (!QFileInfo(path).isSymLink()) out << path;
    }
  }
  return out;
}

// Gives each test a fresh home in a temporary folder. The overrides set here and the environment
// handed to the program name the same paths, so the settings saved by the test reach the program,
// and the test finds the logs and files the program makes.
class NewFilesPrivateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const char* sub : {"Documents", "Cloud", "run", "tmp"}) ASSERT_TRUE(QDir().mkpath(dir_.filePath(sub)));
    platform::setDocumentsDirectoryOverride(dir_.filePath("Documents"));
    platform::setPreferencesStore(std::make_shared<platform::SettingsPreferencesStore>(dir_.filePath("preferences.ini")));
    platform::setCloudDriveLocator(std::make_shared<platform::FixedCloudDriveLocator>(dir_.filePath("Cloud")));
    // The mask belongs to the process and is inherited by the program started later. Under 022 a
    // file created with 0666 ends up 0644 and a folder created with 0777 ends up 0755, so a store
    // made without narrower modes shows up as open.
    previousMask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(previousMask_);
    platform::setDocumentsDirectoryOverride({});
    platform::setPreferencesStore(nullptr);
    platform::setCloudDriveLocator(nullptr);
  }

  // Runs the program until its log shows `line`, then ends it as a kill would.
  ::testing::AssertionResult runUntil(const QString& line) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("VADAVUV_TEST", "1");
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("HOME", dir_.path());
    e.insert("XDG_RUNTIME_DIR", dir_.filePath("run"));
    e.insert("VADAVUV_DOCUMENTS_DIR", dir_.filePath("Documents"));
    e.insert("VADAVUV_PREFERENCES_FILE", dir_.filePath("preferences.ini"));
    e.insert("VADAVUV_CLOUD_DRIVE_DIR", dir_.filePath("Cloud"));
    e.insert("VADAVUV_TEMP_DIR", dir_.filePath("tmp"));
    // Points the services at the local machine, so that the run does not depend on real ones.
    for (const char* name : {"VADAVUV_API_BASE_URL", "VADAVUV_WEB_BASE_URL", "VADAVUV_AUTH_SERVICE_URL",
                             "VADAVUV_INTERVALS_BASE_URL", "VADAVUV_CRASH_REPORT_ENDPOINT"}) {
      e.insert(name, "http://127.0.0.1:9");
    }
    // The environment starts as a copy of the caller's, so a value set there would otherwise reach
    // the program.
    e.remove("VADAVUV_KILL_AT");
    QProcess p;
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VADAVUV_EXECUTABLE), {});
    if (!p.waitForStarted(60000)) return ::testing::AssertionFailure() << "the program did not start";
    QByteArray output;
    bool seen = false;
    // Bounded only against a hang.
    for (int turn = 0; turn < 600 && p.state() != QProcess::NotRunning && !seen; ++turn) {
      p.waitForReadyRead(500);
      output += p.readAll();
      seen = output.contains(line.toUtf8()) || logged(line);
    }
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      // Waits for the process to be gone, so that it makes no more files while the test lists
      // them.
      p.waitForFinished(30000);
    }
    if (!seen) return ::testing::AssertionFailure() << "never logged " << line.toStdString() << "\n" << output.right(4000).toStdString();
    return ::testing::AssertionSuccess();
  }

  // Reads the log files in the app folder as this process resolves it. With no log folder yet the
  // listing is empty and the answer is false.
  static bool logged(const QString& line) {
    for (const QFileInfo& file : QDir(QDir(settings::getVadavuvAppDirectory()).filePath("logs")).entryInfoList(QDir::Files)) {
      QFile f(file.filePath());
      if (f.open(QIODevice::ReadOnly) && f.readAll().contains(line.toUtf8())) return true;
    }
    return false;
  }

  QTemporaryDir dir_;
  // TearDown also runs when SetUp stops at a failed assertion, before the real mask is known; this
  // value is then the one put back.
  mode_t previousMask_ = 022;
};

TEST_F(NewFilesPrivateTest, AFirstRunMakesItsStoresLogsAndBackupsForItsUserAlone) {
  const QString appFolder = settings::getVadavuvAppDirectory();
  const QString backups = dir_.filePath("Cloud/Backups");
  settings::FileSettingsRepository repository(platform::preferencesStore(),
                                              std::make_shared<platform::InMemoryCredentialStore>(false),
                                              platform::processRunner());
  // The run below waits for an iCloud backup to complete, so the settings asking for a daily one
  // must be saved before the program starts.
  settings::SettingsChanges c;
  c.storageLocation = settings::StorageLocation::iCloudDrive;
  c.backupFrequency = settings::ICloudBackupFrequency::daily;
  ASSERT_TRUE(repository.saveSettings(repository.loadSettings().copyWith(c).normalizedCloudLocationSettings()).isSuccess());
  // A file the user had before keeps the mode they gave it.
  ASSERT_TRUE(QDir().mkpath(appFolder));
  // Sets the mode outright, whatever the mask made of it, so that the last check has an exact
  // value to compare.
  ASSERT_EQ(::chmod(QFile::encodeName(appFolder).constData(), 0755), 0);
  // Taken after the folder and settings exist and before the program runs. It includes the app
  // folder itself, whose 0755 would otherwise be reported as open.
  const QStringList existing = entriesUnder({appFolder, backups});
  const QSet<QString> before(existing.begin(), existing.end());

  ASSERT_TRUE(runUntil(QStringLiteral("iCloud backup completed successfully")));

  QStringList open;
  int made = 0;
  bool madeADatabase = false;
  bool madeALog = false;
  bool madeABackup = false;
  for (const QString& path : entriesUnder({appFolder, backups})) {
    if (before.contains(path)) continue;
    ++made;
    const QString name = QFileInfo(path).fileName();
    madeADatabase = madeADatabase || name.endsWith(".sqlite") || name.endsWith(".duckdb");
    // The slash after the name means the log folder alone is not enough; something must lie in it.
    // The same goes for the backups below.
    madeALog = madeALog || path.contains("/logs/");
    madeABackup = madeABackup || path.startsWith(backups + "/");
    // Any group or other bit counts: 0644 & 077 leaves 044 and is listed with its octal mode,
    // while 0600 and 0700 leave 0.
    if (permissionsOf(path) & 077) open << QStringLiteral("%1 %2").arg(permissionsOf(path), 0, 8).arg(path);
  }
  // Without these two checks, a run that made nothing would leave the list of open files empty and
  // pass.
  EXPECT_GT(made, 3);
  EXPECT_TRUE(madeADatabase && madeALog && madeABackup) << madeADatabase << madeALog << madeABackup;
  EXPECT_TRUE(open.isEmpty()) << open.join("\n").toStdString();
  EXPECT_EQ(permissionsOf(appFolder), 0755u);
}

}  // namespace
}  // namespace vadavuv::app
