/*
 * Picks the template a dashboard widget shows and publishes it, with its tags, through
 * observables. onInit queues updateWidget, which renews configuration before the base class
 * handles the spec. fetchData reads the stored templates, chooses one, converts it and sets the
 * flags and data that a view listens to. The choice is made from the spec itself, not from
 * configuration, and it ends at the first stored template when nothing matches.
 */
#include "features/home/dashboard_widget/training_session_template/training_session_template_with_query_controller.h"

#include "features/planning/model/training_session_template.h"
#include "features/planning/model/workout_step.h"
#include "features/planning/screens/template_data_conversion.h"
#include "vadavuv_logger/log_manager.h"

#include <QTimer>

#include <cmath>

namespace vadavuv::home {

// An entity selection counts only if it has ids, and its first id wins; a missing or empty list
// gives the widget's own id.
TrainingSessionTemplateConfiguration TrainingSessionTemplateConfiguration::fromSpec(const ui::VadavuvWidgetSpecV2& spec) {
  if (const auto* entities = spec.data.entitySelection(); entities && entities->entityIds && !entities->entityIds->empty())
    return {entities->entityIds->front()};
  return {spec.id};
}

Json TrainingSessionTemplateConfiguration::toMap() const { return Json{{"templateId", templateId.toStdString()}}; }

QString TrainingSessionTemplateConfiguration::toString() const {
  return QStringLiteral("TrainingSessionTemplateConfiguration(templateId: ") + templateId + u')';
}

namespace {
// Gives a filter value as text so it can be compared with template ids: the string "a7" stays a7
// without quotes, the integer 42 becomes "42", and other kinds such as true use their JSON form.
QString jsonText(const Json& v) {
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<qint64>());
  if (v.is_number()) return QString::number(v.get<double>());
  return QString::fromStdString(v.dump());
}

}  // namespace

std::optional<QString> resolveTemplateId(const ui::VadavuvWidgetSpecV2& spec,
                                         const std::vector<planning::TrainingSessionTemplate>& templates) {
  static const QStringList keys = {"template.id", "templateid", "trainingtemplateid", "trainingsessiontemplateid",
                                   "template_id"};
  // The first filter with a known key settles the search. If it is not an equal filter or has no
  // values, later template filters are not read and the widget's id and title decide.
  for (const auto& f : spec.filters) {
    if (!keys.contains(f.metric.toLower())) continue;
    // This value is returned without a look at `templates`, so the caller must be ready for an id
    // that no template has.
    if (f.comparison == ui::QueryableItemFilterComparison::equal && !f.values.empty()) return jsonText(f.values.front());
    break;
  }
  for (const auto& t : templates)
    if (t.id == spec.id) return spec.id;
  for (const auto& t : templates)
    if (t.title.compare(spec.title, Qt::CaseInsensitive) == 0) return t.id;
  return std::nullopt;
}

TrainingSessionTemplateWithQueryController::TrainingSessionTemplateWithQueryController(ui::VadavuvWidgetSpecV2 s,
                                                                                       TemplatesSource templates,
                                                                                       TagsSource tags, QObject* parent)
    : AbstractVadavuvWidgetController(std::move(s), parent),
      configuration(TrainingSessionTemplateConfiguration::fromSpec(spec())),
      templates_(std::move(templates)),
      tags_(std::move(tags)) {}

void TrainingSessionTemplateWithQueryController::onInit() {
  // The timer has this object as its context, so the call is dropped if the controller is
  // destroyed first.
  QTimer::singleShot(0, this, [this] { updateWidget(spec()); });
}

void TrainingSessionTemplateWithQueryController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  configuration.set(TrainingSessionTemplateConfiguration::fromSpec(newSpec));
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

std::vector<ui::TemplateTagData> TrainingSessionTemplateWithQueryController::loadTemplateTags(const QString& templateId) {
  // Tags are optional: a missing source or a std::exception gives an empty list, and the failure
  // does not reach fetchData, where it would replace the whole template with an error.
  if (!tags_) return {};
  try {
    return tags_(templateId);
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Failed to load template tags: ") + QString::fromUtf8(e.what()));
    return {};
  }
}

void TrainingSessionTemplateWithQueryController::fetchData() {
  // The loading flag goes up first and comes down last, so a listener that waits for its end finds
  // data, error flag and message already in place. The old error is cleared so that a good reload
  // does not keep it.
  isLoading.set(true);
  hasError.set(false);
  errorMessage.set(QString());
  try {
    const auto templates = templates_ ? templates_() : std::vector<planning::TrainingSessionTemplate>{};
    if (templates.empty()) {
      templateData.set(std::nullopt);
      hasError.set(true);
      errorMessage.set(QString::fromLatin1(kNoTemplatesText));
    } else {
      const ui::VadavuvWidgetSpecV2& s = spec();
      const std::optional<QString> resolved = resolveTemplateId(s, templates);
      const planning::TrainingSessionTemplate* chosen = nullptr;
      // Keeps the first match and does nothing once a template is chosen, so the calls below form
      // a list of falling priority. If the filter names id 9 and no template has it, the widget's
      // id is tried, then its title, then the front of the list.
      auto pick = [&](auto&& match) {
        if (chosen) return;
        for (const auto& t : templates)
          if (match(t)) {
            // The pointer refers into the local `templates`, so the conversion has to happen
            // before that vector goes out of scope.
            chosen = &t;
            return;
          }
      };
      if (resolved) pick([&](const auto& t) { return t.id == *resolved; });
      pick([&](const auto& t) { return t.id == s.id; });
      pick([&](const auto& t) { return t.title.compare(s.title, Qt::CaseInsensitive) == 0; });
      if (!chosen) chosen = &templates.front();
      templateData.set(planning::toTrainingSessionTemplateData(*chosen, loadTemplateTags(chosen->id)));
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to load template widget data: ") + QString::fromUtf8(e.what()),
                      QString::fromUtf8(e.what()));
    // templateData is not cleared here; after a failed reload it may still hold the earlier
    // template, and the error flag tells the two cases apart.
    hasError.set(true);
    errorMessage.set(QString::fromLatin1(kTemplateFailedText));
  }
  isLoading.set(false);
}

}  // namespace vadavuv::home

#include "moc_training_session_template_with_query_controller.cpp"
