#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/directories.h"
#include "platform/preferences_store.h"
#include "platform/settings_preferences_store.h"
#include "app_settings/repository/abstract_settings_repository.h"
#include "app_settings/repository/file_settings_repository.h"
#include "utils/refused_documents.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_logger/log_event.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app::testing {

// Processes events until `done` holds. The bound is at least a minute, whatever `timeoutMs`
// says: only a hang reaches it, never a machine busy with other work.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
  // A call with 20000 therefore waits up to 60000 ms, while 90000 would stay as given.
  timeoutMs = std::max(timeoutMs, 60000);
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before the clock and before any event runs, so one that already holds
  // returns true without touching the event queue.
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Keeps each entry as the console would show it: level, message, error.
class CapturingLogger : public Logger {
 public:
  // Keeps a reference, so the list has to outlive the logger.
  explicit CapturingLogger(QStringList& lines) : lines_(lines) {}
  void log(LogLevel level, const QString& message, const QString& error, const QString&) override {
    // Threads that log at the same moment append one after the other.
    std::lock_guard lock(mutex_);
    QString text = levelName(level).toUpper() + QStringLiteral(": ") + message;
    // An entry with an error becomes one list item of two lines, so a search can match the message
    // or the error. The fourth argument is dropped.
    if (!error.isEmpty()) text += QStringLiteral("\nError: ") + error;
    lines_ << text;
  }

 private:
  QStringList& lines_;
  std::mutex mutex_;
};

// A fresh root, preferences, documents folder and captured log per test.
class StartupEnvironment {
 public:
  StartupEnvironment() {
    // The root is emptied first, so services of an earlier test are gone before the new folder and
    // preferences take effect.
    releaseAppServices().reset();
    platform::setDocumentsDirectoryOverride(dir.path());
    preferences = std::make_shared<platform::InMemoryPreferencesStore>();
    platform::setPreferencesStore(preferences);
    // The sink captures this object, which is why the destructor has to remove it.
    LogManager::setConsoleSink([this](const QString& text) { log << text; });
    // Every entry, whatever its level and the build type (the console logger is silent in a
    // release build).
    LogManager::resetForTesting();
    LogManager::installForTesting(std::make_unique<CapturingLogger>(log));
    // Refusals of earlier tests are theirs.
    takeWaitingRefusedDocuments();
  }
  ~StartupEnvironment() {
    // The logger and the sink both write into the log member, so they go before the members do.
    // The root is released next, while its preferences and folder are still in place, and those
    // overrides are lifted last.
    LogManager::resetForTesting();
    LogManager::setConsoleSink(nullptr);
    releaseAppServices().reset();
    platform::setPreferencesStore(nullptr);
    platform::setDocumentsDirectoryOverride({});
  }

  // Matches part of an entry, so a test can look for a phrase without knowing the level or the
  // error text.
  bool logged(const QString& text) const {
    for (const QString& line : log) {
      if (line.contains(text)) return true;
    }
    return false;
  }
  // Stores settings as the preferences-backed store would.
  void storeSettings(const settings::SettingsModel& model) {
    // Writes the JSON under the settings key directly, so it has to be called before the start-up
    // that should read it.
    preferences->setString(settings::settingsPreferenceKey(), model.toJson());
  }

  QTemporaryDir dir;
  std::shared_ptr<platform::InMemoryPreferencesStore> preferences;
  QStringList log;
};

// Keeps the model in memory: what is saved is what the next load returns.
class FakeSettingsRepository : public settings::AbstractSettingsRepository {
 public:
  explicit FakeSettingsRepository(QStringList& calls) : calls_(calls) {}
  settings::SettingsModel loadSettings() override {
    calls_ << "settings.load";
    // Thrown after the call is recorded, so a failed load still shows in the order of calls.
    if (failLoad) throw std::runtime_error("settings store broken");
    return model;
  }
  Result<void, QString> saveSettings(const settings::SettingsModel& settings) override {
    model = settings;
    return success();
  }
  bool validateDirectory(const QString&) override { return true; }

  settings::SettingsModel model;
  bool failLoad = false;

 private:
  QStringList& calls_;
};

class FakeRestore : public LaunchBackupRestore {
 public:
  explicit FakeRestore(QStringList& calls) : calls_(calls) {}
  bool restoreFromICloudIfNewer() override {
    calls_ << "restore";
    return restored;
  }
  bool finishLastRun(bool& switchesStorage) override {
    // The out-parameter is written on every call, so the caller never reads a value left from
    // before.
    switchesStorage = false;
    // Recorded just when a restore is staged; call lists of ordinary starts stay free of it.
    if (staged) calls_ << "finishLastRun";
    return staged;
  }
  QString restoredNotice() const override { return notice; }
  bool restored = true;
  // A restore the last run staged, brought in at this start.
  bool staged = false;
  QString notice;

 private:
  QStringList& calls_;
};

class FakeAnalyticalOpener : public AnalyticalDatabaseOpener {
 public:
  enum class Outcome { opened, noConnection, raises };
  FakeAnalyticalOpener(QStringList& calls, std::function<bool()> relationalRegistered)
      : calls_(calls), relationalRegistered_(std::move(relationalRegistered)) {}
  bool open() override {
    // The predicate is asked at the moment of opening, so the recorded text itself tells whether
    // the relational store was registered by then.
    calls_ << (relationalRegistered_() ? "analytical.open after relational" : "analytical.open before relational");
    // Covers the opener that throws, as distinct from noConnection, which returns false.
    if (outcome == Outcome::raises) throw std::runtime_error("duckdb file locked");
    return outcome == Outcome::opened;
  }
  std::shared_ptr<duck::DuckDBService> openedStore() override {
    calls_ << "analytical.register";
    registered = true;
    // No real store is made; the flag and the recorded call are the proof that the start-up got
    // this far.
    return nullptr;
  }
  Outcome outcome = Outcome::opened;
  bool registered = false;

 private:
  QStringList& calls_;
  std::function<bool()> relationalRegistered_;
};

class FakeAuthentication : public AuthenticationStartup {
 public:
  explicit FakeAuthentication(QStringList& calls) : calls_(calls) {}
  std::shared_ptr<QObject> initializeAuthNotifier() override {
    calls_ << "auth.initialize";
    if (fail) throw std::runtime_error("no session store");
    // A bare QObject is enough where the notifier is passed on but not used as its real type.
    return std::make_shared<QObject>();
  }
  bool fail = false;

 private:
  QStringList& calls_;
};

class FakeCustomMetrics : public CustomMetricsStartup {
 public:
  explicit FakeCustomMetrics(QStringList& calls) : calls_(calls) {}
  std::shared_ptr<QObject> createNotifier() override {
    calls_ << "customMetrics.create";
    return std::make_shared<QObject>();
  }

 private:
  QStringList& calls_;
};

class FakeTags : public TagsStartup {
 public:
  explicit FakeTags(QStringList& calls) : calls_(calls) {}
  std::shared_ptr<QObject> createController() override {
    calls_ << "tags.create";
    return std::make_shared<QObject>();
  }
  void initialize(const std::shared_ptr<QObject>&, std::function<void(const QString&)> onFailure) override {
    calls_ << "tags.initialize";
    // Failure is reported through the callback, before initialize returns, and not by an
    // exception.
    if (fail) onFailure("tags table missing");
  }
  bool fail = false;

 private:
  QStringList& calls_;
};

class FakeAppleWorkoutKit : public AppleWorkoutKitStartup {
 public:
  explicit FakeAppleWorkoutKit(QStringList& calls) : calls_(calls) {}
  std::shared_ptr<QObject> notifier() override {
    calls_ << "appleWorkoutKit.lookup";
    return std::make_shared<QObject>();
  }

 private:
  QStringList& calls_;
};

class FakeHttpApi : public HttpApiStartup {
 public:
  explicit FakeHttpApi(QStringList& calls) : calls_(calls) {}
  void startFromSettings(const settings::HttpServerSettings& settings) override {
    // The port is part of the entry: port 8080 is recorded as "httpApi.start 8080".
    calls_ << QStringLiteral("httpApi.start %1").arg(settings.port);
    if (fail) throw std::runtime_error("port in use");
  }
  bool fail = false;

 private:
  QStringList& calls_;
};

}  // namespace vadavuv::app::testing
