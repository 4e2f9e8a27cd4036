#pragma once

#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_time_range.h"
#include "widget_spec/vadavuv_variable.h"
#include "widget_spec/widget_enums.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {
struct GraphConfiguration;
}

// What the graph frames hand their host, worked out without widgets.
namespace vadavuv::ui::components {

struct GraphCorrelationState;

// The metric names of the variables' query variables (a composite's children, else itself),
// without empty names and duplicates, in first-seen order.
std::vector<QString> distinctGraphMetrics(const std::vector<VadavuvVariable>& variables);

// The x-axis choices of the frame: category alone on polar coordinates.
std::vector<XAxisType> graphFrameXAxisChoices(CoordinatesType coordinates);
// An x-axis type as the frame's choices name it: "date", "week"... in the language in effect.
QString xAxisTypeText(XAxisType type);
// A calculation's name ("sum", "daily"...) in the language in effect.
QString calculationTypeText(CalculationType type);
QString calculationTimeTypeText(CalculationTimeType type);
// All calculations' names in the enum's order, for a choice of them.
QStringList calculationTypeTexts();
// Date, week and month axes offer period-over-period comparison and missing points.
bool isCalendarXAxis(XAxisType type);

// "Copy graph": every setting kept, a new id and the position after the source's.
GraphConfiguration copiedGraph(const GraphConfiguration& source, const QString& newId);
// The configuration with the correlations switch's state.
GraphConfiguration withCorrelationState(const GraphConfiguration& configuration, const GraphCorrelationState& state);
// "Use graph-specific time range": the page's range, else the last 30 days up to `now`.
VadavuvTimeRange graphSpecificTimeRangeStart(const std::optional<VadavuvTimeRange>& pageRange, const QDateTime& now);
// A filter chip's removal: the list less the first filter equal to `removed`.
std::vector<VadavuvFilter> withoutFirstFilter(const std::vector<VadavuvFilter>& filters, const VadavuvFilter& removed);

// "Add metric": a line averaged, with average, min and max shown, left and bottom, at the end.
std::vector<VadavuvVariable> withNewMetric(const std::vector<VadavuvVariable>& variables, const QString& key, QRgb color);
// "Copy metric": the variable again, with a new key and colour, at the end.
std::vector<VadavuvVariable> withCopiedMetric(const std::vector<VadavuvVariable>& variables,
                                              const VadavuvVariable& original, const QString& key, QRgb color);

// The headers of the phone frame.
QString graphSpecificFiltersRowText(std::size_t filterCount);
QString metricsHeaderText(std::size_t variableCount);

}  // namespace vadavuv::ui::components
