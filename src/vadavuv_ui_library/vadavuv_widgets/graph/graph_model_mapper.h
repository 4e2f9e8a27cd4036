#pragma once

#include "widget_spec/vadavuv_variable.h"
#include "widget_spec/widget_spec_v2/chart_presentation.h"
#include "widget_spec/widget_spec_v2/widget_data.h"

#include <QString>

#include <map>
#include <vector>

namespace vadavuv::ui {

struct GraphConfiguration;
struct VadavuvWidgetSpecV2;

// A chart is stored as query metrics (what to fetch) and series (how to draw), joined by key;
// it is drawn from variables, which hold both. These convert between the two forms.

// The variables a chart fetches: each variable's query variables (a composite's children, else
// itself) in order, the first one of each key winning.
std::vector<VadavuvVariable> queryVariablesFromVadavuvVariables(const std::vector<VadavuvVariable>& variables);
// The query metrics of the same walk; an empty name becomes the metric.
std::vector<QueryMetric> queryMetricsFromVadavuvVariables(const std::vector<VadavuvVariable>& variables);
// One series per top-level variable.
std::vector<ChartSeries> chartSeriesFromVadavuvVariables(const std::vector<VadavuvVariable>& variables);

using QueryMetricsByKey = std::map<QString, QueryMetric>;

// The variable of a series, with the metric, name, calculation, filters and range of the query
// metric of its key (none: empty metric and name, sum, no filters or range).
VadavuvVariable vadavuvVariableFromChartSeries(const QueryMetricsByKey& metrics, const ChartSeries& series);
// A child variable: the query metric's fields and the child's colour, position and override;
// every other option fixed (line; average, min and max shown; left and bottom axes).
VadavuvVariable vadavuvChildVariableFromPresentation(const ChartSeriesChild& child, const QueryMetricsByKey& metrics);

// The query metrics of an analytics query by key, a later one replacing an earlier.
QueryMetricsByKey queryMetricsByKey(const WidgetData& data);

// The configuration of a widget: for a chart, its series as variables, the query's filters and
// time range and the presentation's options; for any other view the default configuration
// with the widget's id. Widget-level filters and range play no part here.
GraphConfiguration graphConfigurationFromSpec(const VadavuvWidgetSpecV2& spec);

}  // namespace vadavuv::ui
