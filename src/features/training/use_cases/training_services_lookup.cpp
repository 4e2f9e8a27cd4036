/*
 * Gathers the optional training services that a registry holds into one plain struct, looking each
 * up by type. A service that is not registered leaves its field null, so users of the struct test
 * a field before calling through it.
 */
#include "features/training/use_cases/training_services_lookup.h"

#include "data/duckdb/duckdb_service.h"
#include "dependency_injection/service_registry.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/queries/session_split_source.h"
#include "features/training/data/session_save_hooks.h"

namespace vadavuv::training {

TrainingServices trainingServicesFrom(ServiceRegistry& registry) {
  TrainingServices services;
  services.analytical = registry.tryFind<duck::DuckDBService>();
  services.athleteSettings = registry.tryFind<athlete::AbstractAthleteSettingsRepository>();
  services.saveHooks = registry.tryFind<SessionSaveHooks>();
  services.splitSource = registry.tryFind<AbstractSessionSplitSource>();
  // The reason is looked up only when the analytical store is missing, and a missing reason leaves
  // that field untouched.
  if (!services.analytical) {
    if (auto unavailable = registry.tryFind<AnalyticalStoreUnavailable>()) services.analyticalUnavailableReason = unavailable->reason;
  }
  return services;
}

}  // namespace vadavuv::training
