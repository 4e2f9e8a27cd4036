/*
 * Runs SettingsNotifier against a real file repository whose stores are held in memory and whose
 * folders lie in a temporary directory. The fixture installs the preferences store and documents
 * folder for the whole process, so they must be in place before a notifier is built and removed
 * afterwards. Each test builds its own notifier, calls track() when it needs to see signals, and
 * then compares the recorded toasts, change count and restore offers. Fakes stand in for outside
 * programs, the cloud folder and the backup, so failures can be produced on demand.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app_settings/repository/app_update_preferences.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/settings_provider/icloud_database_backup.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "platform/cloud_drive_locator.h"
#include "platform/directories.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "platform/settings_preferences_store.h"

namespace vadavuv::settings {
namespace {

// Reports each command as finished with exit code 0 without starting anything, so repository steps
// that run a program go on as if it had worked.
class QuietRunner : public platform::ProcessRunner {
 public:
  platform::ProcessResult run(const QString&, const QStringList&, const QByteArray&, int) override {
    platform::ProcessResult r;
    r.finished = true;
    r.exitCode = 0;
    return r;
  }
  bool startDetached(const QString&, const QStringList&) override { return true; }
  bool isAvailable(const QString&) const override { return true; }
};

class FakeBackup : public ICloudDatabaseBackup {
 public:
  bool backupDatabaseToICloud() override {
    ++runs;
    return result;
  }
  // Set to false to make the next backup report failure.
  bool result = true;
  int runs = 0;
};

class NotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The same store is installed globally and given to the repository, so a test can look in
    // prefs for what a save wrote.
    prefs = std::make_shared<platform::InMemoryPreferencesStore>();
    platform::setPreferencesStore(prefs);
    platform::setDocumentsDirectoryOverride(dir.filePath("Documents"));
    repo = std::make_shared<FileSettingsRepository>(prefs, std::make_shared<platform::InMemoryCredentialStore>(false),
                                                    std::make_shared<QuietRunner>());
  }
  void TearDown() override {
    // The notifier goes first, while the store and folder it was built with are still in place.
    // The globals are then reset so that the next test does not inherit them.
    notifier.reset();
    platform::setPreferencesStore(nullptr);
    platform::setDocumentsDirectoryOverride({});
  }
  // Connects to the notifier held at the time of the call. Call it after creating one, and again
  // if it is replaced; signals sent during construction are not recorded.
  void track() {
    QObject::connect(notifier.get(), &SettingsNotifier::changed, [this] { ++changes; });
    QObject::connect(notifier.get(), &SettingsNotifier::snackbarRequested,
                     [this](const QString& title, const QString& message, SnackbarKind) {
                       // Title and message are kept as one string, such as "Success / Settings
                       // saved successfully", so a single comparison covers text and order.
                       toasts << title + " / " + message;
                     });
    QObject::connect(notifier.get(), &SettingsNotifier::restoreBackupOffered, [this](BackupLocation l) {
      offered.push_back(l);
    });
  }

  QTemporaryDir dir;
  std::shared_ptr<platform::InMemoryPreferencesStore> prefs;
  std::shared_ptr<FileSettingsRepository> repo;
  std::shared_ptr<SettingsNotifier> notifier;
  int changes = 0;
  QStringList toasts;
  std::vector<BackupLocation> offered;
};

TEST_F(NotifierTest, LoaderComputesFolders) {
  notifier = loadSettingsNotifier(repo, {});
  EXPECT_EQ(notifier->appDirectory(), dir.filePath("Documents/vadavuv"));
  EXPECT_EQ(notifier->databaseLocation(), dir.filePath("Documents/beta-vadavuv"));
  EXPECT_TRUE(notifier->autoCheckUpdatesEnabled());
  // Loading leaves a settings record in the store even on a first start, when there was none to
  // read.
  EXPECT_TRUE(prefs->getString(settingsPreferenceKey()).has_value());
}

TEST_F(NotifierTest, CustomAndICloudFolders) {
  SettingsModel custom;
  custom.storageLocation = StorageLocation::custom;
  custom.customDirectoryPath = dir.filePath("Data/Training");
  // A chosen folder that is missing (its drive not connected) is not made in its place.
  notifier = std::make_shared<SettingsNotifier>(custom, repo);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("Data")));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Data/Training")));
  // A new notifier is built once the folder exists, and it takes the chosen path as the app
  // folder.
  notifier = std::make_shared<SettingsNotifier>(custom, repo);
  EXPECT_EQ(notifier->appDirectory(), dir.filePath("Data/Training"));

  SettingsModel emptyPath = custom;
  emptyPath.customDirectoryPath = QString();
  notifier = std::make_shared<SettingsNotifier>(emptyPath, repo);
  // An empty custom path counts as no choice and falls back to the folder under Documents.
  EXPECT_EQ(notifier->appDirectory(), dir.filePath("Documents/vadavuv"));

  SettingsNotifierServices services;
  services.cloudDrive = std::make_shared<platform::FixedCloudDriveLocator>(dir.filePath("iCloudDocs"));
  SettingsModel icloud;
  icloud.storageLocation = StorageLocation::iCloudDrive;
  notifier = std::make_shared<SettingsNotifier>(icloud, repo, services);
  // The iCloud folder is created when missing, unlike a custom one. The app folder stays under
  // Documents.
  EXPECT_TRUE(QFileInfo(dir.filePath("iCloudDocs")).isDir());
  EXPECT_EQ(notifier->appDirectory(), dir.filePath("Documents/vadavuv"));
  // The record went in with its default backup location, so the constructor must have normalised
  // it.
  EXPECT_EQ(notifier->settings().backupLocation, BackupLocation::iCloud);
}

TEST_F(NotifierTest, UpdateIsInMemoryAndNotifiesOnlyOnChange) {
  notifier = std::make_shared<SettingsNotifier>(SettingsModel(), repo);
  track();
  // Settings equal to the current ones do not raise the signal, so listeners are not woken for
  // nothing.
  notifier->updateSettings(SettingsModel());
  EXPECT_EQ(changes, 0);
  SettingsChanges c;
  c.hasSeenWelcomeDialog = true;
  notifier->updateSettings(notifier->settings().copyWith(c));
  EXPECT_EQ(changes, 1);
  // updateSettings() changes memory only. Storing takes saveSettings() or a setter that saves, as
  // the next test shows.
  EXPECT_FALSE(prefs->getString(settingsPreferenceKey()).has_value());
}

TEST_F(NotifierTest, SaveToastsOnceAndOffersRestoreOnlyForNewCloudLocation) {
  notifier = std::make_shared<SettingsNotifier>(repo->loadSettings(), repo);
  track();
  notifier->setAiFeaturesEnabled(false);
  // Runs queued events, so that a toast or offer sent late is counted too and a second one would
  // be noticed.
  QCoreApplication::processEvents();
  EXPECT_EQ(toasts, QStringList{"Success / Settings saved successfully"});
  EXPECT_TRUE(offered.empty());
  EXPECT_FALSE(SettingsModel::fromJson(*prefs->getString(settingsPreferenceKey())).aiFeaturesEnabled);

  SettingsChanges c;
  c.storageLocation = StorageLocation::iCloudDrive;
  notifier->saveSettings(notifier->settings().copyWith(c));
  QCoreApplication::processEvents();
  // The list holds exactly one offer: the save that turned off the AI features added none, and the
  // move to iCloud added one.
  EXPECT_EQ(offered, std::vector<BackupLocation>{BackupLocation::iCloud});
}

// Preferences that refuse every write, as a full disk or a read-only file would.
class RefusingPreferences : public platform::InMemoryPreferencesStore {
 public:
  bool setString(const QString& key, const QString& value) override {
    return refuse ? false : InMemoryPreferencesStore::setString(key, value);
  }
  bool setBool(const QString& key, bool value) override {
    return refuse ? false : InMemoryPreferencesStore::setBool(key, value);
  }
  // Starts off, so the settings can be loaded normally before writes begin to fail. Reads go on
  // working either way.
  bool refuse = false;
};

TEST_F(NotifierTest, FailedSavesShowAnErrorAndKeepTheSettings) {
  auto refusing = std::make_shared<RefusingPreferences>();
  platform::setPreferencesStore(refusing);
  // The fixture's repository still holds the ordinary store, so a new one is built around the
  // refusing store.
  repo = std::make_shared<FileSettingsRepository>(
      refusing, std::make_shared<platform::InMemoryCredentialStore>(false), std::make_shared<QuietRunner>());
  notifier = std::make_shared<SettingsNotifier>(repo->loadSettings(), repo);
  track();
  refusing->refuse = true;

  notifier->setAiFeaturesEnabled(false);
  QCoreApplication::processEvents();
  ASSERT_EQ(toasts.size(), 1);
  EXPECT_TRUE(toasts[0].startsWith("Error / Failed to save settings: ")) << toasts[0].toStdString();
  // The value stays true after the failed save, so what the user sees matches what is stored.
  EXPECT_TRUE(notifier->settings().aiFeaturesEnabled);

  toasts.clear();
  notifier->toggleAutoCheckUpdates(false);
  ASSERT_EQ(toasts.size(), 1);
  EXPECT_TRUE(toasts[0].startsWith("Error / Failed to update auto-update setting: ")) << toasts[0].toStdString();
}

TEST_F(NotifierTest, ManualBackupByLocation) {
  auto backup = std::make_shared<FakeBackup>();
  SettingsNotifierServices services;
  services.backup = backup;
  // Default settings have no backup location, so the backup stops at a notice.
  notifier = std::make_shared<SettingsNotifier>(SettingsModel(), repo, services);
  track();
  notifier->performManualBackup();
  // The toast says where a location is set.
  const QString message = l10n::uiText(l10n::SettingsText::settingsNoBackupLocationMessage);
  EXPECT_EQ(toasts, QStringList{"No Backup Location / " + message});
  EXPECT_TRUE(message.contains("iCloud Drive") && message.contains("Settings › General"));
  EXPECT_FALSE(notifier->isBackingUp());
  EXPECT_EQ(notifier->backupStatus(), "Starting backup...");
  // In Finnish the notice and the status read Finnish, naming the Finnish settings page.
  toasts.clear();
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  notifier->performManualBackup();
  // The locale is global, so it is cleared at once and the later checks read English again. The
  // status checked below stays Finnish, as its wording was fixed while the backup ran.
  l10n::AppLocalizations::clearCurrent();
  ASSERT_EQ(toasts.size(), 1);
  EXPECT_TRUE(toasts[0].startsWith(QStringLiteral("Varmuuskopion sijaintia ei ole / "))) << toasts[0].toStdString();
  EXPECT_TRUE(toasts[0].contains(QStringLiteral("Asetukset › Yleiset"))) << toasts[0].toStdString();
  EXPECT_EQ(notifier->backupStatus(), "Aloitetaan varmuuskopiointia...");

  SettingsModel icloud;
  icloud.storageLocation = StorageLocation::iCloudDrive;
  // Saving also derives the backup location from the storage location, which is what sends the
  // next backup to iCloud. Its own toasts are cleared before the backup starts.
  notifier->saveSettings(icloud);
  toasts.clear();
  notifier->performManualBackup();
  // The middle toast comes from saving the time of the backup, which goes through the normal save.
  // The three arrive in this order during the call, without running the event loop.
  EXPECT_EQ(toasts, (QStringList{"Backing up... / Creating iCloud backup", "Success / Settings saved successfully",
                                 "Backup Complete / Database backed up to iCloud successfully"}));
  EXPECT_TRUE(notifier->settings().lastICloudBackup.has_value());
  EXPECT_EQ(notifier->backupStatus(), "Backup complete");

  backup->result = false;
  toasts.clear();
  notifier->performManualBackup();
  EXPECT_EQ(toasts.back(), "Backup Failed / Failed to backup database to iCloud");
  EXPECT_EQ(notifier->backupStatus(), "Backup failed");
}

TEST_F(NotifierTest, ToggleAutoUpdateWithoutServiceStoresPreference) {
  notifier = std::make_shared<SettingsNotifier>(SettingsModel(), repo);
  track();
  notifier->toggleAutoCheckUpdates(false);
  // Reads the preference back through the global store, so this checks the stored value and the
  // next line the notifier's own.
  EXPECT_FALSE(AppUpdatePreferences::isAutoCheckEnabled());
  EXPECT_FALSE(notifier->autoCheckUpdatesEnabled());
  EXPECT_EQ(toasts, QStringList{"Auto-update Disabled / Automatic update checking is disabled"});
}

}  // namespace
}  // namespace vadavuv::settings
