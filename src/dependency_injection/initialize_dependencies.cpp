#include "dependency_injection/initialize_dependencies.h"

#include "data/data_frame/data_frame.h"
#include "dependency_injection/service_registry.h"
#include "utils/uuid.h"

namespace vadavuv {
namespace {

// Each step registers one group; add new steps where their place in the order is.

void registerIdentifierGenerator(ServiceRegistry& registry) { registry.put(std::make_shared<Uuid>()); }

void registerSharedDataFrame(ServiceRegistry& registry) {
  // The one process-wide instance; the registry must not delete it.
  registry.put(std::shared_ptr<DataFrame>(&DataFrame::instance(), [](DataFrame*) {}));
}

}  // namespace

void initializeDependencies(ServiceRegistry& registry) {
  registerIdentifierGenerator(registry);
  // notifications, chart hover bus, settings repository and the settings-directory stores go here
  registerSharedDataFrame(registry);
}

void initializeDependencies() { initializeDependencies(ServiceRegistry::instance()); }

}  // namespace vadavuv
