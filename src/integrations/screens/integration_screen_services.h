#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <stdexcept>

#include "integrations/available_integrations.h"
#include "integrations/screens/historical_import_request.h"

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::core {
class QueryableMetricsProvider;
}

namespace vadavuv::navigation {
class DialogHost;
}

namespace vadavuv::integrations {

class IntervalsCredentialsStorage;
class OAuthCoordinator;
class SyncDispatcher;
struct IntervalsClientOptions;
class SyncLoadingController;

// Opening an address found no browser to open it in; the user is given the address instead.
class BrowserNotOpened : public std::runtime_error {
 public:
  explicit BrowserNotOpened(QUrl address)
      : std::runtime_error("no browser could be opened"), address_(std::move(address)) {}
  const QUrl& address() const { return address_; }

 private:
  QUrl address_;
};

// What the integration pages use of the rest of the application; the start-up code fills it.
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
  // Once an export's run has ended: shows the athlete what the export's settings would change and
  // stores them only as the athlete chooses. Empty: the export's settings are not stored.
  std::function<SettledAthleteSettings(QWidget* context, const athlete::AthleteSettingsProposal& proposal)>
      settleAthleteSettings;
  HistoryExportPicker pickExportZip;
  HistoryExportPicker pickExportFolder;
  // Whether Apple Health data can be read on this machine (its exchange folder is there).
  std::function<bool()> appleHealthAvailable;
  // The exchange folder whose arrival or filling changes that answer, looked up anew each time
  // (the app folder may move); the integrations page watches it and its parent while it lives.
  // Empty: nothing to watch.
  std::function<QString()> appleHealthExchangeFolder;
  // The catalogue, for the Apple Health page's metric types and the pickers after an import;
  // null where the start-up failed before the stores opened.
  std::shared_ptr<core::QueryableMetricsProvider> metrics;
  // Where the pages' toasts go when no widget of theirs asked (a key checked in the background).
  std::shared_ptr<navigation::DialogHost> dialogs;
};

}  // namespace vadavuv::integrations
