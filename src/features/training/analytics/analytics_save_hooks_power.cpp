#include "features/training/analytics/analytics_save_hooks.h"

namespace vadavuv::training {

void AnalyticsSaveHooks::upsertPowerBestEfforts(db::Database& database, const TrainingSession& session) {
  SessionSaveHooks::upsertPowerBestEfforts(database, session);
}

void AnalyticsSaveHooks::estimateCapacity(db::Database& database, const TrainingSession& session) {
  SessionSaveHooks::estimateCapacity(database, session);
}

}  // namespace vadavuv::training
