/*
 * Builds one file-backed store for the given folder, hands that same object to the zone update use
 * case and to the form controller, and initialises the controller before returning.
 */
#include "vadavuv_app/athlete_settings_wiring.h"
#include "vadavuv_app/app_services.h"

#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"

namespace vadavuv::app {

void registerAthleteSettingsServices(AppServices& root, const QString& settingsDirectory) {
  // The use case marks the whole group as made, so a second call returns before it builds another
  // store over the folder.
  if (root.settings.athleteForms.updateAthleteSettings) return;
  auto store = std::make_shared<athlete::FileAthleteSettingsRepository>(settingsDirectory);
  // One the root holds before (a test's) is the one it keeps.
  if (!root.settings.athleteSettingsRepository) root.settings.athleteSettingsRepository = store;
  root.settings.athleteForms.updateAthleteSettings = std::make_shared<athlete::UpdateAthleteSettingsUseCase>(store, store);
  root.settings.athleteForms.athleteSettingsController = std::make_shared<athlete::AthleteSettingsController>(store);
  root.settings.athleteForms.athleteSettingsController->onInit();
}

}  // namespace vadavuv::app
