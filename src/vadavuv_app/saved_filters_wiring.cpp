/*
 * Places one file-backed filter repository and the use cases over it in the root, and builds
 * dialogs from them. Until registration has run, savedFilterDialogsFrom returns null.
 */
#include "vadavuv_app/saved_filters_wiring.h"
#include "vadavuv_app/app_services.h"

#include "features/filter/data/vadavuv_filter_repository.h"
#include "features/filter/domain/filter_use_cases.h"
#include "features/filter/screens/saved_filter_dialogs.h"

namespace vadavuv::app {

void registerSavedFilterServices(AppServices& root, const QString& settingsDirectory) {
  // The repository pointer stands for all three services: a later call changes nothing, even with
  // another directory.
  if (root.filters.filterRepository) return;
  root.filters.filterRepository = std::make_shared<filter::FileVadavuvFilterRepository>(settingsDirectory);
  root.filters.saveFilter = std::make_shared<filter::SaveFilterUseCase>(root.filters.filterRepository);
  root.filters.deleteFilter = std::make_shared<filter::DeleteFilterUseCase>(root.filters.filterRepository);
}

std::shared_ptr<ui::components::SavedFilterServices> savedFilterDialogsFrom(AppServices& root) {
  if (!root.filters.filterRepository) return nullptr;
  // Each call makes new dialogs over the same shared services.
  return std::make_shared<filter::SavedFilterDialogs>(root.filters.filterRepository, root.filters.saveFilter, root.filters.deleteFilter);
}

}  // namespace vadavuv::app
