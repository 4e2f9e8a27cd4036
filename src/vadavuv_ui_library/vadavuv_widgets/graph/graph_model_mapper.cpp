/*
 * Splits drawable variables into stored query metrics and chart series, and joins the two again by
 * key. On the way out, the query side walks down to the distinct variables to fetch, while the
 * series side keeps the top-level structure. On the way back, graphConfigurationFromSpec indexes
 * the query's metrics by key and looks up each series and each child in that index. The functions
 * hold no state between calls.
 */
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_model_mapper.h"

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <set>

namespace vadavuv::ui {

namespace {

// The set of seen keys spans the whole list, not one variable: for a composite with children x and
// y followed by a plain variable x, the visits are x, y, and the second x is skipped. Visiting
// keeps the order of first appearance.
template <class Visit>
void forEachDistinctQueryVariable(const std::vector<VadavuvVariable>& variables, Visit&& visit) {
  std::set<QString> seen;
  for (const auto& variable : variables) {
    for (const auto& q : variable.queryVariables()) {
      if (!seen.insert(q.key).second) continue;
      visit(q);
    }
  }
}

// The pointer refers into the given map, so it must not outlive it. Null means no metric has that
// key, and the callers then fill in defaults.
const QueryMetric* metricOf(const QueryMetricsByKey& metrics, const QString& key) {
  const auto it = metrics.find(key);
  return it == metrics.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<VadavuvVariable> queryVariablesFromVadavuvVariables(const std::vector<VadavuvVariable>& variables) {
  std::vector<VadavuvVariable> out;
  forEachDistinctQueryVariable(variables, [&](const VadavuvVariable& v) { out.push_back(v); });
  return out;
}

std::vector<QueryMetric> queryMetricsFromVadavuvVariables(const std::vector<VadavuvVariable>& variables) {
  std::vector<QueryMetric> out;
  forEachDistinctQueryVariable(variables, [&](const VadavuvVariable& v) {
    // Values are passed by position, so their order must follow QueryMetric's. An unnamed variable
    // with metric "steps" is stored with the name "steps", and the join later returns that name.
    out.push_back(QueryMetric{v.key, v.metric, v.name.isEmpty() ? v.metric : v.name, v.calculationType, v.filters,
                              v.timeRange});
  });
  return out;
}

// Drops no duplicates, unlike the query side, so series stay one to one with the variables.
// Metric, name, calculation, filters and time range are not copied, because the join takes them
// from the query metric.
std::vector<ChartSeries> chartSeriesFromVadavuvVariables(const std::vector<VadavuvVariable>& variables) {
  std::vector<ChartSeries> out;
  out.reserve(variables.size());
  for (const auto& v : variables) {
    ChartSeries s;
    s.key = v.key;
    s.graphType = v.type;
    s.color = v.color;
    s.yAxisSide = v.yAxisSide;
    s.xAxisSide = v.xAxisSide;
    s.position = v.position;
    s.showAverage = v.showAverage;
    s.showLinearTrend = v.showLinearTrend;
    s.showMovingAverage = v.showMovingAverage;
    s.showLabel = v.showLabel;
    s.showMin = v.showMin;
    s.showMax = v.showMax;
    s.overrideThemeColor = v.overrideThemeColor;
    s.limits = v.limits;
    // A child keeps only these four values; its remaining drawing options are set to constants by
    // vadavuvChildVariableFromPresentation on the way back.
    for (const auto& child : v.children) {
      s.children.push_back(ChartSeriesChild{child.key, child.color, child.position, child.overrideThemeColor});
    }
    out.push_back(std::move(s));
  }
  return out;
}

// Drawing options come from the series and data fields from the query metric. A series without a
// metric still yields a variable, so the result has as many variables as there are series.
VadavuvVariable vadavuvVariableFromChartSeries(const QueryMetricsByKey& metrics, const ChartSeries& series) {
  const QueryMetric* q = metricOf(metrics, series.key);
  VadavuvVariable v;
  v.key = series.key;
  v.metric = q ? q->metric : QString();
  v.name = q ? q->name : QString();
  v.color = series.color;
  v.type = series.graphType;
  v.calculationType = q ? q->calculationType : CalculationType::sum;
  v.stackedColumn = QString();
  v.position = series.position;
  v.limits = series.limits;
  v.showAverage = series.showAverage;
  v.showLinearTrend = series.showLinearTrend;
  v.showMovingAverage = series.showMovingAverage;
  v.showLabel = series.showLabel;
  v.showMin = series.showMin;
  v.showMax = series.showMax;
  v.yAxisSide = series.yAxisSide;
  v.xAxisSide = series.xAxisSide;
  // Children are looked up by their own keys in the same index. A composite's own key may have no
  // metric while its children's do, since the query side stores the children in its place.
  for (const auto& child : series.children) v.children.push_back(vadavuvChildVariableFromPresentation(child, metrics));
  if (q) {
    v.filters = q->filters;
    v.timeRange = q->timeRange;
  }
  v.overrideThemeColor = series.overrideThemeColor;
  return v;
}

VadavuvVariable vadavuvChildVariableFromPresentation(const ChartSeriesChild& child, const QueryMetricsByKey& metrics) {
  const QueryMetric* q = metricOf(metrics, child.key);
  VadavuvVariable v;
  v.key = child.key;
  v.metric = q ? q->metric : QString();
  v.name = q ? q->name : QString();
  v.calculationType = q ? q->calculationType : CalculationType::sum;
  if (q) {
    v.filters = q->filters;
    v.timeRange = q->timeRange;
  }
  v.color = child.color;
  v.position = child.position;
  v.overrideThemeColor = child.overrideThemeColor;
  v.type = GraphType::line;
  v.showAverage = true;
  v.showMin = true;
  v.showMax = true;
  v.yAxisSide = YAxisSide::left;
  v.xAxisSide = XAxisSide::bottom;
  return v;
}

// Data without an analytics query gives an empty map. The last duplicate wins here and the first
// wins in forEachDistinctQueryVariable, but the metrics written by that walk have distinct keys,
// so the two agree on them.
QueryMetricsByKey queryMetricsByKey(const WidgetData& data) {
  QueryMetricsByKey out;
  if (const auto* query = data.analyticsQuery()) {
    for (const auto& m : query->metrics) out[m.key] = m;
  }
  return out;
}

GraphConfiguration graphConfigurationFromSpec(const VadavuvWidgetSpecV2& spec) {
  GraphConfiguration c;
  // Set before the chart check, so that the early return for other presentations still carries the
  // id. The position and base graph type keep their defaults on both paths.
  c.id = spec.id;
  const auto* chart = spec.presentation.as<ChartPresentation>();
  if (!chart) return c;
  const QueryMetricsByKey metrics = queryMetricsByKey(spec.data);
  for (const auto& series : chart->series) c.metrics.push_back(vadavuvVariableFromChartSeries(metrics, series));
  // A chart without an analytics query keeps empty filters and no time range, while its series and
  // options are still taken over.
  if (const auto* query = spec.data.analyticsQuery()) {
    c.filters = query->filters;
    c.timeRange = query->timeRange;
  }
  c.coordinatesType = chart->coordinatesType;
  c.xAxisType = chart->xAxisType;
  c.xAxis = chart->xAxis;
  c.stackedColumn = chart->stackedColumn;
  c.startYAxisFromZero = chart->startYAxisFromZero;
  c.showLegend = chart->showLegend;
  c.legendStyle = chart->legendStyle;
  c.showYLabels = chart->showYLabels;
  c.showXLabels = chart->showXLabels;
  c.periodOverPeriodComparison = chart->periodOverPeriodComparison;
  c.showCorrelations = chart->showCorrelations;
  c.correlationMode = chart->correlationMode;
  c.selectedCorrelationMetrics = chart->selectedCorrelationMetrics;
  c.showTags = chart->showTags;
  c.showMissingPoints = chart->showMissingPoints;
  return c;
}

}  // namespace vadavuv::ui
