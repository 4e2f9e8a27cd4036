// The storage switch as the settings notifier carries it out: the configuration moves first and
// the new location is saved only after everything it needs has succeeded.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include "l10n/app_localizations.h"
#include "platform/cloud_drive_locator.h"
#include "platform/directories.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "platform/settings_preferences_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/screens/storage_switch_dialogs.h"
#include "app_settings/screens/storage_transition_dialog.h"
#include "app_settings/settings_provider/icloud_database_backup.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "app_settings/storage_transition/storage_switch_services.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

namespace vadavuv::settings {
namespace storage_switch_test {

// Reports a finished run for any command and keeps no record, as these tests do not look at the
// commands.
class QuietRunner : public platform::ProcessRunner {
 public:
  platform::ProcessResult run(const QString&, const QStringList&, const QByteArray&, int) override {
    platform::ProcessResult r;
    r.finished = true;
    return r;
  }
  bool startDetached(const QString&, const QStringList&) override { return true; }
  bool isAvailable(const QString&) const override { return true; }
};

// Stands in for the upload. The result can be set to fail, and the counter shows whether a switch
// got as far as uploading.
class FakeBackup : public ICloudDatabaseBackup {
 public:
  bool backupDatabaseToICloud() override {
    ++runs;
    return result;
  }
  bool result = true;
  int runs = 0;
};

// Answers the switch's questions from plain fields, so a test sets the drive, the two database
// descriptions and the outcome of the restore before it starts the switch.
class FakeSwitch : public StorageSwitchBackups {
 public:
  bool isICloudAvailable() override { return available; }
  std::optional<TransitionDatabaseMetadata> localDatabaseMetadata() override { return local; }
  std::optional<TransitionDatabaseMetadata> latestBackupMetadata() override { return latest; }
  bool showRestore(QWidget*, bool phone) override {
    restoreShown.push_back(phone);
    // Called in the middle of the restore, before the result is known, so a test can inspect what
    // is stored at that moment. It may be left empty.
    if (whileRestoring) whileRestoring();
    return restoreResult;
  }
  std::function<void()> whileRestoring;
  bool available = true;
  std::optional<TransitionDatabaseMetadata> local, latest;
  bool restoreResult = false;
  std::vector<bool> restoreShown;
};

// Runs the real notifier and repository over in-memory preferences and real files in a temporary
// folder; only the upload, the restore and the process runner are replaced. The local folder is
// below Documents and the drive is the Cloud folder beside it.
class StorageSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    prefs = std::make_shared<platform::InMemoryPreferencesStore>();
    platform::setPreferencesStore(prefs);
    platform::setDocumentsDirectoryOverride(dir.filePath("Documents"));
    // The drive's root exists from the start, so it looks connected. Tests that need a missing
    // drive change that themselves.
    QDir().mkpath(dir.filePath("Cloud"));
    repo = std::make_shared<FileSettingsRepository>(prefs, std::make_shared<platform::InMemoryCredentialStore>(false),
                                                    std::make_shared<QuietRunner>());
    services.cloudDrive = std::make_shared<platform::FixedCloudDriveLocator>(dir.filePath("Cloud"));
    services.backup = backup;
    services.storageSwitch = storage;
    // By default there is a backup from a device called "other" and no local database description,
    // so the restore choice is on offer unless a test clears it.
    TransitionDatabaseMetadata m;
    m.deviceId = "other";
    m.dbChecksum = "b";
    m.timestamp = DateTime::now();
    storage->latest = m;
    // The window's width decides the form of the dialog: 1200 gives the desktop dialog, while a
    // later test narrows it to 500 to get the phone sheet.
    window.resize(1200, 800);
  }
  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting({});
    // The notifier is released while the preferences store and folder override it worked with are
    // still installed.
    notifier.reset();
    platform::setPreferencesStore(nullptr);
    platform::setDocumentsDirectoryOverride({});
  }
  // Saves the given record, then loads it back and builds the notifier from it, as a start of the
  // app would. It may be called again within a test: the notifier is replaced and the location is
  // set anew, but files, toasts and counters stay, so loops clear those they check.
  void start(const SettingsModel& s = SettingsModel()) {
    ASSERT_TRUE(repo->saveSettings(s).isSuccess());
    notifier = std::make_shared<SettingsNotifier>(repo->loadSettings(), repo, services);
    QObject::connect(notifier.get(), &SettingsNotifier::snackbarRequested,
                     [this](const QString& title, const QString&, SnackbarKind) { toasts << title; });
    // Comes after the notifier is made, since the notifier is what works out the folder.
    QDir().mkpath(localFolder());
  }
  // The transition dialog answers with the button at `index`.
  void answer(int index) {
    // The hook stays in place and answers each later dialog the same way until it is replaced. The
    // index is captured by value because the hook outlives this call.
    ui::VadavuvDialog::setOpenHookForTesting([this, index](QDialog* d) {
      ++dialogs;
      qobject_cast<ui::VadavuvDialog*>(d)->chooseAction(index);
    });
  }
  // Normalised by the model's own rule, so the backup location fits the storage location before
  // the record is saved.
  static SettingsModel onICloud() {
    SettingsChanges c;
    c.storageLocation = StorageLocation::iCloudDrive;
    return SettingsModel().copyWith(c).normalizedCloudLocationSettings();
  }
  // Asks for the folder of a default record, not of the current settings, so it names the local
  // folder even after a switch. It needs start() to have run.
  QString localFolder() const {
    SettingsModel s;
    return notifier->settingsDirectoryFor(s);
  }
  QString cloudFolder() const { return notifier->settingsDirectoryFor(onICloud()); }
  // Goes through the repository, so it shows the saved location and not the one the notifier holds
  // in memory.
  StorageLocation stored() const { return repo->loadSettings().storageLocation; }
  // Makes missing parent folders and replaces earlier content. The file closes on return, so the
  // text is on disk before the tested code reads it.
  static void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // A missing file gives empty bytes, so a comparison with expected content fails plainly instead
  // of stopping the test.
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  std::shared_ptr<platform::InMemoryPreferencesStore> prefs;
  std::shared_ptr<FileSettingsRepository> repo;
  std::shared_ptr<FakeBackup> backup = std::make_shared<FakeBackup>();
  std::shared_ptr<FakeSwitch> storage = std::make_shared<FakeSwitch>();
  SettingsNotifierServices services;
  std::shared_ptr<SettingsNotifier> notifier;
  QStringList toasts;
  int dialogs = 0;
  QWidget window;
};

TEST_F(StorageSwitchTest, UsingThisDeviceMovesTheConfigurationUploadsAndThenSwitches) {
  start();
  write(QDir(localFolder()).filePath("custom_metrics.json"), R"([{"id":"mine"}])");
  answer(2);  // "Use This Device Data"
  useICloudDriveOver(*notifier, &window);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(backup->runs, 1);
  // The order matters: the first toast comes before the work, the second only after the upload has
  // succeeded.
  EXPECT_EQ(toasts, (QStringList{"Preparing iCloud Drive", "iCloud Drive Enabled"}));
  const SettingsModel s = repo->loadSettings();
  EXPECT_EQ(s.storageLocation, StorageLocation::iCloudDrive);
  EXPECT_EQ(s.backupLocation, BackupLocation::iCloud);
  EXPECT_TRUE(s.lastICloudBackup.has_value());
  // The notifier reports the change of location separately from the saved record; both must agree
  // after a switch.
  EXPECT_TRUE(notifier->storageLocationChanged());
  EXPECT_EQ(read(QDir(cloudFolder()).filePath("custom_metrics.json")), R"([{"id":"mine"}])");

  // Made in the old folder before the restart: the next start brings it along.
  write(QDir(localFolder()).filePath("custom_metrics.json"), R"([{"id":"mine"},{"id":"late"}])");
  // The switch left a pending merge behind. Running it picks up the "late" entry written to the
  // local file after the switch, without doubling "mine", which is already on the drive.
  EXPECT_TRUE(finishPendingStorageMerge());
  EXPECT_EQ(read(QDir(cloudFolder()).filePath("custom_metrics.json")), R"([{"id":"mine"},{"id":"late"}])");
  // A folder that is away keeps the merge for a later start.
  recordPendingStorageMerge(localFolder(), dir.filePath("Away"));
  // Away was never created, so the merge cannot run. That still counts as success, and the next
  // line shows the record is kept for another try.
  EXPECT_TRUE(finishPendingStorageMerge());
  EXPECT_TRUE(prefs->contains("storage_transition_pending_merge"));
  clearPendingStorageMerge();
  write(QDir(localFolder()).filePath("custom_metrics.json"), R"([{"id":"after"}])");
  EXPECT_TRUE(finishPendingStorageMerge());
  // With the pending record cleared, "after" stays local and the drive keeps its two entries.
  EXPECT_EQ(read(QDir(cloudFolder()).filePath("custom_metrics.json")), R"([{"id":"mine"},{"id":"late"}])")
      << "a switch is merged once more, not at every start";
}

TEST_F(StorageSwitchTest, ASwitchThatCannotCompleteKeepsLocalStorage) {
  struct Case {
    const char* name;
    bool backupSucceeds;
    const char* localScripts;  // a file the merge must read
    QStringList toasts;
    int backups;
  };
  // The rows stop at different points. A failing upload comes after the merge, so the preparing
  // toast appears and one backup runs. Broken JSON stops the switch earlier, with a single error
  // toast and no upload.
  const Case cases[] = {
      {"the upload fails", false, "[]", {"Preparing iCloud Drive", "iCloud Transition Failed"}, 1},
      {"the configuration cannot be read", true, "{ broken", {"Error"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    toasts.clear();
    backup->runs = 0;
    backup->result = c.backupSucceeds;
    // Run for each row, so the saved location is local again whatever the row before did.
    start();
    write(QDir(localFolder()).filePath("custom_scripts.json"), c.localScripts);
    answer(2);
    useICloudDriveOver(*notifier, &window);
    EXPECT_EQ(toasts, c.toasts);
    EXPECT_EQ(backup->runs, c.backups);
    EXPECT_EQ(stored(), StorageLocation::defaultLocation);
    // The model in memory is checked besides the saved one, since a switch taken back only on disk
    // would leave the running app on the drive.
    EXPECT_EQ(notifier->settings().storageLocation, StorageLocation::defaultLocation);
    EXPECT_FALSE(notifier->storageLocationChanged());
    // An abandoned switch must leave no pending merge, or the next start would carry local files
    // to a drive that is not in use.
    EXPECT_TRUE(finishPendingStorageMerge());
    EXPECT_FALSE(prefs->contains("storage_transition_pending_merge"));
  }
}

// A merge that stops half way (the drive refuses one file) leaves this machine's files as they
// were and local storage in force; the next attempt completes the move.
TEST_F(StorageSwitchTest, AMergeCutShortKeepsEveryLocalFileAndLocalStorage) {
  start();
  const QDir local(localFolder());
  write(local.filePath("custom_metrics.json"), R"([{"id":"m"}])");
  write(local.filePath("custom_scripts.json"), R"([{"id":"s"}])");
  write(local.filePath("dashboards/d.json"), R"({"id":"d"})");
  // Read back as bytes and kept as the reference, so any rewriting of the local files shows up,
  // even a harmless change of format.
  const QByteArray metrics = read(local.filePath("custom_metrics.json"));
  const QByteArray scripts = read(local.filePath("custom_scripts.json"));
  const QString blocked = QDir(cloudFolder()).filePath("custom_scripts.json.tmp");
  // A folder with something in it sits where the temporary file would go. A file cannot be opened
  // under that name, and a plain remove does not clear a folder that is not empty.
  ASSERT_TRUE(QDir().mkpath(blocked + "/in-the-way"));
  answer(2);
  useICloudDriveOver(*notifier, &window);
  EXPECT_EQ(toasts, (QStringList{"Preparing iCloud Drive", "Error"}));
  EXPECT_EQ(backup->runs, 0) << "nothing is uploaded before the configuration moved";
  EXPECT_EQ(stored(), StorageLocation::defaultLocation);
  // These files are still the ones in use after the failure, so a merge may copy from them but
  // must not move or empty them.
  EXPECT_EQ(read(local.filePath("custom_metrics.json")), metrics);
  EXPECT_EQ(read(local.filePath("custom_scripts.json")), scripts);
  EXPECT_EQ(read(local.filePath("dashboards/d.json")), R"({"id":"d"})");

  // With the obstacle gone, the same notifier tries again. Anything the first attempt had already
  // put on the drive must not stop the second from completing.
  ASSERT_TRUE(QDir(blocked).removeRecursively());
  toasts.clear();
  useICloudDriveOver(*notifier, &window);
  EXPECT_EQ(toasts, (QStringList{"Preparing iCloud Drive", "iCloud Drive Enabled"}));
  EXPECT_EQ(stored(), StorageLocation::iCloudDrive);
  EXPECT_EQ(read(QDir(cloudFolder()).filePath("custom_scripts.json")), scripts);
  EXPECT_EQ(read(QDir(cloudFolder()).filePath("dashboards/d.json")), R"({"id":"d"})");
}

TEST_F(StorageSwitchTest, DecidingLaterOrAnUnavailableDriveChangesNothing) {
  start();
  answer(0);  // "Decide Later"
  useICloudDriveOver(*notifier, &window);
  // The counter shows that the dialog was asked and answered, so the absence of toasts is due to
  // the choice and not to an early return.
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(toasts.isEmpty());
  EXPECT_EQ(stored(), StorageLocation::defaultLocation);

  storage->available = false;
  useICloudDriveOver(*notifier, &window);
  // Still one: without a drive the switch stops before it asks, and the toast is the only sign the
  // user gets.
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(toasts, QStringList{"iCloud Not Available"});

  start(onICloud());
  useICloudDriveOver(*notifier, &window);
  EXPECT_EQ(dialogs, 1) << "already on the drive: nothing to ask";
}

TEST_F(StorageSwitchTest, RestoringSwitchesOnceTheRestoreIsStagedAndACancelledOneChangesNothing) {
  for (const bool restored : {false, true}) {
    SCOPED_TRACE(restored ? "restored" : "cancelled");
    start();
    storage->restoreResult = restored;
    storage->restoreShown.clear();
    // A kill while the restore runs must find the old location stored, with no restore time.
    std::optional<StorageLocation> storedWhileRestoring;
    // Starts as true, and the stored location starts empty, so both checks below fail if the
    // callback never runs.
    bool restoreTimeWhileRestoring = true;
    storage->whileRestoring = [&] {
      storedWhileRestoring = stored();
      restoreTimeWhileRestoring = repo->loadSettings().lastICloudRestore.has_value();
    };
    answer(1);  // "Use iCloud Backup"
    useICloudDriveOver(*notifier, &window);
    // Exactly one restore, opened in its desktop form. The list is cleared on each pass, so the
    // count belongs to this pass alone.
    ASSERT_EQ(storage->restoreShown, std::vector<bool>{false});
    EXPECT_EQ(storedWhileRestoring, StorageLocation::defaultLocation);
    EXPECT_FALSE(restoreTimeWhileRestoring);
    // Saving the location before the restore is staged would leave the app on the drive after a
    // cancel or a kill, without the data the user chose.
    EXPECT_EQ(stored(), restored ? StorageLocation::iCloudDrive : StorageLocation::defaultLocation);
    EXPECT_EQ(repo->loadSettings().lastICloudRestore.has_value(), restored);
    EXPECT_EQ(notifier->storageLocationChanged(), restored);
    EXPECT_TRUE(QFileInfo(QDir(cloudFolder()).filePath("dashboards")).isDir()) << "configuration merged first";
  }
}

// The last run staged the switch's restore and was killed before it stored the switch: the next
// start, having brought the restore in, stores it with the restore's time and finishes the merge.
TEST_F(StorageSwitchTest, ASwitchCarriedByABroughtInRestoreIsStoredAtTheNextStart) {
  // applyStagedStorageSwitch gets only the repository, so the drive has to be found through the
  // process-wide locator. It is taken out again at the end of the test.
  platform::setCloudDriveLocator(services.cloudDrive);
  start();
  write(QDir(localFolder()).filePath("dashboards/board.json"), "{}");
  applyStagedStorageSwitch(*repo);
  EXPECT_EQ(stored(), StorageLocation::iCloudDrive);
  EXPECT_EQ(repo->loadSettings().backupLocation, BackupLocation::iCloud);
  const auto when = repo->loadSettings().lastICloudRestore;
  ASSERT_TRUE(when.has_value());
  // Storing the switch also leaves a merge to finish; that merge, not the switch itself, is what
  // the check on board.json below looks at.
  EXPECT_TRUE(finishPendingStorageMerge());
  EXPECT_TRUE(QFileInfo::exists(QDir(cloudFolder()).filePath("dashboards/board.json")));
  // Already switched: nothing changes.
  applyStagedStorageSwitch(*repo);
  // A second call must not stamp a new time, as the staged step would otherwise make an old
  // restore look recent.
  EXPECT_TRUE(repo->loadSettings().lastICloudRestore->isAtSameMomentAs(*when));
  platform::setCloudDriveLocator(nullptr);
}

TEST_F(StorageSwitchTest, WithoutABackupTheRestoreButtonDoesNothing) {
  // Clears the backup that SetUp provides; with none, there is nothing to restore from.
  storage->latest.reset();
  start();
  // The desktop dialog: the button stays but does nothing.
  ui::VadavuvDialog::setOpenHookForTesting([](QDialog* d) {
    auto* dialog = qobject_cast<ui::VadavuvDialog*>(d);
    EXPECT_FALSE(dialog->actionButtons()[1]->isEnabled());
    dialog->chooseAction(1);
    EXPECT_TRUE(dialog->isVisible()) << "the press did not close it";
    // The press on the disabled button left the dialog open, so it is closed here with "Decide
    // Later".
    dialog->chooseAction(0);
  });
  useICloudDriveOver(*notifier, &window);
  // The phone sheet: the button says so, and choosing it decides later.
  window.resize(500, 900);
  QStringList labels;
  // The sheet's buttons are found by their text and not by an index, and the labels are gathered
  // so that a failure can print them.
  ui::VadavuvDialog::setOpenHookForTesting([&labels](QDialog* d) {
    QAbstractButton* unavailable = nullptr;
    for (auto* b : d->findChildren<QAbstractButton*>()) {
      labels << b->text();
      if (b->text() == "Use iCloud Backup (Unavailable)") unavailable = b;
    }
    ASSERT_TRUE(unavailable);
    // Here the button can be pressed, unlike on the desktop, and has the same effect as deciding
    // later: no restore, no toast, no change.
    unavailable->click();
  });
  useICloudDriveOver(*notifier, &window);
  EXPECT_TRUE(labels.contains("Use This Device Data") && labels.contains("Decide Later")) << labels.join(", ").toStdString();
  EXPECT_TRUE(storage->restoreShown.empty());
  EXPECT_TRUE(toasts.isEmpty());
  EXPECT_EQ(stored(), StorageLocation::defaultLocation);
}

TEST_F(StorageSwitchTest, GoingBackToLocalStorageBringsTheDrivesConfiguration) {
  start(onICloud());
  write(QDir(cloudFolder()).filePath("dashboards/d.json"), R"({"id":"d","name":"Made on the drive"})");
  // Present only in the local folder, so it tells a merge from a replacement: the drive's
  // dashboards must arrive and this one must survive.
  write(QDir(localFolder()).filePath("dashboards/old.json"), R"({"id":"old"})");
  notifier->useDefaultDirectory();
  const SettingsModel s = repo->loadSettings();
  EXPECT_EQ(s.storageLocation, StorageLocation::defaultLocation);
  EXPECT_EQ(s.backupLocation, BackupLocation::none);
  // The default folder's path is recorded as well, although the location is default and not
  // custom.
  EXPECT_EQ(s.customDirectoryPath, dir.filePath("Documents") + "/vadavuv");
  EXPECT_TRUE(notifier->storageLocationChanged());
  EXPECT_EQ(read(QDir(localFolder()).filePath("dashboards/d.json")), R"({"id":"d","name":"Made on the drive"})");
  EXPECT_TRUE(QFileInfo::exists(QDir(localFolder()).filePath("dashboards/old.json")));
  EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(StorageSwitchTest, FinnishToastsWhenFinnishIsActive) {
  // The locale is process-wide, so it is set before the switch produces its texts and cleared
  // before the test ends. The toasts were collected as finished strings and are not affected by
  // the clearing.
  l10n::AppLocalizations::setCurrentLocale("fi");
  start();
  answer(2);
  useICloudDriveOver(*notifier, &window);
  l10n::AppLocalizations::clearCurrent();
  EXPECT_EQ(toasts, (QStringList{"Valmistellaan iCloud Drivea", "iCloud Drive käytössä"}));
}

// The dialog speaks the language the switch was asked in, whichever is in effect when it draws.
TEST(StorageTransitionDialogTexts, SpeakTheLanguageAskedFor) {
  // English is in effect for both rows, so the Finnish row passes only if the flag, and not the
  // current locale, chooses the text.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
  // An empty analysis describes neither a local database nor a backup, which leads both summaries
  // to their "not found" wording.
  const StorageTransitionAnalysis nothing;
  struct Case {
    bool finnish;
    const char* noLocal;
    const char* noBackup;
    const char* dashboards;
  };
  const Case cases[] = {
      {false, "No local database found on this device.", "No iCloud backup was found.", "Dashboards"},
      {true, "Tältä laitteelta ei löytynyt paikallista tietokantaa.", "iCloud-varmuuskopiota ei löytynyt.", "Koontinäytöt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StorageTransitionDialog::databaseSummary(nothing, c.finnish), QString::fromUtf8(c.noLocal));
    EXPECT_EQ(StorageTransitionDialog::backupSummary(nothing, c.finnish), QString::fromUtf8(c.noBackup));
    EXPECT_EQ(StorageTransitionDialog::typeLabel(StorageTransitionConfigType::dashboards, c.finnish),
              QString::fromUtf8(c.dashboards));
  }
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace storage_switch_test
}  // namespace vadavuv::settings
