#pragma once

#include "widget_spec/graph_limit.h"
#include "widget_spec/vadavuv_variable.h"
#include "vadavuv_ui_library/theme/vadavuv_user_theme.h"

#include <QRgb>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::ui {

// The colour of one point by the variable's limits: the limits in ascending value order, each
// lessThan limit above the value and each moreThan limit below it taking over; the last match
// wins. A value equal to a limit is not beyond it. Without a value, the series colour.
QRgb getPointColor(std::optional<double> value, const std::vector<GraphLimit>& limits, QRgb resolved);

// A series' colour: its own with overrideThemeColor, else the user theme's colour for its
// metric when the theme has one, else its own.
QRgb getResolvedColor(const VadavuvVariable& variable, const std::optional<VadavuvTheme>& theme);

// A series' name: the variable's name, else its value key (metric and calculation).
QString getSeriesName(const VadavuvVariable& variable);

// The two children of a range by position: the first gives the upper edge, the other the
// lower. None unless there are exactly two.
std::optional<std::pair<VadavuvVariable, VadavuvVariable>> rangeEdges(const VadavuvVariable& range);
// "lower.calc <-> upper.calc", each by name or metric.
QString rangeSeriesName(const VadavuvVariable& upper, const VadavuvVariable& lower);

// A composite's children sorted by position.
std::vector<VadavuvVariable> childrenByPosition(const VadavuvVariable& variable);

}  // namespace vadavuv::ui
