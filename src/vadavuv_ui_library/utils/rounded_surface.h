#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QSize>

class QPainter;

namespace vadavuv::ui {

// A rounded rectangle's fill and 1 px border as one antialiased path gives them over a widget's
// rect, drawn once at a small size (the corners, one pixel of each edge and of the middle) and
// laid out piece by piece: copies of the tile's pieces and one fill, each within a single
// rectangle of the repainted region. The raster engine splits a path taller than about 96 rows
// into pieces for its thread pool, and a busy machine kept the window waiting for them.
class RoundedSurface {
 public:
  // `topOnly` rounds the top corners only (a sheet's). A new look is tiled on the next paint.
  void setLook(QColor fill, double radius, bool topOnly, QColor border = Qt::transparent);
  double radius() const { return radius_; }

  // Paints the surface over (0, 0, size) where `region` asks.
  void paint(QPainter& p, QSize size, const QRegion& region, qreal devicePixelRatio);
  // Where the surface covers what lies under it whole (inside its outline and corners); empty
  // when its fill is see-through.
  QRegion opaqueRegion(QSize size) const;

 private:
  void paintPath(QPainter& p, QSize size) const;
  void paintFromTile(QPainter& p, QSize size, qreal devicePixelRatio);

  QColor fill_;
  QColor border_;
  double radius_ = 12;
  bool topOnly_ = false;
  QImage tile_;  // made again after a new look or pixel ratio
};

}  // namespace vadavuv::ui
