#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "utils/observable.h"
#include "integrations/available_integrations.h"
#include "integrations/screens/historical_import_controller.h"
#include "utils/date_time_range.h"

class QWidget;

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::core {
class QueryableMetricsProvider;
}

namespace vadavuv::integrations {

class AppleHealthIntegrationInfoController;
class IntervalsCredentialsStorage;
class OAuthCoordinator;
class SyncDispatcher;
struct IntervalsClientOptions;
class SyncLoadingController;

// What the integration pages use of the rest of the application; the start-up code fills it.
// Opening an address found no browser to open it in; the user is given the address instead.
class BrowserNotOpened : public std::runtime_error {
 public:
  explicit BrowserNotOpened(QUrl address)
      : std::runtime_error("no browser could be opened"), address_(std::move(address)) {}
  const QUrl& address() const { return address_; }

 private:
  QUrl address_;
};

struct IntegrationScreenServices {
  std::shared_ptr<SyncDispatcher> dispatcher;
  std::shared_ptr<SyncLoadingController> syncStatus;
  std::shared_ptr<http::BackendClient> backend;
  std::shared_ptr<ConnectedIntegrationsSource> signIn;
  // Null where native connection is not available: the pages offer the web flow only.
  std::shared_ptr<OAuthCoordinator> coordinator;
  // Opens "<web base URL>/oauth-start/<service>" in the browser; throws BrowserNotOpened when
  // no browser could be started.
  std::function<void(const QString& service)> openWebFlow;
  // Opens an address in the browser.
  std::function<bool(const QUrl&)> openUrl;
  std::function<QDateTime()> now;
  // Reads the user's connections again now (not the cached profile): every page's connected state
  // follows, and an integration newly connected has its first sync. `done` on the UI thread.
  std::function<void(std::function<void()> done)> reloadConnections;
  // Intervals.icu: where its key is kept and how its client is made.
  std::shared_ptr<IntervalsCredentialsStorage> intervalsCredentials;
  std::shared_ptr<IntervalsClientOptions> intervalsClientOptions;
  // The Intervals.icu settings page on its site.
  QUrl intervalsSettingsUrl;
  // The account-export import's run for a request, and the pickers of the export (a zip file, a
  // folder); the system's pickers when empty.
  HistoryImportRunFactory makeHistoryImportRun;
  HistoryExportPicker pickExportZip;
  HistoryExportPicker pickExportFolder;
  // Whether Apple Health data can be read on this machine (its exchange folder is there).
  std::function<bool()> appleHealthAvailable;
  // The catalogue, for the Apple Health page's metric types; asked for when the page shows, as the
  // stores it reads open after the registrations.
  std::function<std::shared_ptr<core::QueryableMetricsProvider>()> metrics;
};

// The state behind one integration's information page; one per integration for the process.
class IntegrationInfoController : public QObject {
  Q_OBJECT

 public:
  IntegrationInfoController(AvailableIntegration integration, std::shared_ptr<IntegrationScreenServices> services,
                            QObject* parent = nullptr);

  const AvailableIntegration& integration() const { return integration_; }
  const IntegrationScreenServices& services() const { return *services_; }

  ui::components::Observable<bool> isLoading{false};
  ui::components::Observable<bool> connected{false};
  // From 365 days before the controller's creation to its creation.
  ui::components::Observable<DateTimeRange> syncRange;

  void onInit() { checkWebIntegrationStatus(); }
  // The connected flag from the signed-in user's integrations.
  void checkWebIntegrationStatus();
  // Runs the dispatcher over the range; `done` gets the error text of a failed run.
  void startSync(const DateTimeRange& range, std::function<void(std::optional<QString> error)> done = {});
  // DELETE "/api/<name>/connection-status": 200 or 204 clears the connected flag. `done` gets an
  // error text for anything else.
  void disconnectOauth(std::function<void(std::optional<QString> error)> done = {});
  // A connection was made or removed: the connections are read again (see the services).
  void reloadConnections();
  // The web flow continues in the browser: each time a window of the application is active
  // again, the connections are read again, until this integration shows connected.
  void awaitWebConnection();
  bool awaitsWebConnection() const { return awaitingWeb_; }

 private:
  AvailableIntegration integration_;
  std::shared_ptr<IntegrationScreenServices> services_;
  bool awaitingWeb_ = false;
  QMetaObject::Connection focusWatch_;
};

class OuraIntegrationInfoController : public IntegrationInfoController {
  Q_OBJECT
 public:
  explicit OuraIntegrationInfoController(std::shared_ptr<IntegrationScreenServices> services)
      : IntegrationInfoController(OuraIntegration(), std::move(services)) {}
};

class GarminIntegrationInfoController : public IntegrationInfoController {
  Q_OBJECT
 public:
  explicit GarminIntegrationInfoController(std::shared_ptr<IntegrationScreenServices> services);
  HistoricalImportController import;
};

class PolarIntegrationInfoController : public IntegrationInfoController {
  Q_OBJECT
 public:
  explicit PolarIntegrationInfoController(std::shared_ptr<IntegrationScreenServices> services);
  HistoricalImportController import;
};

// The Intervals.icu page's controller (API key and athlete id, not OAuth).
class IntervalsIntegrationInfoController;

// The four information-page controllers, made once at start-up (Oura, Polar, Garmin,
// Intervals.icu).
struct IntegrationInfoControllers {
  std::shared_ptr<OuraIntegrationInfoController> oura;
  std::shared_ptr<PolarIntegrationInfoController> polar;
  std::shared_ptr<GarminIntegrationInfoController> garmin;
  std::shared_ptr<IntervalsIntegrationInfoController> intervals;
  std::shared_ptr<AppleHealthIntegrationInfoController> appleHealth;

  static IntegrationInfoControllers create(const std::shared_ptr<IntegrationScreenServices>& services);
  IntegrationInfoController* forKind(IntegrationKind kind) const;
};

}  // namespace vadavuv::integrations
