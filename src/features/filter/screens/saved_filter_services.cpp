/*
 * Registers the factories for the saved-filter repository and its use cases, and builds the dialog
 * service from them. Registration has to come first: without it the dialog service is null.
 */
#include "features/filter/screens/saved_filter_services.h"

#include "dependency_injection/service_registry.h"
#include "features/filter/data/vadavuv_filter_repository.h"
#include "features/filter/domain/filter_use_cases.h"
#include "features/filter/screens/saved_filter_dialogs.h"

namespace vadavuv::filter {

void registerSavedFilterServices(ServiceRegistry& registry, const QString& settingsDirectory) {
  // The repository stands for the whole group, so a second call does nothing, even with a
  // different directory.
  if (registry.isRegistered<AbstractVadavuvFilterRepository>()) return;
  registry.lazyPut<AbstractVadavuvFilterRepository>(
      [settingsDirectory] { return std::make_shared<FileVadavuvFilterRepository>(settingsDirectory); });
  // The use case factories hold the registry by reference, so it must outlive them; the directory
  // above is captured by value.
  registry.lazyPut<SaveFilterUseCase>(
      [&registry] { return std::make_shared<SaveFilterUseCase>(registry.find<AbstractVadavuvFilterRepository>()); });
  registry.lazyPut<DeleteFilterUseCase>(
      [&registry] { return std::make_shared<DeleteFilterUseCase>(registry.find<AbstractVadavuvFilterRepository>()); });
  registry.lazyPut<UpdateFilterUseCase>([] { return std::make_shared<UpdateFilterUseCase>(); });
  registry.lazyPut<SyncFiltersUseCase>([] { return std::make_shared<SyncFiltersUseCase>(); });
}

// The caller must handle a null result. Only the repository is tested, because the function above
// registers the use cases along with it.
std::shared_ptr<ui::components::SavedFilterServices> savedFilterDialogsFrom(ServiceRegistry& registry) {
  if (!registry.isRegistered<AbstractVadavuvFilterRepository>()) return nullptr;
  return std::make_shared<SavedFilterDialogs>(registry.find<AbstractVadavuvFilterRepository>(),
                                              registry.find<SaveFilterUseCase>(), registry.find<DeleteFilterUseCase>());
}

}  // namespace vadavuv::filter
