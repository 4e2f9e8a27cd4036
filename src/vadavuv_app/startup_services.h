#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "utils/json.h"

class QDate;
class QWidget;

namespace vadavuv::settings {
struct HttpServerSettings;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::local_http_api {
class LocalHttpApiServer;
}

namespace vadavuv::app {

// Start-up drives a few services that their own subsystems provide. Each subsystem sets its
// implementation of one of these in the root's seams (`StartupSeams`); a step whose seam is null
// is skipped (guarded steps log their own failure line).

// Backup: restores the newest iCloud backup when it is newer than the local database.
class LaunchBackupRestore {
 public:
  virtual ~LaunchBackupRestore() = default;
  // True when a backup was restored. Runs before the relational database object exists.
  virtual bool restoreFromICloudIfNewer() = 0;
  // At every start of the main window, whatever the storage, before the stores open: removes
  // what a cut backup or restore left and brings in a restore the last run staged. True when it
  // brought one in; `switchesStorage` then says whether it carried the switch to iCloud Drive.
  virtual bool finishLastRun(bool& switchesStorage) {
    switchesStorage = false;
    return false;
  }
  // After a restore at this start, the notice's text ("Restored the backup of <date>"); else empty.
  virtual QString restoredNotice() const { return {}; }
  // After a launch restore of this start failed, why, as the notice says it; else empty.
  virtual QString failedRestoreNotice() const { return {}; }
};

// Analytical database: opens the store; the root holds it only when it opened.
class AnalyticalDatabaseOpener {
 public:
  virtual ~AnalyticalDatabaseOpener() = default;
  // Opens and migrates; raises on failure. False when it opened without a usable connection.
  virtual bool open() = 0;
  // The opened store, for the root; null where the opener keeps none.
  virtual std::shared_ptr<duck::DuckDBService> openedStore() = 0;
};

// Authentication: the sign-in notifier and state, made with the backend services
// for the whole run; start-up initialises the notifier (the stored session restored) once the
// services it syncs through exist, and gets it back. Raises on failure.
class AuthenticationStartup {
 public:
  virtual ~AuthenticationStartup() = default;
  virtual std::shared_ptr<QObject> initializeAuthNotifier() = 0;
};

// Custom metrics: the notifier over the root's custom-metric repository; it loads on first use.
class CustomMetricsStartup {
 public:
  virtual ~CustomMetricsStartup() = default;
  virtual std::shared_ptr<QObject> createNotifier() = 0;
};

// Tags: a new tag controller; initialize() runs in the background, failures are reported by
// the callback on the UI thread.
class TagsStartup {
 public:
  virtual ~TagsStartup() = default;
  virtual std::shared_ptr<QObject> createController() = 0;
  virtual void initialize(const std::shared_ptr<QObject>& controller,
                          std::function<void(const QString& error)> onFailure) = 0;
};

// Apple WorkoutKit: the notifier, made at the first call. Raises when it cannot be made.
class AppleWorkoutKitStartup {
 public:
  virtual ~AppleWorkoutKitStartup() = default;
  virtual std::shared_ptr<QObject> notifier() = 0;
};

// Local HTTP API: starts the server when the settings enable it, else logs
// "HTTP API server is disabled in settings". Raises when the start fails. It is there for the
// whole run, the server only once the settings started it: what shows whether the API runs
// asks this.
class HttpApiStartup : public QObject {
  Q_OBJECT

 public:
  virtual void startFromSettings(const settings::HttpServerSettings& settings) = 0;
  // False until a server has started, and after it stopped.
  virtual bool isRunning() const { return false; }
  // Null until the settings started it.
  virtual std::shared_ptr<local_http_api::LocalHttpApiServer> server() const { return nullptr; }

 Q_SIGNALS:
  void runningChanged(bool running);
};

// Pages of other subsystems that the root shows. The caller owns the returned widgets.
class AppPages {
 public:
  virtual ~AppPages() = default;
  // A home page in place of the navigation shell; null keeps the shell.
  virtual QWidget* mainPage() = 0;
  // The onboarding wizard; null when there is none.
  virtual QWidget* onboardingPage() { return nullptr; }
};

// Detail pages a secondary window shows for one record.
class SubWindowPages {
 public:
  virtual ~SubWindowPages() = default;
  // From the session's map form; the page is not opened directly.
  virtual QWidget* trainingSessionDetails(const Json& data) = 0;
  virtual QWidget* dailyActivityDetails(const QDate& day) = 0;
};

}  // namespace vadavuv::app
