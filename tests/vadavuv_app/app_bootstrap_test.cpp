#include "vadavuv_app/app_bootstrap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

#include "platform/crash_reporter.h"
#include "platform/global_hot_keys.h"
#include "platform/window_chrome.h"
#include "vadavuv_app/app_bootstrap_guard.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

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
    EXPECT_TRUE(parsed.windowArguments.is_object());
  }
  const auto withData = parseStartupArguments(
      {"multi_window", "1", R"({"id": "a", "domainType": "DomainType.sleep", "data": {"x": 1}})"});
  EXPECT_EQ(withData.windowArguments["domainType"], "DomainType.sleep");
}

class RecordingChrome : public platform::WindowChrome {
 public:
  void initialize() override { calls << "initialize"; }
  void hideTitle() override { calls << "hideTitle"; }
  void makeTitleBarTransparent() override { calls << "transparent"; }
  void enableFullSizeContentView() override { calls << "fullSize"; }
  void setMinimumSize(QSize size) override { calls << QString("min %1x%2").arg(size.width()).arg(size.height()); }
  void center() override { calls << "center"; }
  void applyTo(QWidget&) override {}
  QStringList calls;
};

TEST(SetUpWindowChrome, StepsInTheirOrder) {
  RecordingChrome chrome;
  setUpWindowChrome(chrome);
  EXPECT_EQ(chrome.calls,
            (QStringList{"initialize", "hideTitle", "transparent", "fullSize", "min 860x800", "center"}));
}

class LoggedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogManager::resetForTesting();
    LogManager::setConsoleSink([](const QString&) {});
    LogManager::initialize(false, dir.path());
  }
  void TearDown() override {
    LogManager::setConsoleSink(nullptr);
    LogManager::resetForTesting();
  }
  QString logText() const {
    QFile file(LogManager::logFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QTemporaryDir dir;
};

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

TEST_F(LoggedTest, UncaughtErrorInsideACrashReporterRunWritesAReport) {
  platform::CrashReporter reporter({{}, [&] { return dir.path(); }});
  reporter.run([&] {
    runGuarded([] { throw std::runtime_error("late failure"); });
    return 0;
  });
  EXPECT_EQ(QDir(dir.path() + "/crash_reports").entryList(QDir::Files).size(), 1);
}

class FailingHotKeys : public platform::GlobalHotKeys {
 public:
  void unregisterAll() override { throw std::runtime_error("no display"); }
};

TEST_F(LoggedTest, HotKeyFailureIsAWarningAndStartUpGoesOn) {
  FailingHotKeys hotKeys;
  EXPECT_NO_THROW(clearGlobalHotKeys(hotKeys));
  EXPECT_TRUE(logText().contains("[W] Hotkey manager not available: no display"));
}

TEST(StartupApplicationDirectory, DocumentsFolderWithStorageNameUntilReplaced) {
  EXPECT_TRUE(startupApplicationDirectory().endsWith("/beta-vadavuv"));
  setStartupApplicationDirectoryProvider([] { return QString("/chosen/beta-vadavuv"); });
  EXPECT_EQ(startupApplicationDirectory(), "/chosen/beta-vadavuv");
  setStartupApplicationDirectoryProvider(nullptr);
}

}  // namespace
}  // namespace vadavuv::app
