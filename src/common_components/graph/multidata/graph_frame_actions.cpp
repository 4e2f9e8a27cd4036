#include "common_components/graph/multidata/graph_frame_actions.h"

#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <algorithm>

namespace vadavuv::ui::components {

std::vector<QString> distinctGraphMetrics(const std::vector<VadavuvVariable>& variables) {
  std::vector<QString> out;
  for (const auto& variable : variables) {
    for (const auto& query : variable.queryVariables()) {
      if (query.metric.isEmpty() || std::find(out.begin(), out.end(), query.metric) != out.end()) continue;
      out.push_back(query.metric);
    }
  }
  return out;
}

std::vector<XAxisType> graphFrameXAxisChoices(CoordinatesType coordinates) {
  if (coordinates == CoordinatesType::polar) return {XAxisType::category};
  return {XAxisType::intraDay, XAxisType::minute, XAxisType::hour, XAxisType::date,
          XAxisType::month,    XAxisType::week,   XAxisType::category};
}

bool isCalendarXAxis(XAxisType type) {
  return type == XAxisType::date || type == XAxisType::week || type == XAxisType::month;
}

GraphConfiguration copiedGraph(const GraphConfiguration& source, const QString& newId) {
  GraphConfiguration copy = source;
  copy.id = newId;
  copy.position = source.position + 1;
  return copy;
}

GraphConfiguration withCorrelationState(const GraphConfiguration& configuration, const GraphCorrelationState& state) {
  return configuration.copyWith({.showCorrelations = state.showCorrelations,
                                 .correlationMode = state.correlationMode,
                                 .selectedCorrelationMetrics = state.selectedCorrelationMetrics});
}

VadavuvTimeRange graphSpecificTimeRangeStart(const std::optional<VadavuvTimeRange>& pageRange, const QDateTime& now) {
  if (pageRange) return *pageRange;
  return VadavuvTimeRange{now.addSecs(-2592000), now, VadavuvTimeRangeQuickSelection::custom};
}

std::vector<VadavuvFilter> withoutFirstFilter(const std::vector<VadavuvFilter>& filters, const VadavuvFilter& removed) {
  std::vector<VadavuvFilter> out = filters;
  const auto it = std::find(out.begin(), out.end(), removed);
  if (it != out.end()) out.erase(it);
  return out;
}

std::vector<VadavuvVariable> withNewMetric(const std::vector<VadavuvVariable>& variables, const QString& key,
                                           QRgb color) {
  std::vector<VadavuvVariable> out = variables;
  out.push_back(newGraphSeries(key, color, static_cast<qint64>(variables.size())));
  return out;
}

std::vector<VadavuvVariable> withCopiedMetric(const std::vector<VadavuvVariable>& variables,
                                              const VadavuvVariable& original, const QString& key, QRgb color) {
  VadavuvVariable copy = original;
  copy.key = key;
  copy.color = color;
  copy.position = static_cast<qint64>(variables.size());
  std::vector<VadavuvVariable> out = variables;
  out.push_back(std::move(copy));
  return out;
}

QString graphSpecificFiltersRowText(std::size_t filterCount) {
  if (filterCount == 0) return QStringLiteral("Add graph-specific filters");
  return QStringLiteral("Graph-specific filters (%1)").arg(filterCount);
}

QString metricsHeaderText(std::size_t variableCount) { return QStringLiteral("Metrics (%1)").arg(variableCount); }

}  // namespace vadavuv::ui::components
