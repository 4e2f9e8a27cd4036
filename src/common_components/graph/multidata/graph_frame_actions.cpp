/*
 * Turns graph settings and variable lists into what a graph frame shows or hands back: choices,
 * labels, edited copies and header texts. The functions share no state and need no call order.
 * Those that edit take their input by const reference and return a new value, so a caller must
 * store the result for a change to take effect. Labels are looked up on each call.
 */
#include "common_components/graph/multidata/graph_frame_actions.h"

#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"
#include "widget_spec/enum_json.h"

#include <algorithm>
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/metrics_texts.h"

namespace vadavuv::ui::components {

std::vector<QString> distinctGraphMetrics(const std::vector<VadavuvVariable>& variables) {
  std::vector<QString> out;
  for (const auto& variable : variables) {
    for (const auto& query : variable.queryVariables()) {
      // Searching the output itself, not a set, keeps first-seen order: metrics a, b, a and an
      // empty name give a, b.
      if (query.metric.isEmpty() || std::find(out.begin(), out.end(), query.metric) != out.end()) continue;
      out.push_back(query.metric);
    }
  }
  return out;
}

std::vector<XAxisType> graphFrameXAxisChoices(CoordinatesType coordinates) {
  // The early return leaves polar graphs one choice; other coordinate types get the full list, in
  // the order written here.
  if (coordinates == CoordinatesType::polar) return {XAxisType::category};
  return {XAxisType::intraDay, XAxisType::minute, XAxisType::hour, XAxisType::date,
          XAxisType::month,    XAxisType::week,   XAxisType::category};
}

QString xAxisTypeText(XAxisType type) {
  switch (type) {
    case XAxisType::intraDay: return l10n::uiText(l10n::GraphText::graphAxisIntraDay);
    case XAxisType::minute: return l10n::uiText(l10n::GraphText::graphAxisMinute);
    case XAxisType::hour: return l10n::uiText(l10n::GraphText::graphAxisHour);
    case XAxisType::date: return l10n::uiText(l10n::GraphText::graphAxisDate);
    case XAxisType::month: return l10n::uiText(l10n::GraphText::graphAxisMonth);
    case XAxisType::week: return l10n::uiText(l10n::GraphText::graphAxisWeek);
    case XAxisType::category: return l10n::uiText(l10n::GraphText::graphAxisCategory);
  }
  // Reached only when no case matched. With no default label, a compiler can warn when a new enum
  // value lacks a text; until it has one, the enum's own name is shown.
  return enumTexts(type).name(type);
}

QString calculationTypeText(CalculationType type) {
  switch (type) {
    case CalculationType::average: return l10n::uiText(l10n::MetricsText::calcAverage);
    case CalculationType::min: return l10n::uiText(l10n::MetricsText::calcMin);
    case CalculationType::max: return l10n::uiText(l10n::MetricsText::calcMax);
    case CalculationType::sum: return l10n::uiText(l10n::MetricsText::calcSum);
    case CalculationType::cumulative: return l10n::uiText(l10n::MetricsText::calcCumulative);
  }
  return enumTexts(type).name(type);
}

QStringList calculationTypeTexts() {
  QStringList names;
  // Follows enumValues order, so an index into this list is also the index of its type there.
  for (const auto type : enumValues<CalculationType>()) names << calculationTypeText(type);
  return names;
}

QString calculationTimeTypeText(CalculationTimeType type) {
  switch (type) {
    case CalculationTimeType::daily: return l10n::uiText(l10n::MetricsText::calcDaily);
    case CalculationTimeType::weekly: return l10n::uiText(l10n::MetricsText::calcWeekly);
    case CalculationTimeType::monthly: return l10n::uiText(l10n::MetricsText::calcMonthly);
  }
  return enumTexts(type).name(type);
}

bool isCalendarXAxis(XAxisType type) {
  return type == XAxisType::date || type == XAxisType::week || type == XAxisType::month;
}

GraphConfiguration copiedGraph(const GraphConfiguration& source, const QString& newId) {
  GraphConfiguration copy = source;
  copy.id = newId;
  // Only the copy gets a position: a source at 2 gives 3, and graphs already at 3 or later are not
  // shifted here.
  copy.position = source.position + 1;
  return copy;
}

GraphConfiguration withCorrelationState(const GraphConfiguration& configuration, const GraphCorrelationState& state) {
  // Designated initializers must stay in the order in which the fields are declared.
  return configuration.copyWith({.showCorrelations = state.showCorrelations,
                                 .correlationMode = state.correlationMode,
                                 .selectedCorrelationMetrics = state.selectedCorrelationMetrics});
}

VadavuvTimeRange graphSpecificTimeRangeStart(const std::optional<VadavuvTimeRange>& pageRange, const QDateTime& now) {
  if (pageRange) return *pageRange;
  // 30 days × 86,400 seconds = 2,592,000. These are elapsed seconds, so across a daylight saving
  // change the local start time can differ from that of `now` by an hour.
  return VadavuvTimeRange{now.addSecs(-2592000), now, VadavuvTimeRangeQuickSelection::custom};
}

std::vector<VadavuvFilter> withoutFirstFilter(const std::vector<VadavuvFilter>& filters, const VadavuvFilter& removed) {
  std::vector<VadavuvFilter> out = filters;
  const auto it = std::find(out.begin(), out.end(), removed);
  // Erasing end() is undefined, so a filter that isn't found leaves the list unchanged. With
  // duplicates A, B, A, removing A leaves B, A.
  if (it != out.end()) out.erase(it);
  return out;
}

std::vector<VadavuvVariable> withNewMetric(const std::vector<VadavuvVariable>& variables, const QString& key,
                                           QRgb color) {
  std::vector<VadavuvVariable> out = variables;
  // Positions count from zero, so the old size is the new last place: three variables give the new
  // one position 3.
  out.push_back(newGraphSeries(key, color, static_cast<qint64>(variables.size())));
  return out;
}

std::vector<VadavuvVariable> withCopiedMetric(const std::vector<VadavuvVariable>& variables,
                                              const VadavuvVariable& original, const QString& key, QRgb color) {
  // Starts from the whole variable, so every setting but key, colour and position carries over.
  // `original` need not be in the list.
  VadavuvVariable copy = original;
  copy.key = key;
  copy.color = color;
  copy.position = static_cast<qint64>(variables.size());
  std::vector<VadavuvVariable> out = variables;
  out.push_back(std::move(copy));
  return out;
}

QString graphSpecificFiltersRowText(std::size_t filterCount) {
  // Zero gets a text of its own, without a number.
  if (filterCount == 0) return l10n::uiText(l10n::GraphText::graphAddGraphFilters);
  return l10n::uiText(l10n::GraphText::graphGraphFiltersCount).arg(filterCount);
}

QString metricsHeaderText(std::size_t variableCount) { return l10n::uiText(l10n::GraphText::graphMetricsCount).arg(variableCount); }

}  // namespace vadavuv::ui::components
