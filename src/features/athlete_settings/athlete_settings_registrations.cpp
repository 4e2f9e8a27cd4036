/*
 * Three athlete settings services, the repository, the update use case and the controller, are
 * registered for lazy creation. The store behind them is made at once and held by each factory, so
 * they share one instance for settingsDirectory.
 */
#include "features/athlete_settings/athlete_settings_registrations.h"

#include "dependency_injection/service_registry.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"

namespace vadavuv::athlete {

void registerAthleteSettingsServices(ServiceRegistry& registry, const QString& settingsDirectory) {
  auto store = std::make_shared<FileAthleteSettingsRepository>(settingsDirectory);
  registry.lazyPut<AbstractAthleteSettingsRepository>([store] { return store; });
  registry.lazyPut<UpdateAthleteSettingsUseCase>(
      [store] { return std::make_shared<UpdateAthleteSettingsUseCase>(store, store); });
  registry.lazyPut<AthleteSettingsController>([store] {
    auto controller = std::make_shared<AthleteSettingsController>(store);
    // Runs inside the factory, so the controller is initialised before the registry receives it.
    controller->onInit();
    return controller;
  });
}

}  // namespace vadavuv::athlete
