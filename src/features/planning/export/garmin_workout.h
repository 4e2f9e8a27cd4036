#pragma once

#include "utils/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vadavuv::planning {

// One step or repeat group of a Garmin workout, with the texts exactly as the service writes them.
struct GarminWorkoutStep {
  QString type;  // "WorkoutStep" or "WorkoutRepeatStep"
  std::optional<std::int64_t> stepId;
  std::int64_t stepOrder = 1;
  std::optional<QString> repeatType;
  std::optional<double> repeatValue;
  std::optional<bool> skipLastRestStep;
  std::optional<std::vector<GarminWorkoutStep>> steps;
  QString intensity;
  std::optional<QString> description;
  std::optional<QString> durationType;
  std::optional<double> durationValue;
  std::optional<QString> durationValueType;
  std::optional<QString> targetType;
  std::optional<double> targetValue;
  std::optional<double> targetValueLow;
  std::optional<double> targetValueHigh;
  std::optional<QString> targetValueType;
  std::optional<QString> secondaryTargetType;
  std::optional<double> secondaryTargetValue;
  std::optional<double> secondaryTargetValueLow;
  std::optional<double> secondaryTargetValueHigh;
  std::optional<QString> secondaryTargetValueType;
  std::optional<QString> strokeType;
  std::optional<QString> drillType;
  std::optional<QString> equipmentType;
  std::optional<QString> exerciseCategory;
  std::optional<QString> exerciseName;
  std::optional<double> weightValue;
  std::optional<QString> weightDisplayUnit;

  Json toJson() const;
  // Throws std::invalid_argument for a missing required key or a mistyped value.
  static GarminWorkoutStep fromJson(const Json& map);
};

struct GarminWorkoutSegment {
  std::int64_t segmentOrder = 1;
  QString sport;
  std::optional<std::int64_t> estimatedDurationInSecs;
  std::optional<double> estimatedDistanceInMeters;
  std::optional<double> poolLength;
  std::optional<QString> poolLengthUnit;
  std::vector<GarminWorkoutStep> steps;

  Json toJson() const;
  static GarminWorkoutSegment fromJson(const Json& map);
};

struct GarminWorkout {
  std::optional<std::int64_t> workoutId;
  QString workoutName;
  std::optional<QString> description;
  std::optional<QString> createdDate;
  QString sport;
  std::optional<std::int64_t> estimatedDurationInSecs;
  std::optional<double> estimatedDistanceInMeters;
  std::optional<double> poolLength;
  std::optional<QString> poolLengthUnit;
  std::optional<QString> workoutProvider;
  std::optional<QString> workoutSourceId;
  std::optional<bool> isSessionTransitionEnabled;
  std::optional<std::vector<GarminWorkoutStep>> steps;
  std::optional<std::vector<GarminWorkoutSegment>> segments;

  // The service generates workoutId, createdDate, ownerId and updatedDate: never written.
  Json toJson() const;
  static GarminWorkout fromJson(const Json& map);

  // The segments' steps in order when there are segments, else the top-level steps.
  std::vector<GarminWorkoutStep> allSteps() const;
  int totalStepCount() const { return static_cast<int>(allSteps().size()); }
  QString formattedDistance() const;  // "5.0km", "Open"
  QString formattedDuration() const;  // "45m", "1h 5m", "Open"
  bool isFromVadavuv() const { return workoutProvider && *workoutProvider == QLatin1String("Vadavuv"); }
};

}  // namespace vadavuv::planning
