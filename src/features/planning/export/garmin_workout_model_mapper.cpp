/*
 * Turns a training template into a workout record in the form Garmin's service uses. The
 * conversion builds one segment, fills it by walking the template's step tree, then copies the
 * segment's sport, estimates and pool fields up to the workout. Two functions call each other on
 * the way down: convertStep picks the branch, and repetitionStep calls it again for the children.
 * Step numbers are held in no shared state: the caller hands each step its order, and
 * nextStepOrder works out the following one from the converted step.
 */
#include "features/planning/export/garmin_workout_model_mapper.h"

#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::planning {

namespace {

// Stands in for an empty template, so that the segment still holds one step, open in both duration
// and target.
GarminWorkoutStep defaultGarminStep() {
  GarminWorkoutStep s;
  s.type = QStringLiteral("WorkoutStep");
  s.stepOrder = 1;
  s.intensity = QStringLiteral("ACTIVE");
  s.description = QStringLiteral("Training session");
  s.durationType = QStringLiteral("OPEN");
  s.targetType = QStringLiteral("OPEN");
  return s;
}

QString garminIntensity(IntensityClass c) {
  switch (c) {
    case IntensityClass::warmUp: return QStringLiteral("WARMUP");
    case IntensityClass::active: return QStringLiteral("ACTIVE");
    case IntensityClass::rest: return QStringLiteral("REST");
    case IntensityClass::coolDown: return QStringLiteral("COOLDOWN");
  }
  return QStringLiteral("ACTIVE");
}

// Gives the first number free after this step and all it contains. A plain step takes one number;
// a repeat at 2 with two plain children takes 2, 3 and 4, so the result is 5.
std::int64_t nextStepOrder(const GarminWorkoutStep& step, std::int64_t order) {
  std::int64_t next = order + 1;
  if (step.type == QLatin1String("WorkoutRepeatStep") && step.steps)
    for (const auto& nested : *step.steps) next = nextStepOrder(nested, next);
  return next;
}

void mapIntensityTarget(const IntensityTarget& t, GarminWorkoutStep& s) {
  s.targetType = QStringLiteral("OPEN");
  // A range is written only when both bounds are present; with just one of them, that bound is
  // dropped and the single value is used.
  auto rangeOrSingle = [&] {
    if (t.minValue && t.maxValue) {
      s.targetValueLow = *t.minValue;
      s.targetValueHigh = *t.maxValue;
    } else {
      s.targetValue = t.value;
    }
  };
  // Drops the fraction, adds one and keeps the result within 1 to 5: 0 gives 1, 2.7 gives 3 and 7
  // gives 5.
  const double zone = static_cast<double>(std::clamp<std::int64_t>(static_cast<std::int64_t>(std::trunc(t.value)) + 1, 1, 5));
  switch (t.unit) {
    case IntensityUnit::percentOfThresholdHr:
      s.targetType = QStringLiteral("HEART_RATE");
      // Takes the single value even when the target also carries bounds.
      s.targetValue = t.value;
      s.targetValueType = QStringLiteral("PERCENT");
      break;
    case IntensityUnit::heartRate:
      s.targetType = QStringLiteral("HEART_RATE");
      rangeOrSingle();
      break;
    case IntensityUnit::heartRateZone:
      s.targetType = QStringLiteral("HEART_RATE");
      s.targetValue = zone;
      break;
    case IntensityUnit::pace:
      s.targetType = QStringLiteral("PACE");
      rangeOrSingle();
      break;
    case IntensityUnit::paceZone:
      s.targetType = QStringLiteral("PACE");
      s.targetValue = zone;
      break;
    case IntensityUnit::power:
      s.targetType = QStringLiteral("POWER");
      rangeOrSingle();
      break;
    // These have no counterpart here, so the OPEN set at the top stays.
    case IntensityUnit::rpe:
    case IntensityUnit::none: break;
  }
}

// Declared ahead because repetitionStep calls it for children, while its own body calls
// repetitionStep.
GarminWorkoutStep convertStep(const WorkoutStep& step, std::int64_t order);

GarminWorkoutStep regularStep(const WorkoutStep& step, std::int64_t order) {
  GarminWorkoutStep s;
  s.type = QStringLiteral("WorkoutStep");
  s.stepOrder = order;
  s.intensity = garminIntensity(step.intensityClass);
  s.description = step.name;
  const double v = step.length.value;
  // Distances go out in metres whatever the template's unit, so the others are scaled: 3 miles
  // become 4828.02 and 100 yards 91.44. Time and repetitions pass through unchanged.
  switch (step.length.unit) {
    case LengthUnit::second: s.durationType = QStringLiteral("TIME"); s.durationValue = v; break;
    case LengthUnit::meter: s.durationType = QStringLiteral("DISTANCE"); s.durationValue = v; break;
    case LengthUnit::mile: s.durationType = QStringLiteral("DISTANCE"); s.durationValue = v * 1609.34; break;
    case LengthUnit::kilometer: s.durationType = QStringLiteral("DISTANCE"); s.durationValue = v * 1000; break;
    case LengthUnit::yard: s.durationType = QStringLiteral("DISTANCE"); s.durationValue = v * 0.9144; break;
    case LengthUnit::repetition: s.durationType = QStringLiteral("REPS"); s.durationValue = v; break;
  }
  if (s.durationType == QLatin1String("DISTANCE")) s.durationValueType = QStringLiteral("METER");
  // A cadence target wins over an intensity target: the step is written as OPEN and the intensity
  // target, if there is one, is left out.
  if (step.cadenceTarget) {
    getLogger().debug(QStringLiteral("Cadence target encountered but not fully supported, using OPEN (unit ") +
                      step.cadenceTarget->unit + QLatin1Char(')'));
    s.targetType = QStringLiteral("OPEN");
  } else if (!step.intensityTarget || step.intensityTarget->unit == IntensityUnit::none) {
    s.targetType = QStringLiteral("OPEN");
  } else {
    mapIntensityTarget(*step.intensityTarget, s);
  }
  return s;
}

// Dereferences step.steps without a check, so the step must have its list of children; convertStep
// sends only repeat blocks here.
GarminWorkoutStep repetitionStep(const WorkoutStep& step, std::int64_t order) {
  const RepeatCondition condition =
      step.repeatCondition.value_or(RepeatCondition::stepCount(static_cast<double>(step.steps->size())));
  GarminWorkoutStep s;
  s.type = QStringLiteral("WorkoutRepeatStep");
  s.stepOrder = order;
  s.intensity = garminIntensity(step.intensityClass);
  switch (condition.type) {
    case RepeatConditionType::stepCount: s.repeatType = QStringLiteral("REPEAT_UNTIL_STEPS_CMPLT"); break;
    case RepeatConditionType::time: s.repeatType = QStringLiteral("REPEAT_UNTIL_TIME"); break;
    case RepeatConditionType::distance: s.repeatType = QStringLiteral("REPEAT_UNTIL_DISTANCE"); break;
    case RepeatConditionType::calories: s.repeatType = QStringLiteral("REPEAT_UNTIL_CALORIES"); break;
    case RepeatConditionType::heartRateBelow: s.repeatType = QStringLiteral("REPEAT_UNTIL_HEART_RATE_BELOW"); break;
  }
  s.repeatValue = condition.value;
  s.skipLastRestStep = true;
  std::vector<GarminWorkoutStep> nested;
  std::int64_t next = order + 1;
  for (const auto& child : *step.steps) {
    nested.push_back(convertStep(child, next));
    // Moves on by the size of the converted child, not by one, since a child may itself be a
    // repeat. If this block is 1 and its first child is a repeat of two plain steps, that child
    // takes 2 to 4 and the next child gets 5.
    next = nextStepOrder(nested.back(), next);
  }
  s.steps = std::move(nested);
  s.description = step.name;
  return s;
}

GarminWorkoutStep convertStep(const WorkoutStep& step, std::int64_t order) {
  return step.isRepeatBlock() ? repetitionStep(step, order) : regularStep(step, order);
}

std::vector<GarminWorkoutStep> createGarminWorkoutSteps(const std::vector<WorkoutStep>& steps) {
  if (steps.empty()) {
    getLogger().warning(QStringLiteral("No workout steps defined, creating default open step"));
    return {defaultGarminStep()};
  }
  std::vector<GarminWorkoutStep> out;
  std::int64_t order = 1;
  for (const auto& step : steps) {
    out.push_back(convertStep(step, order));
    order = nextStepOrder(out.back(), order);
  }
  return out;
}

}  // namespace

// Several types share a key, so the template's type can't be recovered from it: run and walk both
// give RUNNING.
QString GarminWorkoutModelMapper::sportKey(WorkoutType type) {
  switch (type) {
    case WorkoutType::swim: return QStringLiteral("LAP_SWIMMING");
    case WorkoutType::bike:
    case WorkoutType::mtb: return QStringLiteral("CYCLING");
    case WorkoutType::run:
    case WorkoutType::walk: return QStringLiteral("RUNNING");
    case WorkoutType::xTrain:
    case WorkoutType::xcSki:
    case WorkoutType::rowing: return QStringLiteral("CARDIO_TRAINING");
    case WorkoutType::strength: return QStringLiteral("STRENGTH_TRAINING");
    case WorkoutType::other: return QStringLiteral("GENERIC");
  }
  return QStringLiteral("GENERIC");
}

GarminWorkout GarminWorkoutModelMapper::convertTemplateToGarminWorkout(const TrainingSessionTemplate& t) {
  getLogger().info(QStringLiteral("Converting template to Garmin workout: ") + t.title);
  GarminWorkoutSegment segment;
  segment.segmentOrder = 1;
  segment.sport = sportKey(t.workoutType);
  // The planned time is in hours and the estimate in whole seconds, with any fraction dropped: 1.5
  // gives 5400. Without a planned time the estimate stays empty.
  if (t.totalTimePlanned) segment.estimatedDurationInSecs = static_cast<std::int64_t>(std::trunc(*t.totalTimePlanned * 3600));
  segment.estimatedDistanceInMeters = t.distancePlanned;
  // Only swims carry a pool length, fixed at 25 metres; for other types both pool fields stay
  // empty.
  if (t.workoutType == WorkoutType::swim) {
    segment.poolLength = 25.0;
    segment.poolLengthUnit = QStringLiteral("METER");
  }
  segment.steps = createGarminWorkoutSteps(t.structure);
  GarminWorkout w;
  w.workoutName = t.title;
  w.description = t.description;
  w.sport = segment.sport;
  w.estimatedDurationInSecs = segment.estimatedDurationInSecs;
  w.estimatedDistanceInMeters = segment.estimatedDistanceInMeters;
  w.poolLength = segment.poolLength;
  w.poolLengthUnit = segment.poolLengthUnit;
  w.workoutProvider = QStringLiteral("Vadavuv");
  w.workoutSourceId = QStringLiteral("Vadavuv");
  w.isSessionTransitionEnabled = false;
  // Must come after the copies above, which still read the segment before it is moved from.
  w.segments = std::vector<GarminWorkoutSegment>{std::move(segment)};
  return w;
}

}  // namespace vadavuv::planning
