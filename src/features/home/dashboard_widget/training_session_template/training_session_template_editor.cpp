/*
 * Lets the user pick the stored template a widget shows, and keeps the pick as one filter in the
 * widget's spec. indexOf turns a spec into a dropdown row, and chooseTemplate turns a picked id
 * back into a spec for onChanged_. Rows and choices_ share their indexes, so the two must keep the
 * same order. With no choices there is only a text, and dropdown_ stays null.
 */
#include "features/home/dashboard_widget/training_session_template/training_session_template_editor.h"

#include "common_components/query/widget_query_scope.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

#include <QLabel>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

namespace {
constexpr const char* kTemplateKey = "templateId";

// Reads the pick back from the filters. A filter with the right key but another comparison, no
// values or a first value that is not a string is passed over, and the search goes on.
std::optional<QString> chosenId(const ui::VadavuvWidgetSpecV2& spec) {
  for (const auto& f : spec.filters)
    if (f.metric.compare(QLatin1String(kTemplateKey), Qt::CaseInsensitive) == 0 &&
        f.comparison == ui::QueryableItemFilterComparison::equal && !f.values.empty() && f.values.front().is_string())
      return QString::fromStdString(f.values.front().get<std::string>());
  return std::nullopt;
}
}  // namespace

TrainingSessionTemplateEditor::TrainingSessionTemplateEditor(ui::VadavuvWidgetSpecV2 spec, TemplateChoices choices,
                                                             ui::components::OnWidgetChanged onChanged, QWidget* parent)
    : WidgetEditorFrame(true, parent), spec_(std::move(spec)), choices_(std::move(choices)), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("trainingSessionTemplateEditor"));
  if (choices_.empty()) {
    addSection(l10n::uiText(l10n::HomeText::homeTemplate), {new QLabel(l10n::uiText(l10n::HomeText::homeNoTemplatesFound), content())});
    return;
  }
  QStringList titles;
  for (const auto& c : choices_) titles << c.second;
  dropdown_ = new ui::VadavuvDropdownButton(titles, indexOf(spec_), l10n::uiText(l10n::HomeText::homeSelectTemplate),
                                            l10n::uiText(l10n::HomeText::homeTemplate), {}, content());
  dropdown_->setObjectName(QStringLiteral("templateChoice"));
  dropdown_->setOnChanged([this](int i) {
    if (i >= 0 && i < static_cast<int>(choices_.size())) chooseTemplate(choices_[i].first);
  });
  addSection(l10n::uiText(l10n::HomeText::homeTemplate), {dropdown_});
}

int TrainingSessionTemplateEditor::indexOf(const ui::VadavuvWidgetSpecV2& spec) const {
  // The template shown: the chosen one, else the widget's id, its title, then the first.
  const auto id = chosenId(spec);
  // Each rule gets its own pass, so a stronger match late in the list beats a weaker one near its
  // start. With choices (a, Run) and (b, Swim), a filter for b gives row 1 even if the spec's
  // title is "run". A filter naming an unlisted id falls through to the next rules.
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (id && choices_[i].first == *id) return static_cast<int>(i);
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i].first == spec.id) return static_cast<int>(i);
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i].second.compare(spec.title, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  // Row 0 is for display only: no filter is written until chooseTemplate runs.
  return choices_.empty() ? -1 : 0;
}

void TrainingSessionTemplateEditor::setSpec(const ui::VadavuvWidgetSpecV2& spec) {
  spec_ = spec;
  if (dropdown_) dropdown_->setCurrentIndex(indexOf(spec_));
}

void TrainingSessionTemplateEditor::chooseTemplate(const QString& id) {
  // Earlier template filters are left out, whatever the case of their key, so that exactly one
  // remains after the push below; filters on other metrics keep their order.
  std::vector<ui::VadavuvFilter> filters;
  for (const auto& f : spec_.filters)
    if (f.metric.compare(QLatin1String(kTemplateKey), Qt::CaseInsensitive) != 0) filters.push_back(f);
  ui::VadavuvFilter choice;
  choice.id = QStringLiteral("template-choice");
  choice.metric = QLatin1String(kTemplateKey);
  choice.comparison = ui::QueryableItemFilterComparison::equal;
  choice.values = {Json(id.toStdString())};
  filters.push_back(choice);
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.filters = filters;
  spec_ = spec_.copyWith(changes);
  if (onChanged_) onChanged_(spec_);
}

}  // namespace vadavuv::home

#include "moc_training_session_template_editor.cpp"
