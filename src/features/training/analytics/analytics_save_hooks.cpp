/*
 * Moves the shared settings handle into the hooks, where load scoring and the capacity estimate
 * read it later.
 */
#include "features/training/analytics/analytics_save_hooks.h"

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"

namespace vadavuv::training {

AnalyticsSaveHooks::AnalyticsSaveHooks(std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings)
    : athleteSettings_(std::move(athleteSettings)) {}

}  // namespace vadavuv::training
