#pragma once

#include "features/planning/model/training_session_template.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vadavuv::planning {

// What the linking and Garmin dialogs change through; the planning page's state implements it,
// and until it exists the palette's stand-in does.
class PlanningLinkActions {
 public:
  virtual ~PlanningLinkActions() = default;
  virtual std::vector<TrainingSessionTemplate> templates() = 0;
  // True when the link was stored; the link status is fresh when it returns.
  virtual bool createManualLink(const std::optional<QString>& notes, const QString& plannedSessionId,
                                const QString& trainingSessionId) = 0;
  virtual bool removeSessionLink(const QString& linkId) = 0;
  // Deletes a workout from Garmin and from the listed workouts; reports the outcome itself.
  virtual void deleteGarminWorkout(std::int64_t) {}
};

}  // namespace vadavuv::planning
