#pragma once

#include "utils/json.h"
#include "widget_spec/graph_limit.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_time_range.h"
#include "widget_spec/widget_enums.h"

#include <QRgb>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::ui {

struct VadavuvVariableChanges;

// One chart series: which metric, how it is aggregated and drawn, its own filters, time range
// and limit lines, and for a composite series its child series.
struct VadavuvVariable {
  QString key{};
  QString metric{};  // "domain.metric"
  QString name{};
  QRgb color = 0xFF000000;
  GraphType type = GraphType::line;
  CalculationType calculationType = CalculationType::sum;
  QString stackedColumn{};
  qint64 position = 0;
  std::vector<GraphLimit> limits{};
  bool showAverage = false;
  bool showLinearTrend = false;
  bool showMovingAverage = false;
  bool showLabel = false;
  bool showMin = false;
  bool showMax = false;
  YAxisSide yAxisSide = YAxisSide::left;
  XAxisSide xAxisSide = XAxisSide::bottom;
  std::vector<VadavuvVariable> children{};
  std::vector<VadavuvFilter> filters{};
  std::optional<VadavuvTimeRange> timeRange{};
  // Drawn in `color` instead of the theme's colour for the metric.
  bool overrideThemeColor = false;

  // Reads the legacy "variable" (for "metric") and "rangeMetrics" (for "children") too.
  // Throws JsonTypeError on a wrong JSON type.
  static VadavuvVariable fromMap(const Json& map);
  // Exactly 21 keys in a fixed order; no legacy keys.
  Json toMap() const;
  QString toJson() const;

  // A field not given keeps its value (so a time range cannot be removed this way).
  VadavuvVariable copyWith(const VadavuvVariableChanges& changes) const;

  bool isComposite() const { return ui::isComposite(type); }
  // The series to query: a composite's children (one level), else the variable itself.
  std::vector<VadavuvVariable> queryVariables() const;
  // The variable and all descendants, depth first, each node before its children.
  std::vector<VadavuvVariable> flattenTree() const;
  // Calls `visit` on the same nodes as flattenTree without copying.
  void forEachInTree(const std::function<void(const VadavuvVariable&)>& visit) const;

  // Children are compared two levels deep; below that only their number counts.
  bool operator==(const VadavuvVariable& other) const;
  std::size_t hash() const;
  QString toString() const;
};

// Designated initialisers name only the fields that change: v.copyWith({.metric = "sleep.score"}).
struct VadavuvVariableChanges {
  std::optional<QString> key = std::nullopt;
  std::optional<QString> metric = std::nullopt;
  std::optional<QString> name = std::nullopt;
  std::optional<QRgb> color = std::nullopt;
  std::optional<GraphType> type = std::nullopt;
  std::optional<CalculationType> calculationType = std::nullopt;
  std::optional<qint64> position = std::nullopt;
  std::optional<std::vector<GraphLimit>> limits = std::nullopt;
  std::optional<bool> showAverage = std::nullopt;
  std::optional<bool> showLabel = std::nullopt;
  std::optional<bool> showLinearTrend = std::nullopt;
  std::optional<bool> showMovingAverage = std::nullopt;
  std::optional<YAxisSide> yAxisSide = std::nullopt;
  std::optional<XAxisSide> xAxisSide = std::nullopt;
  std::optional<std::vector<VadavuvVariable>> children = std::nullopt;
  std::optional<std::vector<VadavuvFilter>> filters = std::nullopt;
  std::optional<VadavuvTimeRange> timeRange = std::nullopt;
};

// Row key of a series' aggregated values: `key` when preferred and set, else "metric.<calculation>".
QString vadavuvVariableSeriesValueKey(const VadavuvVariable& variable, bool preferKey = false);
// Row key of a series' raw values: `key` when preferred and set, else the metric.
QString vadavuvVariableRawValueKey(const VadavuvVariable& variable, bool preferKey = false);
// The raw value key followed by ".cumulative".
QString vadavuvVariableCumulativeRawValueKey(const VadavuvVariable& variable, bool preferKey = false);

// Deep copy with fresh keys from `newKey`; children get their index as position and keep their colour.
VadavuvVariable cloneVadavuvVariableWithFreshKeys(const VadavuvVariable& variable,
                                                  const std::function<QString()>& newKey,
                                                  std::optional<qint64> position = std::nullopt,
                                                  std::optional<QRgb> color = std::nullopt);

}  // namespace vadavuv::ui
