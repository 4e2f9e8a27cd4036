#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_models.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace vadavuv::ui {

// Splits a path into dashes: 5 drawn, 3 skipped, starting with a drawn piece.
QPainterPath createDashedPath(const QPainterPath& path, qreal dash = 5, qreal gap = 3);

// The radial clock: the face, then curves (drawn inward from the rim), else clusters, else
// ranges and points, then the averages as dashed radii. Angle 0 is at the top, clockwise.
class ClockGraphPainter {
 public:
  ClockGraphPainter(ClockGraphConfiguration configuration, std::vector<ClockGraphData> data, double opacity,
                    QColor faceColor);

  void paint(QPainter& painter, const QSizeF& size) const;

  // Degrees clockwise from the top.
  double angleOf(const QDateTime& time) const;
  static QPointF pointAt(const QPointF& centre, double angleDegrees, double radius);
  static double faceRadius(const QSizeF& size) { return std::min(size.width(), size.height()) / 2 * 0.8; }
  static double hourTickLength(double radius);
  // What paint() draws for the data: "curves", "clusters" or "rangesAndPoints" (none when empty).
  QString dataLayer() const;
  // The closed outline of a curve.
  QPainterPath curvePath(const ClockGraphKDECurve& curve, const QPointF& centre, double radius) const;
  // Start angle and clockwise sweep of a range, in degrees.
  std::pair<double, double> rangeSweep(const ClockGraphRange& range) const;
  bool drawsGlow() const { return opacity_ > 0.5; }

 private:
  void drawFace(QPainter& p, const QSizeF& size, const QPointF& c, double r) const;
  void drawCurves(QPainter& p, const QPointF& c, double r) const;
  void drawClusters(QPainter& p, const QPointF& c, double r) const;
  void drawRanges(QPainter& p, const QPointF& c, double r) const;
  void drawPoints(QPainter& p, const QPointF& c, double r) const;
  void drawAverages(QPainter& p, const QPointF& c, double r) const;
  QColor at(quint32 argb, double alpha) const;

  ClockGraphConfiguration configuration_;
  std::vector<ClockGraphData> data_;
  double opacity_;
  QColor faceColor_;
};

// The window of the time axis, in hours on a scale where after midnight continues past 24.
struct LinearClockWindow {
  double startHour = 18;
  double endHour = 30;
  std::vector<double> midnightCrossings{24};
  bool crossesMidnight = true;
  bool operator==(const LinearClockWindow&) const = default;
};

// The linear clock: density curves as areas over a time-of-day axis centred on midnight, the
// averages as dashed vertical lines, the grid, ticks, labels and the hover line.
class LinearClockGraphPainter {
 public:
  LinearClockGraphPainter(std::vector<ClockGraphKDECurve> curves, std::vector<ClockGraphAverageIndicator> averages,
                          double opacity, QColor textColor, std::optional<QPointF> hover);

  void paint(QPainter& painter, const QSizeF& size) const;

  static LinearClockWindow calculateDisplayRange(const std::vector<ClockGraphKDECurve>& curves);
  static double timeToX(const QDateTime& time, const LinearClockWindow& window, double left, double right);
  // Today at the time of day under x.
  static QDateTime xToTime(const LinearClockWindow& window, double x, double left, double right,
                           const QDate& today = QDate::currentDate());
  static double tickStep(const LinearClockWindow& window);
  static std::vector<double> tickHours(const LinearClockWindow& window);
  static std::vector<double> labelPositions(const LinearClockWindow& window, double width);
  static QString labelText(double hour);

 private:
  std::vector<ClockGraphKDECurve> curves_;
  std::vector<ClockGraphAverageIndicator> averages_;
  double opacity_;
  QColor textColor_;
  std::optional<QPointF> hover_;
};

}  // namespace vadavuv::ui
