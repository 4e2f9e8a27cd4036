/*
 * Exercises a settings repository that keeps its record as JSON text in a preferences store and
 * the HTTP server password in a separate credential store. Fixture tests seed the raw text, load
 * or save through a repository, and then compare the returned model, the text and the credential
 * entry. The fixture also installs its preferences object process-wide, because the directory
 * functions are given no repository and look the record up there. Those globals must be set before
 * a directory function is called, and they are taken out again after the test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/cloud_drive_locator.h"
#include "platform/directories.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "platform/settings_preferences_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/repository/macos_bookmark_service.h"
#include "app_settings/repository/storage_directories.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::settings {
namespace {

// Starts no process. It keeps the program and its arguments as one list per call, so a test can
// compare the whole command element by element.
class RecordingRunner : public platform::ProcessRunner {
 public:
  platform::ProcessResult run(const QString& program, const QStringList& arguments, const QByteArray&,
                              int) override {
    calls.push_back(QStringList{program} + arguments);
    platform::ProcessResult r;
    // The caller sees a command that ran to its end with exit code 0, so whatever result a test
    // gets does not depend on the machine's own tools.
    r.finished = true;
    r.exitCode = 0;
    return r;
  }
  bool startDetached(const QString&, const QStringList&) override { return true; }
  bool isAvailable(const QString&) const override { return true; }
  std::vector<QStringList> calls;
};

// Holds the in-memory stores that outlive a single repository. A test can therefore drop one
// repository, build another over the same stores, and see what a restart of the app would find.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test runs against a folder that
    // could not be created.
    ASSERT_TRUE(dir.isValid());
    prefs = std::make_shared<platform::InMemoryPreferencesStore>();
    secrets = std::make_shared<platform::InMemoryCredentialStore>(false);
    runner = std::make_shared<RecordingRunner>();
    // The same object goes to the repository and to the global slot. Text that a test seeds
    // through prefs is thus seen by both the repository and the directory functions.
    platform::setPreferencesStore(prefs);
    // Default folders are resolved below the temporary folder, which keeps the tests out of the
    // real Documents folder of whoever runs them.
    platform::setDocumentsDirectoryOverride(dir.filePath("Documents"));
  }
  void TearDown() override {
    // Both overrides are process-wide and would otherwise carry over into the next test in the
    // same binary.
    platform::setPreferencesStore(nullptr);
    platform::setDocumentsDirectoryOverride({});
  }
  // Each call gives a repository with an empty cache over the shared stores, so a second call in
  // one test stands for a new start of the app.
  FileSettingsRepository makeRepo() { return FileSettingsRepository(prefs, secrets, runner); }
  // Reads the raw text past the repository and its cache. It is empty while nothing has been
  // written under the key.
  std::optional<QString> stored() const { return prefs->getString(settingsPreferenceKey()); }

  QTemporaryDir dir;
  std::shared_ptr<platform::InMemoryPreferencesStore> prefs;
  std::shared_ptr<platform::InMemoryCredentialStore> secrets;
  std::shared_ptr<RecordingRunner> runner;
};

TEST_F(SettingsStoreTest, FirstStartWritesDefaultsAndCaches) {
  auto repo = makeRepo();
  EXPECT_EQ(settingsPreferenceKey(), "beta-app_settings");
  // With nothing stored, the load returns the default model and also writes it, which is why the
  // text is present on the next check.
  EXPECT_EQ(repo.loadSettings(), SettingsModel());
  ASSERT_TRUE(stored());
  EXPECT_EQ(*stored(), SettingsModel().toJson());
  // The cache answers without reading the preferences again.
  prefs->setString(settingsPreferenceKey(), R"({"storageLocation":"StorageLocation.custom"})");
  // The text now says custom, but the first load filled the cache with defaults, so the default
  // location is still returned.
  EXPECT_EQ(repo.loadSettings().storageLocation, StorageLocation::defaultLocation);
}

TEST_F(SettingsStoreTest, LoadNormalisesAndRewrites) {
  // Two things need repair: the location lacks its "StorageLocation." prefix, and a backup
  // location of none does not go with iCloud storage.
  prefs->setString(settingsPreferenceKey(),
                   R"({"storageLocation":"iCloudDrive","backupLocation":"BackupLocation.none"})");
  auto repo = makeRepo();
  EXPECT_EQ(repo.loadSettings().backupLocation, BackupLocation::iCloud);
  // The repaired form is written back during the load itself; no save is called in this test.
  EXPECT_TRUE(stored()->contains(R"("backupLocation":"BackupLocation.iCloud")"));
  EXPECT_TRUE(stored()->contains(R"("storageLocation":"StorageLocation.iCloudDrive")"));
}

TEST_F(SettingsStoreTest, UnreadableTextGivesDefaultsAndStaysUntilSave) {
  // Three ways to be unreadable: valid JSON with an unknown enum value, text that is not JSON, and
  // valid JSON whose root is an array instead of an object.
  for (const char* bad : {R"({"storageLocation":"StorageLocation.moon"})", "{not json", "[1]"}) {
    prefs->setString(settingsPreferenceKey(), bad);
    auto repo = makeRepo();
    EXPECT_EQ(repo.loadSettings(), SettingsModel()) << bad;
    // Unlike a record that only needs normalising, an unreadable one is not rewritten on load.
    // Defaults written here would destroy the user's text before anyone could look at it.
    EXPECT_EQ(*stored(), bad);
    SettingsModel changed;
    changed.hasSeenWelcomeDialog = true;
    repo.saveSettings(changed);
    EXPECT_EQ(*stored(), changed.toJson());
  }
}

TEST_F(SettingsStoreTest, UnreadableTextIsLogged) {
  QStringList lines;
  QTemporaryDir logFolder;
  // The main window's logger echoes errors in every build type; the uninitialised console
  // logger is silent in a release build.
  LogManager::resetForTesting();
  // The sink holds a reference to the local list, so it has to be removed before the list goes out
  // of scope.
  LogManager::setConsoleSink([&](const QString& line) { lines << line; });
  LogManager::initialize(false, logFolder.path());
  prefs->setString(settingsPreferenceKey(), R"({"storageLocation":"StorageLocation.moon"})");
  // The repository and the directory function read the record separately and log their own
  // messages, so both are called before the lines are checked.
  makeRepo().loadSettings();
  getVadavuvAppDirectory();
  LogManager::setConsoleSink(nullptr);
  LogManager::resetForTesting();
  EXPECT_TRUE(lines.join('\n').contains("Error loading settings: ")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.join('\n').contains("Error in getVadavuvAppDirectory"));
}

TEST_F(SettingsStoreTest, PasswordMovesFromJsonIntoSecureStore) {
  prefs->setString(settingsPreferenceKey(), R"({"httpServer":{"enabled":true,"port":19002,"password":"pw1"}})");
  auto repo = makeRepo();
  const SettingsModel loaded = repo.loadSettings();
  // The password is still part of the loaded model; only its resting place changes, from the text
  // to the credential store.
  EXPECT_EQ(loaded.httpServer.password, QStringLiteral("pw1"));
  // Both the key and the value are looked for, so neither an empty password field nor the secret
  // under another name would pass.
  EXPECT_FALSE(stored()->contains("password"));
  EXPECT_FALSE(stored()->contains("pw1"));
  const auto secret = secrets->read(httpApiPasswordCredentialKey());
  ASSERT_TRUE(secret.isSuccess());
  EXPECT_EQ(secret.value(), QStringLiteral("pw1"));

  // A fresh store reads it back from the secure store.
  auto again = makeRepo();
  EXPECT_EQ(again.loadSettings().httpServer.password, QStringLiteral("pw1"));

  // Saving without a password removes the entry.
  SettingsModel noPassword = loaded;
  // An absent password, as opposed to an unreadable one, is what makes the following save delete
  // the stored entry.
  noPassword.httpServer.password.reset();
  again.saveSettings(noPassword);
  EXPECT_FALSE(secrets->read(httpApiPasswordCredentialKey()).value().has_value());
}

// Reading and writing fail, while removing succeeds and is counted. A mistaken delete would
// therefore go through unnoticed by the repository and show up only in the counter.
class FailingSecrets : public platform::SecureCredentialStore {
 public:
  Result<std::optional<QString>, QString> read(const QString&) override { return Failure<QString>{"locked"}; }
  Result<void, QString> write(const QString&, const QString&) override { return Failure<QString>{"locked"}; }
  Result<void, QString> remove(const QString&) override {
    ++removes;
    return Success<void>{};
  }
  int removes = 0;
};

TEST_F(SettingsStoreTest, LockedSecureStoreKeepsSettingsAndNeverDeletesThePassword) {
  SettingsModel custom;
  custom.storageLocation = StorageLocation::custom;
  custom.customDirectoryPath = "/data";
  prefs->setString(settingsPreferenceKey(), custom.toJson());
  auto failing = std::make_shared<FailingSecrets>();
  FileSettingsRepository repo(prefs, failing, runner);
  EXPECT_EQ(repo.loadSettings(), custom);
  // A failed read says nothing about whether a password exists. Treating it as "no password" would
  // delete the entry, so the count must stay at zero.
  EXPECT_EQ(failing->removes, 0);

  // A save whose password cannot be written keeps the previous cache.
  SettingsModel withPassword = custom;
  withPassword.httpServer.password = "new";
  // The cache must not run ahead of what was stored: after the failed write it still holds the
  // custom record without "new".
  EXPECT_TRUE(repo.saveSettings(withPassword).isFailure());
  EXPECT_EQ(repo.cachedSettings(), custom);
}

// Secure storage that is locked until unlocked; it records what it holds.
class LockableSecrets : public platform::SecureCredentialStore {
 public:
  Result<std::optional<QString>, QString> read(const QString& key) override {
    if (locked) return Failure<QString>{"keyring locked"};
    return inner.read(key);
  }
  Result<void, QString> write(const QString& key, const QString& secret) override {
    // Counted before the lock is checked, so refused attempts count too. The test relies on
    // differences in this number, not on its absolute value.
    ++writes;
    if (locked) return Failure<QString>{"keyring locked"};
    return inner.write(key, secret);
  }
  Result<void, QString> remove(const QString& key) override {
    if (locked) return Failure<QString>{"keyring locked"};
    return inner.remove(key);
  }
  bool locked = true;
  int writes = 0;
  // Open to the test directly, so it can see what was really stored without passing through the
  // lock or changing the counter.
  platform::InMemoryCredentialStore inner{false};
};

TEST_F(SettingsStoreTest, OldFormPasswordStaysInTheTextUntilTheSecureStoreHasIt) {
  const QString oldForm = R"({"httpServer":{"enabled":true,"port":19002,"password":"pw1"}})";
  prefs->setString(settingsPreferenceKey(), oldForm);
  auto keyring = std::make_shared<LockableSecrets>();
  {
    FileSettingsRepository repo(prefs, keyring, runner);
    // The password comes from the text here, as the locked store cannot supply it.
    EXPECT_EQ(repo.loadSettings().httpServer.password, QStringLiteral("pw1"));
    // The write-back could not store the secret, so the text is left as it was.
    EXPECT_EQ(*stored(), oldForm);
    // A save in this state fails and says why; the text still holds the only copy.
    SettingsModel changed = repo.loadSettings();
    changed.hasSeenWelcomeDialog = true;
    const auto saved = repo.saveSettings(changed);
    ASSERT_TRUE(saved.isFailure());
    EXPECT_TRUE(saved.error().contains("keyring locked"));
    // Writing the changed record without its password would lose "pw1" for good, so the save fails
    // as a whole and the new flag is not stored either.
    EXPECT_EQ(*stored(), oldForm);
  }
  keyring->locked = false;
  FileSettingsRepository repo(prefs, keyring, runner);
  // A new repository has no cache, so it reads the old text again and this time can finish the
  // move: "pw1" goes into the keyring and then leaves the text.
  EXPECT_EQ(repo.loadSettings().httpServer.password, QStringLiteral("pw1"));
  EXPECT_FALSE(stored()->contains("pw1"));
  EXPECT_EQ(keyring->inner.read(httpApiPasswordCredentialKey()).value(), QStringLiteral("pw1"));

  // An unchanged password is not written to the keyring again.
  const int writes = keyring->writes;
  SettingsModel changed = repo.loadSettings();
  changed.hasSeenWelcomeDialog = true;
  EXPECT_TRUE(repo.saveSettings(changed).isSuccess());
  // Only the welcome flag differs, so the count must equal the one taken just before the save.
  EXPECT_EQ(keyring->writes, writes);
}

// Preferences that refuse every write, as a full disk or a read-only file would.
class RefusingRepositoryPreferences : public platform::InMemoryPreferencesStore {
 public:
  bool setString(const QString& key, const QString& value) override {
    // The switch can be turned while a repository is using the store, which lets one test cover a
    // good load, a refused save and a later good save.
    return refuse ? false : InMemoryPreferencesStore::setString(key, value);
  }
  bool refuse = false;
};

TEST_F(SettingsStoreTest, AFailedSaveReportsItsReasonAndKeepsTheCache) {
  auto refusing = std::make_shared<RefusingRepositoryPreferences>();
  FileSettingsRepository repo(refusing, secrets, runner);
  const SettingsModel first = repo.loadSettings();
  // Set only after the first load, because that load has to write the defaults and fill the cache.
  refusing->refuse = true;
  SettingsModel changed = first;
  changed.aiFeaturesEnabled = false;
  const auto saved = repo.saveSettings(changed);
  ASSERT_TRUE(saved.isFailure());
  EXPECT_TRUE(saved.error().contains("did not accept"));
  EXPECT_EQ(repo.cachedSettings(), first);
  refusing->refuse = false;
  // The same repository and the same change succeed once writes are accepted, so a failed save
  // leaves nothing behind that blocks a retry.
  EXPECT_TRUE(repo.saveSettings(changed).isSuccess());
  EXPECT_EQ(repo.cachedSettings(), changed);
}

TEST_F(SettingsStoreTest, ValidateDirectoryCreatesAndListsWithArgumentVector) {
  auto repo = makeRepo();
  // A shell would read this name as two commands. The check below expects it as a single, unsplit
  // argument.
  const QString path = dir.filePath("chosen folder; rm -rf x");
  EXPECT_TRUE(repo.validateDirectory(path));
  EXPECT_TRUE(QFileInfo(path).isDir());
  ASSERT_EQ(runner->calls.size(), 1u);
  EXPECT_EQ(runner->calls[0], (QStringList{"ls", "-la", path}));
  // An empty path is refused instead of being taken as the current folder.
  EXPECT_FALSE(repo.validateDirectory(QString()));
}

// Directory resolution over the stored settings.
struct DirCase {
  const char* name;
  const char* storedJson;  // nullptr: nothing stored
  bool cloudAvailable;
  const char* expectedApp;       // relative to the temporary folder
  const char* expectedSettings;  // relative to the temporary folder
};

// Joins the stores and folder overrides of the fixture with one table row per test.
class DirectoriesTest : public SettingsStoreTest, public ::testing::WithParamInterface<DirCase> {};

TEST_P(DirectoriesTest, ResolvesDocumentedFolders) {
  const DirCase& c = GetParam();
  QString json = c.storedJson ? QString::fromUtf8(c.storedJson) : QString();
  // Table rows are built before the fixture has a temporary folder, so they carry a marker that is
  // replaced here.
  json.replace("$TMP", dir.path());
  if (c.storedJson) prefs->setString(settingsPreferenceKey(), json);
  // An empty optional means that no cloud drive is present; otherwise the drive is the iCloud
  // folder below the temporary one.
  auto locator = std::make_shared<platform::FixedCloudDriveLocator>(
      c.cloudAvailable ? std::optional<QString>(dir.filePath("iCloud")) : std::nullopt);

  // The app folder takes no locator and stays local even with iCloud storage: in the
  // ICloudAvailable row it is in Documents, while the settings folder is on the drive.
  EXPECT_EQ(getVadavuvAppDirectory(), dir.filePath(c.expectedApp));
  EXPECT_EQ(getVadavuvSettingsDirectory(std::nullopt, locator.get()), dir.filePath(c.expectedSettings));
}

// The last argument turns each row's name into the test name, so names must be unique and hold
// only characters gtest accepts there, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoriesTest,
    ::testing::Values(
        DirCase{"NothingStored", nullptr, false, "Documents/beta-vadavuv", "Documents/beta-vadavuv"},
        DirCase{"Default", R"({"storageLocation":"StorageLocation.defaultLocation"})", true,
                "Documents/beta-vadavuv", "Documents/beta-vadavuv"},
        DirCase{"Custom", R"({"storageLocation":"StorageLocation.custom","customDirectoryPath":"$TMP/Data/Training"})",
                false, "Data/Training/beta-vadavuv", "Data/Training/beta-vadavuv"},
        DirCase{"CustomWithoutPath", R"({"storageLocation":"StorageLocation.custom","customDirectoryPath":""})", false,
                "Documents/beta-vadavuv", "Documents/beta-vadavuv"},
        DirCase{"ICloudAvailable", R"({"storageLocation":"StorageLocation.iCloudDrive"})", true,
                "Documents/beta-vadavuv", "iCloud/beta-vadavuv"},
        DirCase{"ICloudUnavailable", R"({"storageLocation":"StorageLocation.iCloudDrive"})", false,
                "Documents/beta-vadavuv", "Documents/beta-vadavuv"},
        DirCase{"ProStorage", R"({"storageLocation":"StorageLocation.vadavuvProStorage"})", true,
                "Documents/beta-vadavuv", "Documents/beta-vadavuv"},
        // An unreadable record never yields an empty path (which would resolve against "/").
        DirCase{"UnknownEnum", R"({"storageLocation":"StorageLocation.moon"})", true, "Documents/beta-vadavuv",
                "Documents/beta-vadavuv"},
        DirCase{"NotJson", R"(garbage)", true, "Documents/beta-vadavuv", "Documents/beta-vadavuv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, DirectoriesCreateTheChosenFoldersOnly) {
  SettingsModel custom;
  custom.storageLocation = StorageLocation::custom;
  custom.customDirectoryPath = dir.filePath("Volumes/Data");
  prefs->setString(settingsPreferenceKey(), custom.toJson());
  // The chosen folder is the user's (a drive not connected now): it is named, never made.
  EXPECT_EQ(getVadavuvAppDirectory(), dir.filePath("Volumes/Data/beta-vadavuv"));
  // Even the parent is checked, since creating any part of the path would leave a false folder
  // where a drive is to be mounted.
  EXPECT_FALSE(QFileInfo(dir.filePath("Volumes")).exists());

  // iCloud: the joined folder is created; a given record overrides the stored one.
  const platform::FixedCloudDriveLocator cloud(dir.filePath("cloud"));
  SettingsModel icloud;
  icloud.storageLocation = StorageLocation::iCloudDrive;
  // The stored record still says custom with Volumes/Data, so a result below cloud shows that the
  // record passed in wins.
  EXPECT_EQ(getVadavuvSettingsDirectory(icloud, &cloud), dir.filePath("cloud/beta-vadavuv"));
  EXPECT_TRUE(QFileInfo(dir.filePath("cloud/beta-vadavuv")).isDir());
}

TEST(BookmarkService, ActivatesOnlyTheExpectedFolder) {
  MacOSBookmarkService service(std::make_shared<PathBookmarks>());
  EXPECT_TRUE(service.activateBookmark("/data/a", "/data/a"));
  EXPECT_EQ(service.currentResource(), QStringLiteral("/data/a"));
  // A moved folder is not activated, and the previous one is closed first.
  EXPECT_FALSE(service.activateBookmark("/data/old", "/data/a"));
  EXPECT_FALSE(service.currentResource().has_value());
}

}  // namespace
}  // namespace vadavuv::settings
