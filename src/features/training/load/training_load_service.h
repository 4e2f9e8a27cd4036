#pragma once

#include "features/training/load/training_load_calculator.h"

#include <memory>

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

struct TrainingSession;
struct TrainingSubSession;

// The sport a lap is scored by: its sub-session's as the model names it, else the session's,
// else the lap's own; the first that names cycling or running wins.
QString loadSportOfLap(const TrainingSession& session, const TrainingSubSession& sub, const Lap& lap);

// Scores every lap of a session before it is saved: the cumulative effort series that the
// analytical store keeps as `effort_score`.
class TrainingLoadService {
 public:
  // The athlete's stored thresholds; without a settings store, while the athlete has stored
  // none, or when they cannot be read, the fallback thresholds (LoadSettings::fallback()).
  explicit TrainingLoadService(std::shared_ptr<athlete::AbstractAthleteSettingsRepository> settings = nullptr);

  // A copy with new effort series on every lap; on any failure the session unchanged (logged).
  TrainingSession calculateEffortForSession(const TrainingSession& session) const;
  TrainingSession calculateEffortForSession(const TrainingSession& session, const LoadSettings& settings) const;

  // Sum over all laps of the last value of each lap's effort series (of each run of it, where a
  // stored lap's series restarts at its boundary sample).
  static double getTotalEffortForSession(const TrainingSession& session);

  LoadSettings getAthleteSettings() const;

 private:
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> settings_;
};

}  // namespace vadavuv::training
