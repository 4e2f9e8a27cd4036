#pragma once

#include "features/planning/model/training_session_template.h"
#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_data.h"

namespace vadavuv::planning {

// The template view's records of a template and its steps.
ui::WorkoutStepData toWorkoutStepData(const WorkoutStep& step);
ui::TrainingSessionTemplateData toTrainingSessionTemplateData(const TrainingSessionTemplate& t,
                                                              std::vector<ui::TemplateTagData> tags);

}  // namespace vadavuv::planning
