#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <optional>

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui {

enum class Brightness { light, dark };

// Colour of a sport by its family (lower-cased name, exact match).
QColor getSportColor(const QString& sportName);
// Glyph of the icon font for a sport (same families as getSportColor).
LucideIcon getSportIcon(const QString& sportName);
// Colour of a metric by the domain word of its name.
QColor getColorForVariable(const QString& metricName, Brightness brightness);
// Fixed colours of the training sample variables (exact, case-sensitive).
QColor getTrainingVariableColor(const QString& variableName);
// A stable colour for an identifier: same text, same colour, on every run.
QColor generateSeededColor(const QVariant& value);
QColor generateSeededColor(const QString& text);

// "#RRGGBB", "#AARRGGBB", "0x..." or bare 6/8 hex digits, else a decimal ARGB integer.
std::optional<QColor> parseColor(const QString& text);
// "#rrggbb" (lower case, alpha dropped).
QString colorToHex(const QColor& color);

}  // namespace vadavuv::ui
