#include "features/planning/screens/template_data_conversion.h"

#include <cmath>

namespace vadavuv::planning {

ui::WorkoutStepData toWorkoutStepData(const WorkoutStep& step) {
  ui::WorkoutStepData d;
  d.name = step.name;
  d.intensityClass = enumName(step.intensityClass);
  d.lengthValue = step.length.value;
  d.lengthUnit = enumName(step.length.unit);
  if (step.intensityTarget) d.intensityTarget = step.intensityTarget->toString();
  if (step.steps) {
    std::vector<ui::WorkoutStepData> sub;
    sub.reserve(step.steps->size());
    for (const auto& s : *step.steps) sub.push_back(toWorkoutStepData(s));
    d.subSteps = std::move(sub);
  }
  if (step.repeatCondition) d.repeatCount = static_cast<int>(std::trunc(step.repeatCondition->value));
  return d;
}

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
