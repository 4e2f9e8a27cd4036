/*
 * Keeps the connected flag of one integration in step with the signed-in user's integrations, and
 * starts syncs and disconnects for its page. Disconnecting runs in the background and, on success,
 * clears the flag and has the connections read again. Connecting through the browser works by
 * watching for the application's window to regain focus; each return triggers a new read until the
 * status check finds the integration and ends the watch.
 */
#include "integrations/screens/integration_info_controller.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "http/background_call.h"
#include "http/backend_client.h"
#include "integrations/base_sync.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

// 31,536,000 seconds are 365 days of 86,400 seconds, not a calendar year: from noon UTC on 1 March
// 2024 the range goes back to noon on 2 March 2023, because 29 February lies between.
DateTimeRange lastYearUpTo(const QDateTime& now) { return DateTimeRange{now.addSecs(-31'536'000), now}; }

// A clock supplied by the services takes precedence over the system's.
QDateTime screenNow(const IntegrationScreenServices& services) {
  return services.now ? services.now() : QDateTime::currentDateTime();
}

}  // namespace

// `services` must not be null, as it is dereferenced here. `syncRange` is declared before
// `services_` and therefore initialised first, while the parameter still holds its pointer;
// declared after it, it would read a moved-from pointer.
IntegrationInfoController::IntegrationInfoController(AvailableIntegration integration,
                                                     std::shared_ptr<IntegrationScreenServices> services,
                                                     QObject* parent)
    : QObject(parent),
      syncRange(lastYearUpTo(screenNow(*services))),
      integration_(std::move(integration)),
      services_(std::move(services)) {}

void IntegrationInfoController::checkWebIntegrationStatus() {
  if (!services_->signIn) return;
  try {
    const auto active = services_->signIn->activeIntegrations();
    if (!active) {
      connected.set(false);
      return;
    }
    bool found = false;
    for (const auto& entry : *active) found = found || entry.name == integration_.name();
    // Set on a real change only, so a repeated check with the same outcome does not touch the
    // observable.
    if (found != connected()) connected.set(found);
    if (found && awaitingWeb_) {
      awaitingWeb_ = false;
      // Ends the focus watch and leaves its handle false, so a later awaitWebConnection() can
      // connect anew.
      QObject::disconnect(focusWatch_);
    }
  } catch (const std::exception& error) {
    // A failed check leaves the connected flag and the watch as they were.
    getLogger().warning(QStringLiteral("Failed to check integration status for ") + integration_.name(),
                        QString::fromUtf8(error.what()));
  }
}

void IntegrationInfoController::startSync(const DateTimeRange& range,
                                          std::function<void(std::optional<QString>)> done) {
  if (!services_->dispatcher) {
    if (done) done(std::nullopt);
    return;
  }
  // The callback captures `done` but not the controller, so `done` itself has to cope with a page
  // that has closed meanwhile.
  services_->dispatcher->sync(integration_, range, [done](std::exception_ptr error) {
    if (done) done(error ? std::optional<QString>(syncErrorText(error)) : std::nullopt);
  });
}

void IntegrationInfoController::disconnectOauth(std::function<void(std::optional<QString>)> done) {
  const QString path = QStringLiteral("/api/%1/connection-status").arg(integration_.name());
  auto backend = services_->backend;
  if (!backend) {
    if (done) done(l10n::uiText(l10n::IntegrationText::integrationsDisconnectServiceMissing));
    return;
  }
  // The answer can arrive after the controller is gone; the pointer is then null and neither the
  // flag nor `done` is touched.
  QPointer<IntegrationInfoController> self(this);
  http::callInBackground<http::HttpResponse>(
      this, [backend, path] { return backend->send(http::HttpRequest::del(path)); },
      [self, path, done](http::HttpResponse answer) {
        if (!self) return;
        if (answer.status == 200 || answer.status == 204) {
          self->connected.set(false);
          // The cached profile still names it: read it again so no page shows it connected.
          self->reloadConnections();
          if (done) done(std::nullopt);
          return;
        }
        getLogger().error(QStringLiteral("Error disconnecting from ") + path, QStringLiteral("status %1").arg(answer.status));
        if (done) done(l10n::uiText(l10n::IntegrationText::integrationsDisconnectServiceAnswered).arg(answer.status));
      },
      [self, path, done](std::exception_ptr error) {
        getLogger().error(QStringLiteral("Error disconnecting from ") + path, syncErrorText(error));
        // The user reads why in their language; the detail stays in the log.
        if (self && done)
          done(l10n::uiText(isBackendUnreachable(error) ? l10n::IntegrationText::integrationsDisconnectUnreachable
                                                         : l10n::IntegrationText::integrationsDisconnectRequestFailed));
      });
}

// The services' own reload is preferred; without one, this integration's status alone is checked.
void IntegrationInfoController::reloadConnections() {
  if (services_->reloadConnections) {
    services_->reloadConnections({});
  } else {
    checkWebIntegrationStatus();
  }
}

void IntegrationInfoController::awaitWebConnection() {
  awaitingWeb_ = true;
  // A second call while the watch is active only renews the flag, as a second connection would
  // reload twice per focus change.
  if (focusWatch_ || !qGuiApp) return;
  // The browser has the focus meanwhile; our window's return is the moment to look again.
  focusWatch_ = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
    // The window is null when the application loses focus, which is no reason to look again.
    if (window && awaitingWeb_) reloadConnections();
  });
}

// The services are copied to the base, not moved, because `import` is initialised after it from
// the same pointer.
GarminIntegrationInfoController::GarminIntegrationInfoController(std::shared_ptr<IntegrationScreenServices> services)
    : IntegrationInfoController(GarminIntegration(), services),
      import(HistoryImportProvider::garmin, GarminIntegration(), services) {}

// Page and import share one set of services here too, so the pointer is again passed on by copy.
PolarIntegrationInfoController::PolarIntegrationInfoController(std::shared_ptr<IntegrationScreenServices> services)
    : IntegrationInfoController(PolarIntegration(), services),
      import(HistoryImportProvider::polar, PolarIntegration(), services) {}

}  // namespace vadavuv::integrations

#include "moc_integration_info_controller.cpp"
