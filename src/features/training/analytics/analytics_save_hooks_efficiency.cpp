/*
 * Works out a session's efficiency figures and merges them with those already stored, figure by
 * figure. If only decoupling could be computed, the other three come from the session; if the
 * calculator returns nothing at all, so does this hook.
 */
#include "features/training/analytics/analytics_save_hooks.h"

#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/model/session_model.h"

namespace vadavuv::training {

std::optional<EfficiencyFigures> AnalyticsSaveHooks::computeEfficiency(const TrainingSession& session) {
  const auto metrics = computeEfficiencyMetricsForSession(session);
  if (!metrics) return std::nullopt;
  // An absent figure keeps what the session already holds.
  return EfficiencyFigures{metrics->hrPaceFactor ? metrics->hrPaceFactor : session.hrPaceFactor,
                           metrics->hrPowerFactor ? metrics->hrPowerFactor : session.hrPowerFactor,
                           metrics->decoupling ? metrics->decoupling : session.decoupling,
                           metrics->runningEconomy ? metrics->runningEconomy : session.runningEconomy};
}

}  // namespace vadavuv::training
