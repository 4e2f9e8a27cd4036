#include "features/training/analytics/analytics_save_hooks.h"

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/capacity/capacity_estimation_service.h"
#include "features/training/power_curve/power_curve_service.h"
#include "utils/uuid.h"

namespace vadavuv::training {

void AnalyticsSaveHooks::upsertPowerBestEfforts(db::Database& database, const TrainingSession& session) {
  PowerCurveService::upsertSessionBestEfforts(database, session);
}

void AnalyticsSaveHooks::estimateCapacity(db::Database& database, const TrainingSession& session) {
  // The save runs this only with athlete settings; without a store here the defaults stand in.
  const athlete::AthleteSettings settings =
      athleteSettings_ ? athleteSettings_->loadAthleteSettings() : athlete::AthleteSettings::defaultSettings();
  const Uuid uuid;
  CapacityEstimationService::estimateForSession(settings, database, session, &uuid);
}

}  // namespace vadavuv::training
