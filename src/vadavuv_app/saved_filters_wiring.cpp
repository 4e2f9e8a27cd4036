#include "vadavuv_app/saved_filters_wiring.h"

#include "dependency_injection/service_registry.h"
#include "features/filter/data/vadavuv_filter_repository.h"
#include "features/filter/domain/filter_use_cases.h"
#include "features/filter/screens/saved_filter_dialogs.h"

namespace vadavuv::app {

void registerSavedFilterServices(ServiceRegistry& registry, const QString& settingsDirectory) {
  if (registry.isRegistered<filter::AbstractVadavuvFilterRepository>()) return;
  registry.lazyPut<filter::AbstractVadavuvFilterRepository>(
      [settingsDirectory] { return std::make_shared<filter::FileVadavuvFilterRepository>(settingsDirectory); });
  registry.lazyPut<filter::SaveFilterUseCase>(
      [&registry] { return std::make_shared<filter::SaveFilterUseCase>(registry.find<filter::AbstractVadavuvFilterRepository>()); });
  registry.lazyPut<filter::DeleteFilterUseCase>(
      [&registry] { return std::make_shared<filter::DeleteFilterUseCase>(registry.find<filter::AbstractVadavuvFilterRepository>()); });
  registry.lazyPut<filter::UpdateFilterUseCase>([] { return std::make_shared<filter::UpdateFilterUseCase>(); });
  registry.lazyPut<filter::SyncFiltersUseCase>([] { return std::make_shared<filter::SyncFiltersUseCase>(); });
}

std::shared_ptr<ui::components::SavedFilterServices> savedFilterDialogsFrom(ServiceRegistry& registry) {
  if (!registry.isRegistered<filter::AbstractVadavuvFilterRepository>()) return nullptr;
  return std::make_shared<filter::SavedFilterDialogs>(registry.find<filter::AbstractVadavuvFilterRepository>(),
                                              registry.find<filter::SaveFilterUseCase>(), registry.find<filter::DeleteFilterUseCase>());
}

}  // namespace vadavuv::app
