/*
 * Exercises the helpers of application start-up: reading the start arguments, preparing the window
 * chrome, containing uncaught errors, clearing hot keys and choosing where the log file goes. The
 * two logging fixtures point process-wide state at a temporary directory and put it back in
 * TearDown, because later tests in the same process share it. Most logging tests follow one path:
 * store settings, call initializeLogging, write through getLogger, then look at the disk.
 */
#include "vadavuv_app/app_bootstrap.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

#include "platform/crash_reporter.h"
#include "platform/directories.h"
#include "platform/settings_preferences_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/settings_model/settings_model.h"
#include "platform/global_hot_keys.h"
#include "platform/window/window_chrome.h"
#include "utils/storage_folder.h"
#include "vadavuv_app/app_bootstrap_guard.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

// A first argument of "multi_window" alone makes the window secondary; the JSON in the third
// argument can only add an id. A string "id" wins over "header", so w-7 beats Run, while the
// numeric id 5 is passed over and Run is taken. Missing, empty, unparsable or non-object JSON
// leaves the id unset.
TEST(ParseStartupArguments, WindowIdFromIdOrHeader) {
  struct Case {
    QStringList arguments;
    bool secondary;
    std::optional<QString> windowId;
  };
  const Case cases[] = {
      {{}, false, std::nullopt},
      {{"--some-flag"}, false, std::nullopt},
      {{"multi_window", "any", ""}, true, std::nullopt},
      {{"multi_window", "1"}, true, std::nullopt},
      {{"multi_window", "1", R"({"id": "w-7", "header": "Run"})"}, true, QString("w-7")},
      {{"multi_window", "1", R"({"header": "Run"})"}, true, QString("Run")},
      {{"multi_window", "1", R"({"id": 5, "header": "Run"})"}, true, QString("Run")},
      {{"multi_window", "1", "not json"}, true, std::nullopt},
      {{"multi_window", "1", "[1, 2]"}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    const StartupArguments parsed = parseStartupArguments(c.arguments);
    EXPECT_EQ(parsed.isSecondaryWindow, c.secondary) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(parsed.windowId, c.windowId) << c.arguments.join(' ').toStdString();
    // The array [1, 2] is valid JSON, yet the arguments must still come out as an object, so that
    // lookups by key work for every row.
    EXPECT_TRUE(parsed.windowArguments.is_object());
  }
  // Keys beyond id and header have to survive parsing, since the window reads its own data from
  // them.
  const auto withData = parseStartupArguments(
      {"multi_window", "1", R"({"id": "a", "domainType": "DomainType.sleep", "data": {"x": 1}})"});
  EXPECT_EQ(withData.windowArguments["domainType"], "DomainType.sleep");
}

// Turns each chrome call into one text entry, so that order and arguments can be compared as a
// single list. applyTo leaves no entry, so the list says nothing about it.
class RecordingChrome : public platform::WindowChrome {
 public:
  void initialize() override { calls << "initialize"; }
  void hideTitle() override { calls << "hideTitle"; }
  void makeTitleBarTransparent() override { calls << "transparent"; }
  void enableFullSizeContentView() override { calls << "fullSize"; }
  // The size becomes part of the entry: 860 by 800 is recorded as "min 860x800".
  void setMinimumSize(QSize size) override { calls << QString("min %1x%2").arg(size.width()).arg(size.height()); }
  void center() override { calls << "center"; }
  void applyTo(QWidget&) override {}
  QStringList calls;
};

TEST(SetUpWindowChrome, StepsInTheirOrder) {
  RecordingChrome chrome;
  setUpWindowChrome(chrome);
  // Comparing the whole list makes a missing, repeated or swapped step fail, as well as a changed
  // minimum size.
  EXPECT_EQ(chrome.calls,
            (QStringList{"initialize", "hideTitle", "transparent", "fullSize", "min 860x800", "center"}));
}

class LoggedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogManager::resetForTesting();
    // The sink discards its text, which keeps the console quiet; the tests judge the log by its
    // file instead.
    LogManager::setConsoleSink([](const QString&) {});
    LogManager::initialize(false, dir.path());
  }
  void TearDown() override {
    LogManager::setConsoleSink(nullptr);
    LogManager::resetForTesting();
  }
  // Opens the file afresh on each call, so it sees only what has reached the disk. A file that
  // cannot be opened gives an empty string, which makes a contains check fail instead of stopping
  // the test.
  QString logText() const {
    QFile file(LogManager::logFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  // As a member it lives until after TearDown, so LogManager is reset before the directory is
  // deleted.
  QTemporaryDir dir;
};

// runGuarded swallows the exception and reports it through its false result. The log entry must
// carry the readable type name as well as the message.
TEST_F(LoggedTest, GuardedBodyLogsTheUncaughtErrorAndStops) {
  bool reachedAfterThrow = false;
  const bool ok = runGuarded([&] {
    throw std::logic_error("window chrome failed");
    reachedAfterThrow = true;
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(reachedAfterThrow);
  EXPECT_TRUE(logText().contains(
      "[E] Uncaught zone error: type=std::logic_error, message=window chrome failed Error: window chrome failed"))
      << logText().toStdString();
}

// The exception never leaves runGuarded, so the body given to reporter.run returns 0 as if nothing
// had happened. The report can therefore not depend on the reporter catching the error itself.
TEST_F(LoggedTest, UncaughtErrorInsideACrashReporterRunWritesAReport) {
  platform::CrashReporter reporter({{}, [&] { return dir.path(); }});
  reporter.run([&] {
    runGuarded([] { throw std::runtime_error("late failure"); });
    return 0;
  });
  // Exactly one file: the error is neither lost nor reported twice.
  EXPECT_EQ(QDir(dir.path() + "/crash_reports").entryList(QDir::Files).size(), 1);
}

// Throws from the one call that start-up makes here, standing for a system on which hot keys
// cannot be used.
class FailingHotKeys : public platform::GlobalHotKeys {
 public:
  void unregisterAll() override { throw std::runtime_error("no display"); }
};

TEST_F(LoggedTest, HotKeyFailureIsAWarningAndStartUpGoesOn) {
  FailingHotKeys hotKeys;
  EXPECT_NO_THROW(clearGlobalHotKeys(hotKeys));
  EXPECT_TRUE(logText().contains("[W] Hotkey manager not available: no display"));
}

// Start-up's logger over the stored settings, as the main window starts it.
class StartupLoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test writes through an invalid
    // directory.
    ASSERT_TRUE(dir.isValid());
    platform::setPreferencesStore(prefs);
    platform::setDocumentsDirectoryOverride(dir.filePath("Documents"));
    LogManager::resetForTesting();
    LogManager::setConsoleSink([](const QString&) {});
  }
  void TearDown() override {
    LogManager::setConsoleSink(nullptr);
    // The fixture sets no provider itself; clearing it keeps one installed during a test from
    // reaching the next.
    LogManager::setApplicationDirectoryProvider(nullptr);
    LogManager::resetForTesting();
    platform::setDocumentsDirectoryOverride({});
    platform::setPreferencesStore(nullptr);
  }
  // Writes the settings as JSON under the key that start-up reads. It has to run before
  // initializeLogging, which picks the folder from them.
  void store(settings::StorageLocation location, const QString& customPath) {
    settings::SettingsModel model;
    model.storageLocation = location;
    model.customDirectoryPath = customPath;
    prefs->setString(settings::settingsPreferenceKey(), model.toJson());
  }
  // Starts with a slash because it is appended directly to the application folder.
  static QString logName() {
    return "/logs/vadavuv_logs_" + QDate::currentDate().toString("yyyy-MM-dd") + ".txt";
  }
  QTemporaryDir dir;
  std::shared_ptr<platform::InMemoryPreferencesStore> prefs = std::make_shared<platform::InMemoryPreferencesStore>();
};

TEST_F(StartupLoggingTest, LogsGoToTheStorageFolderTheUserChose) {
  store(settings::StorageLocation::custom, dir.filePath("Training data"));
  // The chosen folder must exist beforehand: the log makes its own folders inside it, but not the
  // chosen one.
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Training data")));
  initializeLogging(false);
  getLogger().info("Dependencies initialized");

  const QString expected = dir.filePath("Training data/beta-vadavuv") + logName();
  EXPECT_EQ(LogManager::logFilePath(), expected);
  QFile file(expected);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("[I] Dependencies initialized"));
  // Nothing may be logged in the default place first and moved later.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("Documents/beta-vadavuv/logs")));
}

// The chosen folder is missing at start (its drive not connected), or the storage folder of the
// run goes away: the log makes neither again, nor the folder above it.
TEST_F(StartupLoggingTest, TheLogMakesNoStorageFolderThatIsGone) {
  // Neither External nor the folder inside it exists, so a recursive mkpath anywhere in the logger
  // would show up in the two checks below.
  const QString chosen = dir.filePath("External/Training data");
  store(settings::StorageLocation::custom, chosen);
  initializeLogging(false);
  getLogger().error("The storage folder is gone");
  EXPECT_FALSE(QFileInfo::exists(chosen));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("External")));

  ASSERT_TRUE(QDir().mkpath(chosen));
  LogManager::resetForTesting();
  initializeLogging(false);
  getLogger().info("written");
  // The log file lies in <chosen>/beta-vadavuv/logs, so one step up, once cleaned, is
  // <chosen>/beta-vadavuv.
  const QString app = QFileInfo(LogManager::logFilePath()).absolutePath() + "/..";
  ASSERT_TRUE(QFileInfo::exists(LogManager::logFilePath()));
  // The folder is registered as a storage root before it is removed, so the next log call meets a
  // known root that has vanished.
  setStorageRoots({QDir::cleanPath(app)});
  ASSERT_TRUE(QDir(QDir::cleanPath(app)).removeRecursively());
  getLogger().error("The storage folder is gone");
  EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(app)));
  setStorageRoots({});
}

// A first start in a home without a documents folder: the log makes it, as the stores do, and
// keeps the start's first lines.
TEST_F(StartupLoggingTest, AFirstStartWithoutADocumentsFolderKeepsItsFirstLines) {
  store(settings::StorageLocation::defaultLocation, QString());
  ASSERT_FALSE(QFileInfo::exists(dir.filePath("Documents")));
  initializeLogging(false);
  getLogger().info("Starting app initialization...");
  QFile file(dir.filePath("Documents/beta-vadavuv") + logName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no log file in the documents folder";
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("[I] Starting app initialization..."));
}

TEST_F(StartupLoggingTest, OtherLocationsLogInTheDocumentsFolder) {
  for (const auto location : {settings::StorageLocation::defaultLocation, settings::StorageLocation::iCloudDrive}) {
    store(location, QString());
    // Each round needs a fresh logger; otherwise the second location could be judged by the file
    // opened for the first.
    LogManager::resetForTesting();
    initializeLogging(false);
    EXPECT_EQ(LogManager::logFilePath(), dir.filePath("Documents/beta-vadavuv") + logName());
  }
  store(settings::StorageLocation::custom, dir.filePath("Training data"));
  LogManager::resetForTesting();
  initializeLogging(true);  // a secondary window logs to the console only
  EXPECT_TRUE(LogManager::logFilePath().isEmpty());
}

TEST(StartupApplicationDirectory, DocumentsFolderWithStorageNameUntilReplaced) {
  EXPECT_TRUE(startupApplicationDirectory().endsWith("/beta-vadavuv"));
  setStartupApplicationDirectoryProvider([] { return QString("/chosen/beta-vadavuv"); });
  EXPECT_EQ(startupApplicationDirectory(), "/chosen/beta-vadavuv");
  // The provider is process-wide, so it is taken out again before other tests ask for the
  // directory.
  setStartupApplicationDirectoryProvider(nullptr);
}

}  // namespace
}  // namespace vadavuv::app
