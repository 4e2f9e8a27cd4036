#include "features/training/analytics/analytics_save_hooks.h"

namespace vadavuv::training {

std::optional<EfficiencyFigures> AnalyticsSaveHooks::computeEfficiency(const TrainingSession& session) {
  return SessionSaveHooks::computeEfficiency(session);
}

}  // namespace vadavuv::training
