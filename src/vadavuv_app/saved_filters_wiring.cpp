#include "vadavuv_app/saved_filters_wiring.h"
#include "vadavuv_app/app_services.h"

#include "dependency_injection/service_registry.h"
#include "features/filter/data/vadavuv_filter_repository.h"
#include "features/filter/domain/filter_use_cases.h"
#include "features/filter/screens/saved_filter_dialogs.h"

namespace vadavuv::app {

void registerSavedFilterServices(ServiceRegistry& registry, const QString& settingsDirectory) {
  AppServices& root = appServices(registry);
  if (root.filterRepository) return;
  root.filterRepository = std::make_shared<filter::FileVadavuvFilterRepository>(settingsDirectory);
  root.saveFilter = std::make_shared<filter::SaveFilterUseCase>(root.filterRepository);
  root.deleteFilter = std::make_shared<filter::DeleteFilterUseCase>(root.filterRepository);
}

std::shared_ptr<ui::components::SavedFilterServices> savedFilterDialogsFrom(ServiceRegistry& registry) {
  const AppServices& root = appServices(registry);
  if (!root.filterRepository) return nullptr;
  return std::make_shared<filter::SavedFilterDialogs>(root.filterRepository, root.saveFilter, root.deleteFilter);
}

}  // namespace vadavuv::app
