#include "vadavuv_app/athlete_settings_wiring.h"
#include "vadavuv_app/app_services.h"

#include "dependency_injection/service_registry.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"

namespace vadavuv::app {

void registerAthleteSettingsServices(ServiceRegistry& registry, const QString& settingsDirectory) {
  auto store = std::make_shared<athlete::FileAthleteSettingsRepository>(settingsDirectory);
  registry.lazyPut<athlete::AbstractAthleteSettingsRepository>([store] { return store; });
  // One registered before (a test's) is the one the root keeps.
  appServices(registry).athleteSettingsRepository = registry.tryFind<athlete::AbstractAthleteSettingsRepository>();
  registry.lazyPut<athlete::UpdateAthleteSettingsUseCase>(
      [store] { return std::make_shared<athlete::UpdateAthleteSettingsUseCase>(store, store); });
  registry.lazyPut<athlete::AthleteSettingsController>([store] {
    auto controller = std::make_shared<athlete::AthleteSettingsController>(store);
    controller->onInit();
    return controller;
  });
}

}  // namespace vadavuv::app
