#pragma once

#include "utils/json.h"
#include "widget_spec/graph_limit.h"
#include "widget_spec/widget_enums.h"

#include <QRgb>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {

inline constexpr QRgb kDefaultSeriesColor = 0xFF2196F3;

// One child of a composite chart series; its key names the query metric it shows.
struct ChartSeriesChild {
  QString key{};
  QRgb color = kDefaultSeriesColor;
  qint64 position = 0;
  bool overrideThemeColor = false;

  static ChartSeriesChild fromMap(const Json& map);
  Json toMap() const;
  bool operator==(const ChartSeriesChild&) const = default;
  std::size_t hash() const;
};

// How one chart series is drawn; what it shows comes from the query metric of the same key.
struct ChartSeries {
  QString key{};
  GraphType graphType = GraphType::line;
  QRgb color = kDefaultSeriesColor;
  YAxisSide yAxisSide = YAxisSide::left;
  XAxisSide xAxisSide = XAxisSide::bottom;
  qint64 position = 0;
  bool showAverage = false;
  bool showLinearTrend = false;
  bool showMovingAverage = false;
  bool showLabel = false;
  bool showMin = false;
  bool showMax = false;
  bool overrideThemeColor = false;
  std::vector<GraphLimit> limits{};
  std::vector<ChartSeriesChild> children{};  // read also from the legacy "rangeMetrics"

  static ChartSeries fromMap(const Json& map);
  Json toMap() const;
  bool operator==(const ChartSeries&) const = default;
  std::size_t hash() const;
};

// The presentation of a "chart" widget.
struct ChartPresentation {
  BaseGraphType baseGraphType = BaseGraphType::basic;  // read and compared, never written
  CoordinatesType coordinatesType = CoordinatesType::box;
  XAxisType xAxisType = XAxisType::date;
  std::optional<QString> xAxis{};  // the category key
  std::optional<QString> stackedColumn{};
  bool startYAxisFromZero = true;
  bool showLegend = true;
  GraphLegendStyle legendStyle = GraphLegendStyle::compactPills;
  bool showYLabels = true;
  bool showXLabels = true;
  bool periodOverPeriodComparison = false;
  bool showCorrelations = false;
  CorrelationMode correlationMode = CorrelationMode::none;
  std::vector<QString> selectedCorrelationMetrics{};
  bool showTags = false;
  bool showMissingPoints = false;
  std::vector<ChartSeries> series{};

  static constexpr WidgetView view() { return WidgetView::chart; }
  static ChartPresentation fromMap(const Json& map);
  Json toMap() const;
  ChartPresentation copyWith(std::optional<bool> newShowLegend) const;
  bool operator==(const ChartPresentation&) const = default;
  std::size_t hash() const;
};

}  // namespace vadavuv::ui
