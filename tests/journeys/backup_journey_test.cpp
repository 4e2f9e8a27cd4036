// Storage on the cloud drive: "Back Up Now" from the palette leaves both copies and their
// checksums in the drive's "Backups" folder; a backup newer than the local database is brought
// in at the next launch.
#include <gtest/gtest.h>

#include <QApplication>

#include <QTimer>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "backup/backup_metadata.h"
#include "backup/database_backup_utils.h"
#include "backup/icloud_backup_service.h"
#include "backup/screens/restore_backup_dialog.h"
#include "data/table/sqlite_connection.h"
#include "data/vadavuv_database.h"
#include "platform/cloud_drive_locator.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "support/journey_driver.h"
#include "vadavuv_app/backup_wiring.h"

namespace vadavuv::test {
namespace {

// The phone's restore progress alert closes by itself, maybe before a journey sees it (a quick
// refusal or a small store): journeys pass it over.
const QStringList kRestoreProgress{QStringLiteral("restoreProgressAlert")};

// The user keeps the storage on the cloud drive (a folder here) with manual backups.
class BackupJourney : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cloud_.isValid());
    platform::setCloudDriveLocator(std::make_shared<platform::FixedCloudDriveLocator>(cloud_.path()));
  }
  void TearDown() override { platform::setCloudDriveLocator(nullptr); }

  static void storeOnTheCloudDrive(
      settings::ICloudBackupFrequency frequency = settings::ICloudBackupFrequency::manual) {
    settings::FileSettingsRepository repository(platform::preferencesStore(), platform::secureCredentialStore(),
                                                platform::processRunner());
    settings::SettingsChanges c;
    c.storageLocation = settings::StorageLocation::iCloudDrive;
    c.backupFrequency = frequency;
    ASSERT_TRUE(repository.saveSettings(repository.loadSettings().copyWith(c)).isSuccess());
  }
  QString backups() const { return QDir(cloud_.path()).filePath("Backups"); }
  QStringList backupFiles() const { return QDir(backups()).entryList(QDir::Files, QDir::Name); }
  static QString marker(JourneyDriver& app) {
    auto rows = app.database()->select(QStringLiteral("SELECT v FROM journey_marker"));
    return rows.empty() ? QString() : db::sqlValueToString(rows.front().values().front());
  }
  static void setMarker(JourneyDriver& app, const QString& value) {
    app.database()->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS journey_marker(v TEXT)"));
    app.database()->execute(QStringLiteral("DELETE FROM journey_marker"));
    app.database()->execute(QStringLiteral("INSERT INTO journey_marker(v) VALUES (?)"), {value});
  }
  // Presses "Back Up Now" in the palette and waits for the three files.
  ::testing::AssertionResult backUpNow(JourneyDriver& app) {
    if (auto ok = app.goByPalette("Back Up", "Back Up Now"); !ok) return ok;
    if (!app.waitFor([&] { return backupFiles().filter(".meta.json").size() >= 1 &&
                                  !app.objects().settingsNotifier()->isBackingUp(); })) {
      return ::testing::AssertionFailure() << "no backup appeared in " << backups().toStdString() << "\n"
                                           << app.log().filter(QStringLiteral("ackup")).join("\n").toStdString();
    }
    return ::testing::AssertionSuccess();
  }

  std::optional<backup::ICloudBackupMetadata> newestBackup() const {
    const QStringList metas = backupFiles().filter(".meta.json");
    if (metas.isEmpty()) return std::nullopt;
    QFile meta(QDir(backups()).filePath(metas.last()));
    if (!meta.open(QIODevice::ReadOnly)) return std::nullopt;
    return backup::ICloudBackupMetadata::fromJsonText(meta.readAll());
  }
  // The live file dated an hour before the backup: it stands for one made later elsewhere.
  void ageLiveFiles(const QString& live) const {
    const auto m = newestBackup();
    ASSERT_TRUE(m.has_value());
    for (const QString& path : {live, live + "-wal"}) {
      QFile f(path);
      if (!f.exists()) continue;
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(m->timestamp.plusSeconds(-3600).toQDateTime(), QFileDevice::FileModificationTime));
    }
  }
  // The newest backup's files moved to the name of a day later, as a device whose clock is a day
  // ahead names them; its checksums still match.
  void dateNewestBackupADayAhead() const {
    auto m = newestBackup();
    ASSERT_TRUE(m.has_value());
    const QDir dir(backups());
    const QString from = backup::backupFileName(m->timestamp);
    m->timestamp = m->timestamp.plusSeconds(24 * 3600);
    const QString to = backup::backupFileName(m->timestamp);
    ASSERT_TRUE(QFile::rename(dir.filePath(from), dir.filePath(to)));
    ASSERT_TRUE(QFile::rename(dir.filePath(backup::analyticalFileName(from)), dir.filePath(backup::analyticalFileName(to))));
    ASSERT_TRUE(QFile::remove(dir.filePath(backup::metadataFileName(from))));
    QFile meta(dir.filePath(backup::metadataFileName(to)));
    ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
    meta.write(m->toJsonString().toUtf8());
  }
  // Settings › General, by the sidebar or the tab bar.
  static ::testing::AssertionResult goToGeneralSettings(JourneyDriver& app) {
    if (app.isPhone()) {
      if (auto ok = app.goByTabBar("Settings"); !ok) return ok;
      return app.click("General");
    }
    return app.goBySidebar({"Settings", "General"});
  }
  // Opens the restore flow from the backup block of the settings.
  static void pressRestoreInSettings(JourneyDriver& app) {
    ASSERT_TRUE(goToGeneralSettings(app));
    QWidget* restore = app.waitForWidget(app.isPhone() ? "Restore from Backup" : "Restore from Backup…");
    ASSERT_TRUE(restore);
    ASSERT_TRUE(app.click(restore));
  }
  // The restore flow's dialogs, confirmed, to the "Restore Complete" that ends the app.
  std::vector<std::function<void(QWidget*)>> restoreSteps(JourneyDriver& app, int& exits) {
    const auto confirmRestore = [&app](QWidget* confirm) { ASSERT_TRUE(app.click("Restore", confirm)); };
    const auto closeApp = [&app, &exits](QWidget* done) {
      EXPECT_TRUE(app.find("Restore Complete", done) || app.find("restoreCompleteText", done));
      // The 3 s timer ends the process by itself.
      app.fireTimers(done);
      EXPECT_GE(exits, 1);
      ASSERT_TRUE(app.click("Close App", done));
    };
    if (app.isPhone()) return {confirmRestore, closeApp};
    return {[&app, confirmRestore](QWidget* dialog) {
              ASSERT_TRUE(app.find("restoreBackupCard", dialog));
              ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Restore", dialog)); }, confirmRestore));
              ASSERT_TRUE(app.waitFor([&] { return !dialog->isVisible(); })) << "the dialog stays after the restore";
            },
            closeApp};
  }
  // Started on the cloud drive, a backup holding "from the backup" made, then the store changed
  // on this machine; `live` is its file.
  void backUpThenChangeOnThisMachine(JourneyDriver& app, QString& live) {
    storeOnTheCloudDrive();
    ASSERT_TRUE(app.start());
    setMarker(app, "from the backup");
    ASSERT_TRUE(backUpNow(app));
    setMarker(app, "changed on this machine");
    live = app.database()->filePath();
  }
  static QString restoredNotice(const backup::ICloudBackupMetadata& m) {
    return QStringLiteral("Restored the backup of ") + backup::backupDateText(m.timestamp);
  }

  QTemporaryDir cloud_;
};

TEST_P(BackupJourney, BackUpNowWritesBothCopiesWithTheirChecksums) {
  JourneyDriver app(GetParam());
  storeOnTheCloudDrive();
  ASSERT_TRUE(app.start());
  setMarker(app, "kept safe");
  ASSERT_TRUE(backUpNow(app));

  const QStringList files = backupFiles();
  ASSERT_EQ(files.size(), 3) << files.join(", ").toStdString() << "\n"
                             << app.log().filter("DuckDB").join("\n").toStdString();
  QFile metaFile(QDir(backups()).filePath(files.filter(".meta.json").front()));
  ASSERT_TRUE(metaFile.open(QIODevice::ReadOnly));
  const auto meta = backup::ICloudBackupMetadata::fromJsonText(metaFile.readAll());
  ASSERT_TRUE(meta.has_value());
  const QDir dir(backups());
  const QString base = backup::backupFileName(meta->timestamp);
  EXPECT_EQ(meta->dbChecksum, backup::FileVerificationUtils::sha256(dir.filePath(base)));
  ASSERT_TRUE(meta->hasDuckDB);
  EXPECT_EQ(meta->duckDbChecksum, backup::FileVerificationUtils::sha256(dir.filePath(backup::analyticalFileName(base))));
  db::SqliteConnection copy(dir.filePath(base), db::SqliteConnection::Mode::readOnly);
  EXPECT_EQ(db::sqlValueToString(copy.query("SELECT v FROM journey_marker").front().values().front()), "kept safe");
  // The settings know when.
  EXPECT_TRUE(app.objects().settingsNotifier()->settings().lastICloudBackup.has_value());
  EXPECT_TRUE(app.waitForWidget("Backup Complete"));
}

TEST_P(BackupJourney, SettingsBackupNowKeepsTheNewestTwo) {
  JourneyDriver app(GetParam());
  storeOnTheCloudDrive();
  ASSERT_TRUE(app.start());
  // Two older backups of another machine are there already.
  QDir().mkpath(backups());
  for (const char* day : {"2020-01-01", "2020-01-02"}) {
    backup::ICloudBackupMetadata old;
    old.deviceId = "other";
    old.timestamp = *DateTime::tryParse(QString::fromLatin1(day) + "T10:00:00.000");
    old.dbChecksum = QString(64, 'a');
    old.dbSizeBytes = 1;
    old.schemaVersion = 36;
    const QString base = backup::backupFileName(old.timestamp);
    QFile db(QDir(backups()).filePath(base));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.write("x");
    QFile meta(QDir(backups()).filePath(backup::metadataFileName(base)));
    ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
    meta.write(old.toJsonString().toUtf8());
  }
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar("Settings"));
    ASSERT_TRUE(app.click("General"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
  }
  ASSERT_TRUE(app.click(app.waitForWidget("Backup Now")));
  ASSERT_TRUE(app.waitFor([&] { return !app.objects().settingsNotifier()->isBackingUp(); }));
  const QStringList files = backupFiles();
  SCOPED_TRACE(app.log().filter(QStringLiteral("ackup")).join("\n").toStdString());
  // The new backup's three files and the newer of the two old ones; the oldest is gone.
  EXPECT_EQ(files.filter(".meta.json").size(), 2) << files.join(", ").toStdString();
  EXPECT_EQ(files.filter(".duckdb").size(), 1) << files.join(", ").toStdString();
  EXPECT_FALSE(files.contains("vadavuv_backup_2020-01-01_100000.sqlite"));
  EXPECT_TRUE(files.contains("vadavuv_backup_2020-01-02_100000.sqlite"));
  EXPECT_TRUE(app.objects().settingsNotifier()->settings().lastICloudBackup.has_value());
}

TEST_P(BackupJourney, ANewerBackupIsBroughtInAtTheNextLaunch) {
  JourneyDriver app(GetParam());
  QString live;
  ASSERT_NO_FATAL_FAILURE(backUpThenChangeOnThisMachine(app, live));
  const auto m = newestBackup();
  ASSERT_TRUE(m.has_value());

  // Before the stores are replaced the user is asked, with the backup's date and contents.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.restart([&] { ageLiveFiles(live); })); },
                            [&](QWidget* question) {
                              EXPECT_TRUE(app.find(backup::launchRestoreQuestion(*m), question));
                              ASSERT_TRUE(app.click("Restore Backup", question));
                            }));
  EXPECT_TRUE(app.logged("Database restored from iCloud backup on launch"));
  EXPECT_EQ(marker(app), "from the backup");
  EXPECT_FALSE(QFileInfo::exists(live + ".backup"));
  EXPECT_TRUE(app.waitForWidget(restoredNotice(*m)));

  // Brought in once: with the user's later work dated before it, it is not brought in again.
  setMarker(app, "written since the restore");
  ASSERT_TRUE(app.restart([&] { ageLiveFiles(live); }));
  EXPECT_EQ(marker(app), "written since the restore");
}

// The backup the app made itself, with nothing written after it: the next start has nothing
// newer to offer and asks nothing.
TEST_P(BackupJourney, TheNextStartDoesNotOfferTheBackupJustMadeHere) {
  JourneyDriver app(GetParam());
  storeOnTheCloudDrive();
  ASSERT_TRUE(app.start());
  setMarker(app, "before the backup");
  ASSERT_TRUE(backUpNow(app));
  bool asked = false;
  // Were the question put, it is answered so the start goes on; put or not, the restart does
  // not wait for it.
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* question = QApplication::activeModalWidget();
    if (!question || asked) return;
    asked = true;
    (void)app.click("Keep This Device's Data", question);
  });
  watch.start();
  ASSERT_TRUE(app.restart());
  watch.stop();
  EXPECT_FALSE(asked) << app.log().filter(QStringLiteral("ackup")).join("\n").toStdString();
  EXPECT_EQ(marker(app), "before the backup");
}

TEST_P(BackupJourney, KeepingThisDevicesDataLeavesTheStoresAndIsNotAskedAgain) {
  JourneyDriver app(GetParam());
  QString live;
  ASSERT_NO_FATAL_FAILURE(backUpThenChangeOnThisMachine(app, live));
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.restart([&] { ageLiveFiles(live); })); },
                            [&](QWidget* question) { ASSERT_TRUE(app.click("Keep This Device's Data", question)); }));
  EXPECT_EQ(marker(app), "changed on this machine");
  ASSERT_TRUE(app.restart([&] { ageLiveFiles(live); }));
  EXPECT_EQ(marker(app), "changed on this machine");
}

// A backup whose device clock ran a day ahead: at launch it is passed over; the restore dialog
// refuses it, saying why, and the stores stay as they are.
TEST_P(BackupJourney, ABackupDatedAfterNowIsRefusedInTheRestoreDialog) {
  JourneyDriver app(GetParam());
  QString live;
  ASSERT_NO_FATAL_FAILURE(backUpThenChangeOnThisMachine(app, live));
  ASSERT_TRUE(app.restart([&] {
    dateNewestBackupADayAhead();
    ageLiveFiles(live);
  }));
  EXPECT_EQ(marker(app), "changed on this machine");
  EXPECT_TRUE(app.logged("Ignoring a backup dated after now"));

  int exits = 0;
  app::setRestoreExitForTesting([&] { ++exits; });
  const QString why = "after this device's clock";
  std::vector<std::function<void(QWidget*)>> steps;
  if (app.isPhone()) {
    steps = {[&](QWidget* confirm) { ASSERT_TRUE(app.click("Restore", confirm)); },
             [&](QWidget* failed) {
               EXPECT_TRUE(app.find("Restore Failed", failed));
               bool said = false;
               for (QWidget* w : failed->findChildren<QWidget*>()) said = said || visibleTextOf(w).contains(why);
               EXPECT_TRUE(said) << "the alert does not say why";
               ASSERT_TRUE(app.click("OK", failed));
             }};
  } else {
    steps = {[&](QWidget* dialog) {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Restore", dialog)); },
                                [&](QWidget* confirm) { ASSERT_TRUE(app.click("Restore", confirm)); }));
      // The error line shows once the refusal is back.
      QWidget* error = nullptr;
      ASSERT_TRUE(app.waitFor([&] { return (error = app.find("restoreBackupError", dialog)) != nullptr; }));
      EXPECT_TRUE(visibleTextOf(error).contains(why)) << visibleTextOf(error).toStdString();
      ASSERT_TRUE(app.click("Cancel", dialog));
    }};
  }
  ASSERT_TRUE(app.withModals([&] { pressRestoreInSettings(app); }, steps, kRestoreProgress));
  EXPECT_EQ(exits, 0);
  EXPECT_FALSE(QFileInfo::exists(QDir(app.appFolder()).filePath("restore_pending")));
  ASSERT_TRUE(app.restart());
  EXPECT_EQ(marker(app), "changed on this machine");
  app::setRestoreExitForTesting({});
}

// Once a day: with a daily frequency and no backup yet, the start makes one.
TEST_P(BackupJourney, TheDailyBackupRunsAtStartAndIsKeptInMind) {
  JourneyDriver app(GetParam());
  storeOnTheCloudDrive(settings::ICloudBackupFrequency::daily);
  ASSERT_TRUE(app.start());
  setMarker(app, "kept daily");
  ASSERT_TRUE(app.waitFor([&] { return backupFiles().filter(".meta.json").size() == 1; }))
      << app.log().filter(QStringLiteral("ackup")).join("\n").toStdString();
  ASSERT_TRUE(app.waitFor([&] { return app.logged("Daily iCloud backup completed"); }));
  EXPECT_EQ(backupFiles().size(), 3);
  EXPECT_TRUE(app.objects().settingsNotifier()->settings().lastICloudBackup.has_value());
  // The settings page shows when.
  ASSERT_TRUE(goToGeneralSettings(app));
  EXPECT_TRUE(app.waitForWidget("lastBackupLine"));
}

TEST_P(BackupJourney, RestoreFromBackupEndsTheAppAndTheNextStartOpensTheBackup) {
  JourneyDriver app(GetParam());
  storeOnTheCloudDrive();
  int exits = 0;
  app::setRestoreExitForTesting([&] { ++exits; });
  ASSERT_TRUE(app.start());
  setMarker(app, "from the backup");
  ASSERT_TRUE(backUpNow(app));
  setMarker(app, "changed since");

  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.goByPalette("Restore from", "Restore from Backup")); },
                             restoreSteps(app, exits), kRestoreProgress));
  EXPECT_GE(exits, 2);
  // Nothing live was touched while the stores were open.
  EXPECT_EQ(marker(app), "changed since");

  ASSERT_TRUE(app.restart());
  EXPECT_EQ(marker(app), "from the backup");
  app::setRestoreExitForTesting({});
}

// The same from the backup block of the settings; after the restart a notice says it happened.
TEST_P(BackupJourney, RestoreFromTheSettingsBackupBlockIsAnnouncedAfterTheRestart) {
  JourneyDriver app(GetParam());
  storeOnTheCloudDrive();
  int exits = 0;
  app::setRestoreExitForTesting([&] { ++exits; });
  ASSERT_TRUE(app.start());
  setMarker(app, "from the backup");
  ASSERT_TRUE(backUpNow(app));
  setMarker(app, "changed since");
  const auto m = newestBackup();
  ASSERT_TRUE(m.has_value());

  ASSERT_TRUE(app.withModals([&] { pressRestoreInSettings(app); }, restoreSteps(app, exits), kRestoreProgress));
  EXPECT_GE(exits, 2);
  ASSERT_TRUE(app.restart());
  EXPECT_EQ(marker(app), "from the backup");
  EXPECT_TRUE(app.waitForWidget(restoredNotice(*m)));
  app::setRestoreExitForTesting({});
}

// The user agrees to the launch's restore, and it fails (the copy on the drive is damaged): a
// notice says why, once; the stores are as they were and the next start does not ask again.
TEST_P(BackupJourney, ALaunchRestoreThatFailsSaysWhyOnceAndIsNotAskedAgain) {
  JourneyDriver app(GetParam());
  QString live;
  ASSERT_NO_FATAL_FAILURE(backUpThenChangeOnThisMachine(app, live));
  const auto m = newestBackup();
  ASSERT_TRUE(m.has_value());
  const auto damageTheCopy = [&] {
    QFile copy(QDir(backups()).filePath(backup::backupFileName(*m)));
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    ASSERT_TRUE(copy.seek(copy.size() / 2));
    ASSERT_EQ(copy.write(QByteArray(64, '\x5a')), 64);
  };
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.restart([&] {
                              ageLiveFiles(live);
                              damageTheCopy();
                            })); },
                            [&](QWidget* question) { ASSERT_TRUE(app.click("Restore Backup", question)); }));
  EXPECT_EQ(marker(app), "changed on this machine");
  const QString why = "The backup of " + backup::shownBackupDateText(m->timestamp) +
                      " could not be restored: SQLite backup checksum mismatch.";
  const auto saysIt = [&](const QString& text) {
    for (QWidget* w : app.window()->findChildren<QWidget*>()) {
      if (JourneyDriver::isShown(w) && visibleTextOf(w).contains(text)) return true;
    }
    return false;
  };
  EXPECT_TRUE(app.waitFor([&] { return saysIt(why); })) << "no notice says " << why.toStdString();
  EXPECT_TRUE(app.find("Backup Not Restored"));

  ASSERT_TRUE(app.restart([&] { ageLiveFiles(live); }));
  EXPECT_EQ(marker(app), "changed on this machine");
  app.settle();
  EXPECT_FALSE(saysIt("could not be restored")) << "the failure is said again";
}

// A link planted in the backup folder under the name the next backup takes: "Back Up Now"
// replaces it and leaves the file it points to alone; the backup it announces lists.
TEST_P(BackupJourney, BackUpNowReplacesALinkInBackupsAndLeavesItsTargetAlone) {
  JourneyDriver app(GetParam());
  storeOnTheCloudDrive();
  ASSERT_TRUE(app.start());
  setMarker(app, "kept safe");
  QTemporaryDir elsewhere;
  const QString victim = elsewhere.filePath("thesis.txt");
  {
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the user's own file");
  }
  // The backup is named by the second it is made in: every name of the next two minutes.
  QDir().mkpath(backups());
  const QDateTime from = QDateTime::currentDateTime();
  for (int s = 0; s < 120; ++s) {
    const QString base = backup::backupFileName(DateTime::fromQDateTime(from.addSecs(s)));
    ASSERT_TRUE(QFile::link(victim, QDir(backups()).filePath(backup::metadataFileName(base))));
  }
  ASSERT_TRUE(app.goByPalette("Back Up", "Back Up Now"));
  ASSERT_TRUE(app.waitFor([&] { return !app.objects().settingsNotifier()->isBackingUp() &&
                                       (app.logged("iCloud backup completed successfully") ||
                                        app.logged("Error backing up to iCloud")); }));
  QFile target(victim);
  ASSERT_TRUE(target.open(QIODevice::ReadOnly));
  EXPECT_EQ(target.readAll(), "the user's own file");
  QStringList real;
  for (const QFileInfo& info : QDir(backups()).entryInfoList({"*.meta.json"}, QDir::Files)) {
    if (!info.isSymLink()) real << info.fileName();
  }
  ASSERT_EQ(real.size(), 1) << real.join(", ").toStdString();
  EXPECT_TRUE(app.waitForWidget("Backup Complete"));
  const auto listed = app.objects().backupService()->listBackups();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(backup::metadataFileName(backup::backupFileName(listed.front())), real.front());
}

// Two backups made one after the other, the second after a clock went back: stamped the wrong
// way round. The next launch names both and restores the one the user picks.
TEST_P(BackupJourney, TwoBackupsAClockSetBackPutTheWrongWayRoundAreOfferedAsAChoice) {
  JourneyDriver app(GetParam());
  storeOnTheCloudDrive();
  ASSERT_TRUE(app.start());
  // The newest backup moved to a stamp `seconds` from now, as a clock that far off names it.
  const auto restamp = [&](qint64 seconds) -> std::optional<backup::ICloudBackupMetadata> {
    const auto list = app.objects().backupService()->listBackups();
    const auto newest = std::max_element(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.sequence.value_or(0) < b.sequence.value_or(0);
    });
    if (newest == list.end()) return std::nullopt;
    backup::ICloudBackupMetadata m = *newest;
    const QDir dir(backups());
    const QString from = backup::backupFileName(m);
    m.timestamp = DateTime::now().plusSeconds(seconds);
    m.wallTimestamp.clear();
    const QString to = backup::backupFileName(m.timestamp);
    if (!QFile::rename(dir.filePath(from), dir.filePath(to)) ||
        !QFile::rename(dir.filePath(backup::analyticalFileName(from)), dir.filePath(backup::analyticalFileName(to))) ||
        !QFile::remove(dir.filePath(backup::metadataFileName(from)))) {
      return std::nullopt;
    }
    QFile meta(dir.filePath(backup::metadataFileName(to)));
    if (!meta.open(QIODevice::WriteOnly)) return std::nullopt;
    meta.write(m.toJsonString().toUtf8());
    return m;
  };
  setMarker(app, "first ride");
  ASSERT_TRUE(backUpNow(app));
  const auto first = restamp(-3600);
  ASSERT_TRUE(first.has_value());
  setMarker(app, "second ride");
  ASSERT_TRUE(app.goByPalette("Back Up", "Back Up Now"));
  ASSERT_TRUE(app.waitFor([&] { return backupFiles().filter(".meta.json").size() == 2 &&
                                       !app.objects().settingsNotifier()->isBackingUp(); }));
  const auto second = restamp(-2 * 3600);
  ASSERT_TRUE(second.has_value());
  ASSERT_GT(second->sequence.value_or(0), first->sequence.value_or(0));
  setMarker(app, "changed on this machine");
  const QString live = app.database()->filePath();

  ASSERT_TRUE(app.withModal(
      [&] {
        ASSERT_TRUE(app.restart([&] {
          for (const QString& path : {live, live + "-wal"}) {
            QFile f(path);
            if (f.exists() && f.open(QIODevice::ReadWrite)) f.setFileTime(second->timestamp.plusSeconds(-3600).toQDateTime(), QFileDevice::FileModificationTime);
          }
        }));
      },
      [&](QWidget* question) {
        EXPECT_TRUE(app.find(backup::launchRestoreQuestion(backup::LaunchQuestion{{*second, *first}, std::nullopt}), question));
        ASSERT_TRUE(app.click(QStringLiteral("Restore the Backup of ") + backup::shownBackupDateText(second->timestamp), question));
      }));
  EXPECT_TRUE(app.logged("Database restored from iCloud backup on launch"));
  EXPECT_EQ(marker(app), "second ride");
  // Chosen once: the next launch asks no more.
  setMarker(app, "written since the restore");
  ASSERT_TRUE(app.restart());
  EXPECT_EQ(marker(app), "written since the restore");
}

// A backup of an earlier build (its time without a zone) holds a ride this device no longer
// has: the launch compares what the two hold, says so in its question, and restores it.
TEST_P(BackupJourney, AZonelessBackupIsComparedByItsSessionsAndTheQuestionSaysSo) {
  JourneyDriver app(GetParam());
  storeOnTheCloudDrive();
  ASSERT_TRUE(app.start());
  const auto sessions = [&app] {
    return db::sqlValueToString(app.database()->select(QStringLiteral("SELECT COUNT(*) FROM training_sessions")).front().values().front());
  };
  app.database()->execute(QStringLiteral("INSERT OR IGNORE INTO devices(id, serial_number, manufacturer, product, device_type) "
                                         "VALUES (1, '1', 'garmin', 'edge', 'bike_computer')"));
  app.database()->execute(QStringLiteral("INSERT INTO training_sessions(id, type, integration, start_time, device_id) "
                                         "VALUES ('ride-1', 'ride', 'fit', '2025-03-01T08:00:00.000', 1)"));
  setMarker(app, "from the backup");
  ASSERT_TRUE(backUpNow(app));
  auto m = newestBackup();
  ASSERT_TRUE(m.has_value());
  // As an earlier build wrote it: the wall time alone.
  {
    Json json = m->toJson();
    json.erase("timestampUtc");
    json.erase("sequence");
    QFile meta(QDir(backups()).filePath(backup::metadataFileName(backup::backupFileName(*m))));
    ASSERT_TRUE(meta.open(QIODevice::WriteOnly | QIODevice::Truncate));
    meta.write(QByteArray::fromStdString(json.dump()));
  }
  m = newestBackup();
  ASSERT_TRUE(m.has_value() && m->zoneless);
  app.database()->execute(QStringLiteral("DELETE FROM training_sessions"));
  setMarker(app, "changed on this machine");

  backup::ContentComparison by;
  by.readable = true;
  by.backupSessions = 1;
  by.backupNewest = DateTime::tryParse("2025-03-01T08:00:00.000");
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.restart()); },
                            [&](QWidget* question) {
                              const QString text = backup::launchRestoreQuestion(backup::LaunchQuestion{{*m}, by});
                              EXPECT_TRUE(text.contains("compared instead"));
                              EXPECT_TRUE(app.find(text, question));
                              ASSERT_TRUE(app.click("Restore Backup", question));
                            }));
  EXPECT_EQ(marker(app), "from the backup");
  EXPECT_EQ(sessions(), "1");
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, BackupJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
