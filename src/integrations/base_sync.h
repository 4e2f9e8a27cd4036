#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QStringList>

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "navigation/contracts/integration_commands.h"
#include "integrations/available_integrations.h"
#include "integrations/sync_loading_controller.h"
#include "utils/date_time_range.h"

class QThread;

namespace vadavuv::http {
class CancelToken;
}

namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::integrations {

// Saves sessions together (one transaction of each store): each session's error, null when it
// was stored; one that fails is refused alone.
using SaveSessionsTogether =
    std::function<std::vector<std::exception_ptr>(const std::vector<training::TrainingSession>&)>;
// One error (or null) per session: without a save, or when the save itself raises, each
// session fails with that error.
std::vector<std::exception_ptr> saveSessionsTogether(const SaveSessionsTogether& save,
                                                     const std::vector<training::TrainingSession>& sessions);

// Thrown by a provider run that stops early because the application is quitting.
class SyncStoppedError : public std::runtime_error {
 public:
  SyncStoppedError() : std::runtime_error("The sync was stopped") {}
};

// The saves a run could not make (a night, a day, a session, a record), counted from its worker
// thread. A run that ends without an error but with failed saves is no plain success: the
// dispatcher ends it with a warning that counts them.
struct FailedSaveCount {
  std::atomic_int count{0};
  // The run showed its own result with the count; the dispatcher adds no second warning.
  std::atomic_bool shownByRun{false};
  // What the run left out for good (files it refused, entries it skipped), one line each; the
  // dispatcher tells them at the end of a run that did not fail.
  void addNotice(const QString& line) {
    std::lock_guard lock(mutex_);
    notices_ << line;
  }
  QStringList notices() const {
    std::lock_guard lock(mutex_);
    return notices_;
  }

 private:
  mutable std::mutex mutex_;
  QStringList notices_;
};

// What one provider run gets on its worker thread.
struct ProviderRunContext {
  SyncReporter reporter{nullptr};
  // True once the application quits: the run ends after its current item.
  std::function<bool()> stopRequested = [] { return false; };
  // Waits the milliseconds (a spacing pause; the clock of the run decides how).
  std::function<void(int milliseconds)> pause = [](int) {};
  std::shared_ptr<FailedSaveCount> failedSaves = std::make_shared<FailedSaveCount>();
  // Throws SyncStoppedError when a stop was requested.
  void checkStop() const {
    if (stopRequested()) throw SyncStoppedError();
  }
  // Adds saves that failed; `shownByRun`: the run has told the user of them itself.
  void reportFailedSaves(int count, bool shownByRun = false) const {
    if (count <= 0) return;
    failedSaves->count += count;
    if (shownByRun) failedSaves->shownByRun = true;
  }
  // A line for the user about data left out for good; it is no failed save and no failed run.
  void reportNotice(const QString& line) const { failedSaves->addNotice(line); }
};

// A provider's synchronisation of a date range, run on its own worker thread; it reports to the
// controller through the context and throws the failures it does not handle itself.
using ProviderSync = std::function<void(const DateTimeRange& range, ProviderRunContext& context)>;

// How the dispatcher tells the user about the end of a run.
struct SyncDispatcherHooks {
  // The reconnect text of an error that needs the user's action (for the integration's registry
  // name), or none.
  std::function<std::optional<QString>(std::exception_ptr error, const QString& name)> reconnectMessage;
  // A short-lived toast.
  std::function<void(const QString& title, const QString& message, bool isError)> toast;
  // After a run that ended without an error, failed saves or not: what was stored is kept (the
  // backup step); its failures are its own.
  std::function<void()> afterSuccessfulSync;
  // The pause of provider runs (on their worker thread); default: the thread sleeps.
  std::function<void(int milliseconds)> pause;
  // "Now" for the ranges the dispatcher builds itself.
  std::function<QDateTime()> now;
};

// The one entry through which every synchronisation runs: at most one run per integration, each
// on a worker thread of its own; the trigger hears of the end on the UI thread.
class SyncDispatcher : public QObject, public ui::components::IntegrationCommands {
  Q_OBJECT

 public:
  using Done = std::function<void(std::exception_ptr error)>;

  SyncDispatcher(std::shared_ptr<SyncLoadingController> controller, SyncDispatcherHooks hooks,
                 QObject* parent = nullptr);
  ~SyncDispatcher() override;

  void setProvider(IntegrationKind kind, ProviderSync provider);
  void setSignIn(std::shared_ptr<ConnectedIntegrationsSource> signIn) { signIn_ = std::move(signIn); }

  // Runs the integration's sync over the range; `done` (on this object's thread) gets the run's
  // error or none. A run of the same integration already under way: done(none) at once.
  void sync(const AvailableIntegration& integration, const DateTimeRange& range, Done done = {});
  bool isRunning(const AvailableIntegration& integration) const;
  // The saves the integration's last finished run could not make (0 before any run).
  int failedSavesOfLastRun(const AvailableIntegration& integration) const;

  // The connected integrations one after another over the last 28 days; a failure stops the
  // rest and is handed to `done` as its text.
  void syncConnectedIntegrations(std::function<void(std::optional<QString> error)> done);

  // The application quits: running syncs end after their current item; waits for them.
  void stopAll();
  // The session has ended: running syncs end after their current item (without waiting for
  // them); later runs go on as usual.
  void stopRunning();

  // IntegrationCommands (the palette, the route page's Garmin export). startSync reports the
  // result as a toast.
  bool isIntegrationActive(const QString& name) override;
  QStringList activeIntegrations() override;
  void startSync(const QString& name, const QDateTime& start, const QDateTime& end) override;

  // "<Name> sync finished with errors" and "3 records could not be stored. ...".
  static QString failedSavesTitle(const AvailableIntegration& integration);
  static QString failedSavesMessage(int count);
  // "<Name> sync left some data out", for a run's notices.
  static QString noticesTitle(const AvailableIntegration& integration);
  // The notice lines of the integration's last finished run (none before any run).
  QStringList noticesOfLastRun(const AvailableIntegration& integration) const;

 Q_SIGNALS:
  // `succeeded`: no error and no failed save.
  void runFinished(const QString& name, bool succeeded);

 private:
  void finishRun(const AvailableIntegration& integration, std::exception_ptr error, const Done& done,
                 int failedSaves = 0, bool failedSavesShown = false, const QStringList& notices = {});
  void syncNext(std::shared_ptr<std::vector<AvailableIntegration>> queue, DateTimeRange range,
                std::function<void(std::optional<QString>)> done);

  std::shared_ptr<SyncLoadingController> controller_;
  SyncDispatcherHooks hooks_;
  std::shared_ptr<ConnectedIntegrationsSource> signIn_;
  std::map<IntegrationKind, ProviderSync> providers_;
  std::map<AvailableIntegration, bool> running_;
  std::map<AvailableIntegration, int> lastFailedSaves_;
  std::map<AvailableIntegration, QStringList> lastNotices_;
  std::map<QString, QThread*> threads_;
  std::map<QString, std::shared_ptr<std::atomic_bool>> runStops_;
  std::map<QString, std::shared_ptr<http::CancelToken>> cancels_;
  std::shared_ptr<std::atomic_bool> stop_ = std::make_shared<std::atomic_bool>(false);
};

// The text of an exception for a user line.
QString syncErrorText(std::exception_ptr error);
// For an ApiError the user must act on, its text for the integration's registry name.
std::optional<QString> reconnectMessageFor(std::exception_ptr error, const QString& name);
// A request without answer, a time-out or a 5xx: the service could not be reached.
bool isBackendUnreachable(std::exception_ptr error);

}  // namespace vadavuv::integrations
