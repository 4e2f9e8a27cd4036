#pragma once

#include "features/planning/export/garmin_workout.h"
#include "features/planning/model/training_session_template.h"

namespace vadavuv::planning {

// A template as a Garmin workout: one segment, its steps numbered in pre-order from 1 over the
// whole tree. Pure.
class GarminWorkoutModelMapper {
 public:
  static GarminWorkout convertTemplateToGarminWorkout(const TrainingSessionTemplate& t);
  static QString sportKey(WorkoutType type);
};

}  // namespace vadavuv::planning
