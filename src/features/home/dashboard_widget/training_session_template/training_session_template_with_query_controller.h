#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_data.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::planning {
struct TrainingSessionTemplate;
struct WorkoutStep;
struct IntensityTarget;
}

namespace vadavuv::home {

inline constexpr const char* kNoTemplatesText = "No training session templates found.";
inline constexpr const char* kTemplateFailedText = "Failed to load template.";
inline constexpr const char* kNoTemplateDataText = "No template data available.";

// Which template the widget names: the first chosen entity, else the widget's id.
struct TrainingSessionTemplateConfiguration {
  QString templateId;
  static TrainingSessionTemplateConfiguration fromSpec(const ui::VadavuvWidgetSpecV2& spec);
  Json toMap() const;
  QString toString() const;
  bool operator==(const TrainingSessionTemplateConfiguration&) const = default;
};

// The template a widget shows: a "template id" filter with equal, then the widget's id, then its
// title without case; none when nothing matches.
std::optional<QString> resolveTemplateId(const ui::VadavuvWidgetSpecV2& spec,
                                         const std::vector<planning::TrainingSessionTemplate>& templates);

// One template widget's controller: picks its template from the stored ones and publishes it
// with its tags.
class TrainingSessionTemplateWithQueryController : public ui::components::AbstractVadavuvWidgetController {
  Q_OBJECT

 public:
  using TemplatesSource = std::function<std::vector<planning::TrainingSessionTemplate>()>;
  // A template's tags; may throw (the template is then shown without tags).
  using TagsSource = std::function<std::vector<ui::TemplateTagData>(const QString& templateId)>;

  TrainingSessionTemplateWithQueryController(ui::VadavuvWidgetSpecV2 spec, TemplatesSource templates, TagsSource tags,
                                             QObject* parent = nullptr);

  // Loads after the next turn of the event loop (the first frame).
  void onInit() override;
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  void fetchData() override;

  ui::components::Observable<TrainingSessionTemplateConfiguration> configuration;
  ui::components::Observable<std::optional<ui::TrainingSessionTemplateData>> templateData;
  ui::components::Observable<bool> isLoading{false};
  ui::components::Observable<bool> hasError{false};
  ui::components::Observable<QString> errorMessage;

 private:
  std::vector<ui::TemplateTagData> loadTemplateTags(const QString& templateId);

  TemplatesSource templates_;
  TagsSource tags_;
};

}  // namespace vadavuv::home
