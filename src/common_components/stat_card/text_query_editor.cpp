/*
 * Edits a stat card's document through filter, metric, calculation, time aggregation and time
 * range controls. A control's callback calls a save method, which builds a changed copy of the
 * document and passes it to emitChange. That stores the copy, refreshes controls from it and only
 * then tells the owner. Documents coming from the owner enter through setSpec, which does not
 * report back.
 */
#include "common_components/stat_card/text_query_editor.h"

#include "common_components/filter/filter_input.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/query/widget_query_scope.h"
#include "widget_spec/enum_json.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"

#include <limits>
#include "common_components/graph/multidata/graph_frame_actions.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::ui::components {
namespace {

// The choices in the enums' order, named in the language in effect.
QStringList calculationTimeTypeNames() {
  // The position in this list is the index that enumChoiceAt later turns back into a type, so the
  // names must keep the order of enumValues.
  QStringList names;
  for (const auto type : ui::enumValues<ui::CalculationTimeType>()) names << calculationTimeTypeText(type);
  return names;
}

}  // namespace

TextQueryEditor::TextQueryEditor(ui::VadavuvWidgetSpecV2 spec, QString widgetId, OnWidgetChanged onChanged,
                                 QWidget* parent)
    : WidgetEditorFrame(false, parent),
      spec_(std::move(spec)),
      widgetId_(std::move(widgetId)),
      onChanged_(std::move(onChanged)) {
  // Filters and time range are both taken from this one resolved scope of the document.
  const WidgetQueryScope scope = resolveWidgetQueryScope(spec_);
  filters_ = new FilterInput(scope.filters, [this](const std::vector<ui::VadavuvFilter>& f) { saveFilters(f); }, content());
  addSection(l10n::uiText(l10n::HomeText::homeCalFilters), {filters_});

  QueryableMetricsDropdownOptions options;
  options.selectedMetric = catalogueMetric(firstQueryMetric(spec_));
  options.onChanged = [this](const ui::VadavuvQueryableMetric& m) { saveMetric(m); };
  options.label = l10n::uiText(l10n::GraphText::graphMetric);
  options.width = std::numeric_limits<double>::infinity();
  metric_ = new QueryableMetricsDropdown(options, content());
  calculation_ = new ui::VadavuvDropdownButton(calculationTypeTexts(),
                                               ui::enumChoiceIndex(presentation().calculationType),
                                               l10n::uiText(l10n::GraphText::queryCalculate), l10n::uiText(l10n::GraphText::graphCalculationType), {},
                                               content());
  calculation_->setOnChanged([this](int i) {
    // An index that matches no enum value yields no type, and nothing is saved.
    if (const auto type = ui::enumChoiceAt<ui::CalculationType>(i)) saveCalculationType(*type);
  });
  timeType_ = new ui::VadavuvDropdownButton(calculationTimeTypeNames(),
                                            ui::enumChoiceIndex(presentation().timeType),
                                            l10n::uiText(l10n::GraphText::querySelectTimeCalculation),
                                            l10n::uiText(l10n::GraphText::queryTimeAggregationType), {}, content());
  timeType_->setOnChanged([this](int i) {
    if (const auto type = ui::enumChoiceAt<ui::CalculationTimeType>(i)) saveTimeType(*type);
  });
  addSection(l10n::uiText(l10n::GraphText::queryQuery), {metric_, calculation_, timeType_});

  timeRange_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(scope.timeRange, false, content());
  timeRange_->setOnChanged([this](const ui::VadavuvTimeRange& r) { saveTimeRange(r); });
  addSection(l10n::uiText(l10n::GraphText::queryTimeRange), {timeRange_});
}

// A document whose presentation is of another kind, or not set, is edited as if it held a default
// stat card presentation, so callers need no null check.
ui::StatCardPresentation TextQueryEditor::presentation() const {
  if (const auto* p = spec_.presentation.as<ui::StatCardPresentation>()) return *p;
  return ui::StatCardPresentation{};
}

void TextQueryEditor::setSpec(const ui::VadavuvWidgetSpecV2& spec) {
  // An owner that hands back the copy it has just received from emitChange stops here, as spec_
  // already equals it; the controls are not touched again.
  if (spec == spec_) return;
  spec_ = spec;
  refreshControls();
}

void TextQueryEditor::refreshControls() {
  const WidgetQueryScope scope = resolveWidgetQueryScope(spec_);
  metric_->setSelectedMetric(catalogueMetric(firstQueryMetric(spec_)));
  calculation_->setCurrentIndex(ui::enumChoiceIndex(presentation().calculationType));
  timeType_->setCurrentIndex(ui::enumChoiceIndex(presentation().timeType));
  timeRange_->setTimeRange(scope.timeRange);
}

// spec_ is updated before the callback runs, so an owner that reads spec() or calls setSpec from
// inside it meets the new document. The callback may be empty.
void TextQueryEditor::emitChange(const ui::VadavuvWidgetSpecV2& spec) {
  spec_ = spec;
  refreshControls();
  if (onChanged_) onChanged_(spec);
}

void TextQueryEditor::saveFilters(const std::vector<ui::VadavuvFilter>& filters) {
  // Only the filters are named in the change; the time range goes through saveTimeRange in the
  // same way.
  emitChange(applyWidgetQueryScope(spec_, {.filters = filters}));
}

void TextQueryEditor::saveMetric(const ui::VadavuvQueryableMetric& metric) {
  // The current calculation is passed along so that the query written for the new metric carries
  // the type chosen in the dropdown.
  emitChange(withSingleQueryMetric(spec_, QStringLiteral("sq_metric"), metric.variable, presentation().calculationType));
}

// The calculation is stored twice, in the query and in the presentation. Both are changed on one
// copy and emitted once, so the owner does not receive a document in which only one has moved.
void TextQueryEditor::saveCalculationType(ui::CalculationType type) {
  auto next = withSingleQueryMetric(spec_, QStringLiteral("sq_metric"), firstQueryMetric(spec_), type);
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(presentation().copyWith(type));
  emitChange(next.copyWith(changes));
}

// Time aggregation is written to the presentation alone. The empty first argument stands for the
// calculation type, which this change does not set, and the query is left as it is.
void TextQueryEditor::saveTimeType(ui::CalculationTimeType type) {
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(presentation().copyWith(std::nullopt, type));
  emitChange(spec_.copyWith(changes));
}

void TextQueryEditor::saveTimeRange(const ui::VadavuvTimeRange& range) {
  emitChange(applyWidgetQueryScope(spec_, {.timeRange = range}));
}

}  // namespace vadavuv::ui::components

#include "moc_text_query_editor.cpp"
