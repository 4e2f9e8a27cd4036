#pragma once

#include <memory>

#include "features/training/data/session_save_hooks.h"

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

// The analyses run after every save: efficiency figures, the effort series, best efforts and
// capacity estimates. Each group is defined in its own source (power, load, efficiency), so the
// analyses grow apart without touching one another.
class AnalyticsSaveHooks : public SessionSaveHooks {
 public:
  // Without an athlete-settings store the analyses use their fallback thresholds.
  explicit AnalyticsSaveHooks(std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings);

  std::optional<EfficiencyFigures> computeEfficiency(const TrainingSession& session) override;
  TrainingSession calculateEffort(const TrainingSession& session) override;
  void upsertPowerBestEfforts(db::Database& database, const TrainingSession& session) override;
  void estimateCapacity(db::Database& database, const TrainingSession& session) override;

 private:
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings_;
};

}  // namespace vadavuv::training
