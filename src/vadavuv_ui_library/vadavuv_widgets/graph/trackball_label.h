#pragma once

#include "widget_spec/vadavuv_variable.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {

// One line of a chart's floating trackball: series kind icon, name and hovered value.
namespace trackball_label {

// The metric a series name stands for: a variable's name, its "metric.calculation" key or its
// name with ".average"; else the name without a trailing calculation ending.
QString extractVariableIdentifier(const QString& seriesName, const std::vector<VadavuvVariable>& variables);
// "N/A" without a value; formatted for the series' metric; else 2 decimals (integers whole).
QString formatTrackballValue(const std::optional<double>& value, const std::optional<QString>& seriesName,
                             const std::vector<VadavuvVariable>& variables);
// The icon glyph of a series kind.
QString iconOf(GraphType type);
// The line as rich text: the icon in the series colour (the text colour when it has none), the
// name and the value.
QString html(GraphType type, const QString& seriesName, const QColor& seriesColor, const std::optional<double>& value,
             const QColor& textColor, const std::vector<VadavuvVariable>& variables);

}  // namespace trackball_label

}  // namespace vadavuv::ui
