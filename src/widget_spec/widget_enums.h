#pragma once

#include "utils/enum_text.h"
#include "widget_spec/order_type.h"

// The small enumerations of widget documents, charts, series and queries. Declaration order is
// part of their meaning (default widget sizes and x-axis tests go by position).
namespace vadavuv::ui {

enum class WidgetView {
  chart,
  statCard,
  progressBar,
  progressCalendar,
  table,
  basicCalendar,
  clockGraph,
  sessionMap,
  trainingSessionSamples,
  trainingSessionTemplate,
  recentTraining,
  recentSleep,
  note,
  markdown,
  performanceManagement,
  readiness,
};
enum class WidgetKind { visualization, content };
enum class GraphType { line, smoothLine, bar, area, point, range, stackedBar, stackedBar100, stackedArea, stackedArea100 };
enum class BaseGraphType { basic, stackedBar, stackedBar100, stackedArea, stackedArea100 };
enum class CoordinatesType { box, polar };
enum class XAxisType { intraDay, minute, hour, date, month, week, category };
enum class XAxisSide { bottom, top };
enum class YAxisSide { left, right };
enum class GraphLegendStyle { classic, compact, compactPills, cards };
enum class CorrelationMode { none, heatmap };
enum class CalculationType { average, min, max, sum, cumulative };
enum class CalculationTimeType { daily, weekly, monthly };
enum class CalendarType { monthly, yearly };
enum class SourceMergeStrategy { raw, merge, sum };
enum class TrainingSessionSamplesXAxisMode { timeFromStart, timeOfDay };

const EnumTexts<WidgetView>& enumTexts(WidgetView);
const EnumTexts<WidgetKind>& enumTexts(WidgetKind);
const EnumTexts<GraphType>& enumTexts(GraphType);
const EnumTexts<BaseGraphType>& enumTexts(BaseGraphType);
const EnumTexts<CoordinatesType>& enumTexts(CoordinatesType);
const EnumTexts<XAxisType>& enumTexts(XAxisType);
const EnumTexts<XAxisSide>& enumTexts(XAxisSide);
const EnumTexts<YAxisSide>& enumTexts(YAxisSide);
const EnumTexts<GraphLegendStyle>& enumTexts(GraphLegendStyle);
const EnumTexts<CorrelationMode>& enumTexts(CorrelationMode);
const EnumTexts<CalculationType>& enumTexts(CalculationType);
const EnumTexts<CalculationTimeType>& enumTexts(CalculationTimeType);
const EnumTexts<CalendarType>& enumTexts(CalendarType);
const EnumTexts<OrderType>& enumTexts(OrderType);
const EnumTexts<SourceMergeStrategy>& enumTexts(SourceMergeStrategy);
const EnumTexts<TrainingSessionSamplesXAxisMode>& enumTexts(TrainingSessionSamplesXAxisMode);

// Composite series (range and the stacked kinds) are drawn from their child series.
bool isComposite(GraphType type);
// The average, moving-average and linear-trend overlays exist only for non-composite series.
inline bool supportsParentOnlyOverlays(GraphType type) { return !isComposite(type); }

}  // namespace vadavuv::ui
