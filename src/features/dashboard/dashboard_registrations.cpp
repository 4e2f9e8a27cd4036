/*
 * Builds one file-backed repository for the settings directory and puts it in the registry under
 * its abstract type. The four use cases share that instance, so it must be created first and their
 * loads and saves meet in one place.
 */
#include "features/dashboard/dashboard_registrations.h"

#include "dependency_injection/service_registry.h"
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"

namespace vadavuv::dashboard {

void registerDashboardServices(ServiceRegistry& registry, const QString& settingsDirectory) {
  auto repository = registry.put<AbstractDashboardRepository>(
      std::make_shared<NativeDashboardRepository>(settingsDirectory));
  registry.put(std::make_shared<SyncDashboardsUseCase>(repository));
  registry.put(std::make_shared<SaveDashboardUseCase>(repository));
  registry.put(std::make_shared<UpdateDashboardUseCase>(repository));
  registry.put(std::make_shared<DeleteDashboardUseCase>(repository));
}

}  // namespace vadavuv::dashboard
