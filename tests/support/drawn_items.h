#pragma once

#include <QBrush>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSize>
#include <QSizeF>
#include <QStringList>

#include <memory>
#include <vector>

class QPaintEngine;
class QWidget;

namespace vadavuv::test {

// What was drawn, as a surface keeps it instead of pixels: each text written, and each path
// (rectangles, rounded rectangles, ellipses and curves come as paths) with the pen and brush it
// was drawn with, in the surface's coordinates. Plain lines, polygons, points and pictures are
// not kept.
struct DrawnItems {
  struct Shape {
    QPainterPath path;
    QPen pen;
    QBrush brush;
    // The shape's outer edge: its path grown by half the pen's width.
    QRectF outerRect() const;
  };
  QStringList texts;
  std::vector<Shape> shapes;
  // The shapes drawn with both an outline and a fill that shows (a calendar's filled days).
  int filledOutlines() const;
  // The straight up-and-down dashed lines stroked (a path of more than one piece with no width),
  // by their x.
  std::vector<double> dashedVerticalXs() const;
};

// A paint device that keeps what is drawn on it (see DrawnItems).
class RecordingSurface : public QPaintDevice {
 public:
  explicit RecordingSurface(QSize size);
  ~RecordingSurface() override;
  QPaintEngine* paintEngine() const override;
  DrawnItems drawn;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize size_;
  std::unique_ptr<QPaintEngine> engine_;
};

// What `widget` draws of itself (its children left out).
DrawnItems drawnBy(QWidget& widget);

// What a painter with `paint(QPainter&, const QSizeF&)` draws at `size`.
template <class Painter>
DrawnItems drawnBy(const Painter& painter, QSize size) {
  RecordingSurface surface(size);
  QPainter p(&surface);
  painter.paint(p, QSizeF(size));
  p.end();
  return surface.drawn;
}

}  // namespace vadavuv::test
