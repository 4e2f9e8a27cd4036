/*
 * Turns planning templates into the plain records that the template view shows.
 * toTrainingSessionTemplateData copies the template's fields and passes each step to
 * toWorkoutStepData, which calls itself for nested steps and formatIntensityTarget for the target
 * text. Nothing is kept between calls.
 */
#include "features/planning/screens/template_data_conversion.h"

#include <cmath>

namespace vadavuv::planning {

std::optional<QString> formatIntensityTarget(const std::optional<IntensityTarget>& target) {
  if (!target) return std::nullopt;
  const QString unit = enumName(target->unit);
  // A range needs both bounds; with one missing, the single value is shown instead. Numbers are
  // rounded to whole ones, halves away from zero, so bounds of 139.6 and 150.5 read "140-151".
  if (target->minValue && target->maxValue)
    return QString::number(std::lround(*target->minValue)) + u'-' + QString::number(std::lround(*target->maxValue)) + u' ' +
           unit;
  return QString::number(std::lround(target->value)) + u' ' + unit;
}

ui::WorkoutStepData toWorkoutStepData(const WorkoutStep& step) {
  ui::WorkoutStepData d;
  d.name = step.name;
  d.intensityClass = enumName(step.intensityClass);
  d.lengthValue = step.length.value;
  d.lengthUnit = enumName(step.length.unit);
  d.intensityTarget = formatIntensityTarget(step.intensityTarget);
  // Recursion keeps the order and depth of the nesting. A step without a list leaves subSteps
  // untouched, while an empty list is still assigned as an empty one.
  if (step.steps) {
    std::vector<ui::WorkoutStepData> sub;
    sub.reserve(step.steps->size());
    for (const auto& s : *step.steps) sub.push_back(toWorkoutStepData(s));
    d.subSteps = std::move(sub);
  }
  // Only a repeat by count has a count to show; a repeat until a time or distance has none.
  if (step.type == StepType::repetition && step.repeatCondition &&
      step.repeatCondition->type == RepeatConditionType::stepCount)
    d.repeatCount = static_cast<int>(std::lround(step.repeatCondition->value));
  return d;
}

// The tags come ready-made from the caller and are moved in; nothing is looked up here.
ui::TrainingSessionTemplateData toTrainingSessionTemplateData(const TrainingSessionTemplate& t,
                                                              std::vector<ui::TemplateTagData> tags) {
  ui::TrainingSessionTemplateData d;
  d.id = t.id;
  d.title = t.title;
  d.description = t.description;
  d.workoutType = enumName(t.workoutType);
  d.totalTimePlanned = t.totalTimePlanned;
  d.distancePlanned = t.distancePlanned;
  d.tssPlanned = t.tssPlanned;
  d.ifPlanned = t.ifPlanned;
  d.caloriesPlanned = t.caloriesPlanned;
  d.elevationGainPlanned = t.elevationGainPlanned;
  for (const auto& s : t.structure) d.structure.push_back(toWorkoutStepData(s));
  d.structureDisplayUnit = t.structureDisplayUnit;
  d.tags = std::move(tags);
  d.createdDate = t.createdDate;
  d.modifiedDate = t.modifiedDate;
  return d;
}

}  // namespace vadavuv::planning
