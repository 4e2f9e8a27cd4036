#pragma once

#include "features/planning/model/training_session_template.h"
#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_data.h"

namespace vadavuv::planning {

// The template view's records of a template and its steps, wherever the view stands (the
// planning sidebar, the dashboard's template widget).
// "140-150 heartRate", "250 power"; none without a target.
std::optional<QString> formatIntensityTarget(const std::optional<IntensityTarget>& target);
ui::WorkoutStepData toWorkoutStepData(const WorkoutStep& step);
ui::TrainingSessionTemplateData toTrainingSessionTemplateData(const TrainingSessionTemplate& t,
                                                              std::vector<ui::TemplateTagData> tags);

}  // namespace vadavuv::planning
