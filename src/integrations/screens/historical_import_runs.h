#pragma once

#include "integrations/screens/historical_import_controller.h"

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::integrations {

// The account-export runs on the registered stores: the database, the analytical store, the
// training save and the athlete settings' zone updates (looked up when a run is made).
HistoryImportRunFactory historyImportRunsFrom(ServiceRegistry& registry);

}  // namespace vadavuv::integrations
