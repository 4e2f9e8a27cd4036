#pragma once

#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_time_range.h"
#include "widget_spec/vadavuv_variable.h"
#include "widget_spec/widget_enums.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {

struct GraphConfigurationChanges;

// Everything a chart is drawn and its data processed from: its series, x-axis bucketing,
// legend and labels, its own filters and time range, and the comparison, correlation, tag
// and missing-point options.
struct GraphConfiguration {
  QString id{};
  BaseGraphType baseGraphType = BaseGraphType::basic;  // read, never written; nothing draws by it
  CoordinatesType coordinatesType = CoordinatesType::box;
  std::vector<VadavuvVariable> metrics{};
  XAxisType xAxisType = XAxisType::date;
  std::optional<QString> xAxis{};  // the category key
  std::optional<QString> stackedColumn{};
  bool startYAxisFromZero = true;
  qint64 position = 0;
  bool showLegend = true;
  GraphLegendStyle legendStyle = GraphLegendStyle::compactPills;
  bool showYLabels = true;
  bool showXLabels = true;
  std::vector<VadavuvFilter> filters{};
  std::optional<VadavuvTimeRange> timeRange{};
  bool periodOverPeriodComparison = false;
  bool showCorrelations = false;
  CorrelationMode correlationMode = CorrelationMode::none;
  std::vector<QString> selectedCorrelationMetrics{};
  bool showTags = false;
  bool showMissingPoints = false;

  // Reads the older "variables" and "datetimerange" when "metrics" and "timeRange" are absent.
  // Throws JsonTypeError on a value of the wrong JSON type.
  static GraphConfiguration fromMap(const Json& map);
  // Twenty keys in a fixed order; "baseGraphType" is left out.
  Json toMap() const;
  QString toJson() const;

  // A value not given keeps the current one, so xAxis and timeRange cannot be cleared here.
  GraphConfiguration copyWith(const GraphConfigurationChanges& changes) const;

  bool operator==(const GraphConfiguration& other) const;
  std::size_t hash() const;
  // "GraphConfiguration(id: c1, metrics: 3, position: 2)".
  QString toString() const;
};

struct GraphConfigurationChanges {
  std::optional<QString> id = std::nullopt;
  std::optional<std::vector<VadavuvVariable>> metrics = std::nullopt;
  std::optional<XAxisType> xAxisType = std::nullopt;
  std::optional<QString> xAxis = std::nullopt;
  std::optional<bool> startYAxisFromZero = std::nullopt;
  std::optional<qint64> position = std::nullopt;
  std::optional<bool> showLegend = std::nullopt;
  std::optional<GraphLegendStyle> legendStyle = std::nullopt;
  std::optional<std::vector<VadavuvFilter>> filters = std::nullopt;
  std::optional<VadavuvTimeRange> timeRange = std::nullopt;
  std::optional<bool> periodOverPeriodComparison = std::nullopt;
  std::optional<bool> showCorrelations = std::nullopt;
  std::optional<CorrelationMode> correlationMode = std::nullopt;
  std::optional<std::vector<QString>> selectedCorrelationMetrics = std::nullopt;
  std::optional<bool> showTags = std::nullopt;
  std::optional<bool> showMissingPoints = std::nullopt;
};

}  // namespace vadavuv::ui
