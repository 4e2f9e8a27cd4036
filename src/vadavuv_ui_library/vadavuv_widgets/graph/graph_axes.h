#pragma once

#include "widget_spec/vadavuv_variable.h"
#include "widget_spec/widget_enums.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Which axes a chart has and how its x labels stand.
namespace vadavuv::ui::graph {

inline constexpr const char* kPrimaryXAxisName = "primaryXAxis";      // bottom
inline constexpr const char* kPrimaryYAxisName = "primaryYAxis";      // left
inline constexpr const char* kSecondaryYAxisName = "secondaryYAxis";  // right
inline constexpr const char* kSecondaryXAxisName = "secondaryXAxis";  // top

// The axes a series binds to by its sides.
QString xAxisNameFor(const VadavuvVariable& variable);
QString yAxisNameFor(const VadavuvVariable& variable);

// A top x axis exists when a variable is bound to the top; a right y axis likewise.
bool hasTopXAxis(const std::vector<VadavuvVariable>& variables);
bool hasRightYAxis(const std::vector<VadavuvVariable>& variables);

// Date and category labels stand at 45 degrees when the view asks for rotated labels; every
// other axis keeps them level.
double xAxisLabelRotation(XAxisType type, bool rotateXAxisLabels);

// The x bounds of month and week axes over the shown range: from midnight of day 1 of the
// start's month to midnight of the last day of the end's month; from the start moved back to
// its Monday to the end moved on to its Sunday (times of day kept). None for other axes, for a
// range without both ends, or with period-over-period comparison: the data choose then.
std::optional<std::pair<QDateTime, QDateTime>> dateAxisBounds(XAxisType type, const QDateTime& rangeStart,
                                                              const QDateTime& rangeEnd, bool periodOverPeriod);

}  // namespace vadavuv::ui::graph
