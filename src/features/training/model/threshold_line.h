#pragma once

#include "utils/json.h"

#include <QColor>
#include <QString>
#include <QVector>

#include <vector>

namespace vadavuv::training {

enum class LineStyle { solid, dashed, dotted };

// A user's horizontal reference line at a value of one variable (an FTP, a goal pace).
struct ThresholdLine {
  QString id;  // creation time in ms since the epoch; kept when edited
  QString label;
  double value = 0.0;
  QColor color;
  QString variable;
  bool isAlertEnabled = false;
  LineStyle lineStyle = LineStyle::solid;

  // Lines are the same line when their ids are.
  bool operator==(const ThresholdLine& other) const { return id == other.id; }
  Json toMap() const;
};

// On/off lengths of a style in pixels; empty for a solid line.
QVector<qreal> dashArray(LineStyle style);

struct ThresholdLinePreset {
  QString label;
  QString description;
};
// Quick presets of a variable ("hr", "power", "pace", "speed"); empty for others.
std::vector<ThresholdLinePreset> thresholdLinePresets(const QString& variable);

// The swatches a line's colour is chosen from.
const std::vector<QColor>& thresholdLineColors();

}  // namespace vadavuv::training
