/*
 * Scores a session's effort through a load service made for the call from the shared athlete
 * settings handle.
 */
#include "features/training/analytics/analytics_save_hooks.h"

#include "features/training/load/training_load_service.h"
#include "features/training/model/session_model.h"

namespace vadavuv::training {

TrainingSession AnalyticsSaveHooks::calculateEffort(const TrainingSession& session) {
  return TrainingLoadService(athleteSettings_).calculateEffortForSession(session);
}

}  // namespace vadavuv::training
