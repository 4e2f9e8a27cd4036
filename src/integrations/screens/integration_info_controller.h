#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "utils/observable.h"
#include "integrations/available_integrations.h"
#include "integrations/screens/historical_import_controller.h"
#include "integrations/screens/integration_screen_services.h"
#include "utils/date_time_range.h"

namespace vadavuv::integrations {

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

}  // namespace vadavuv::integrations
