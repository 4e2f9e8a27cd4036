#pragma once

#include "features/training/power_curve/power_curve_point.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace vadavuv::ui {
class ChartView;
}

namespace vadavuv::training {

// One curve to draw.
struct PowerCurveSeriesData {
  QString label;
  QColor color;
  std::vector<PowerCurvePoint> points;
};

// Power curves over a logarithmic duration axis from 5 s to 1 h: one line with markers per
// series that has points, a legend below and a tooltip per point. With nothing to draw it takes
// no space.
class PowerCurveChart : public QWidget {
  Q_OBJECT

 public:
  // Watts per kilogram when `perKilogram` is set and the weight is above 0; the axis says "W/kg"
  // whenever the flag is set. A `height` of 0 or less fills the height the layout gives.
  PowerCurveChart(std::vector<PowerCurveSeriesData> series, bool perKilogram, double weightKg, int height,
                  QWidget* parent = nullptr);

  // Null when no series has points.
  // The tooltip text for the points at a duration (empty when no series has one there).
  QString tooltipAt(int durationSeconds) const;

 private:
  double shownValue(double watts) const;

  std::vector<PowerCurveSeriesData> series_;
  bool perKilogram_;
  double weightKg_;
  ui::ChartView* chart_ = nullptr;
};

// "5s", "2m", "1h": seconds under a minute, whole hours from an hour, whole minutes between.
QString formatPowerCurveDurationLabel(int seconds);
// The duration of the fixed list nearest to a value; on equal distance the shorter one.
int closestPowerCurveDuration(double value);
// The duration axis's text at a proposed label value: the nearest duration's label, or nothing
// when that duration is more than 25 % away.
QString powerCurveAxisLabel(double seconds);

}  // namespace vadavuv::training
