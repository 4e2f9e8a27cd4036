#include "vadavuv_app/dashboard_wiring.h"

#include "dependency_injection/service_registry.h"
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"

namespace vadavuv::app {

void registerDashboardServices(ServiceRegistry& registry, const QString& settingsDirectory) {
  auto repository = registry.put<dashboard::AbstractDashboardRepository>(
      std::make_shared<dashboard::NativeDashboardRepository>(settingsDirectory));
  registry.put(std::make_shared<dashboard::SyncDashboardsUseCase>(repository));
  registry.put(std::make_shared<dashboard::SaveDashboardUseCase>(repository));
  registry.put(std::make_shared<dashboard::UpdateDashboardUseCase>(repository));
  registry.put(std::make_shared<dashboard::DeleteDashboardUseCase>(repository));
}

}  // namespace vadavuv::app
