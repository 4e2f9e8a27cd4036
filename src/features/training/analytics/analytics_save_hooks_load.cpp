#include "features/training/analytics/analytics_save_hooks.h"

#include "features/training/model/session_model.h"

namespace vadavuv::training {

TrainingSession AnalyticsSaveHooks::calculateEffort(const TrainingSession& session) {
  return SessionSaveHooks::calculateEffort(session);
}

}  // namespace vadavuv::training
