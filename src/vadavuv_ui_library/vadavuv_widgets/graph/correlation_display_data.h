#pragma once

#include <QColor>
#include <QString>

#include <map>
#include <vector>

namespace vadavuv::ui {

// The coefficient of each ordered pair of series names; a missing entry or NaN is none.
using CorrelationMatrix = std::map<QString, std::map<QString, double>>;

// What a chart hands its legend to draw the correlations of its series.
struct CorrelationDisplayData {
  CorrelationMatrix correlationMatrix;
  // Each series' colour, in series order.
  std::vector<std::pair<QString, QColor>> variableColors;
  std::map<QString, std::vector<double>> variableDataPoints;
};

}  // namespace vadavuv::ui
