/*
 * Paints a rounded panel by stretching a small cached tile over it, or by drawing the whole path
 * when the tile cannot serve. paint() makes that choice and goes through the region one rectangle
 * at a time; paintFromTile() renders the tile through paintPath(), so both ways share one drawing
 * routine. The tile depends on the look and the pixel ratio but not on the surface's size, so
 * resizing keeps it.
 */
#include "vadavuv_ui_library/utils/rounded_surface.h"

#include "vadavuv_ui_library/utils/rounded_outline.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vadavuv::ui {

void RoundedSurface::setLook(QColor fill, double radius, bool topOnly, QColor border) {
  // Setting the same look again keeps the tile.
  if (fill == fill_ && radius == radius_ && topOnly == topOnly_ && border == border_) return;
  fill_ = fill;
  radius_ = radius;
  topOnly_ = topOnly;
  border_ = border;
  tile_ = QImage();
}

QRegion RoundedSurface::opaqueRegion(QSize size) const {
  const int m = roundedCornerReach(radius_);
  const int w = size.width(), h = size.height();
  if (fill_.alpha() < 255 || w <= 2 * m || h <= 2 * m) return {};
  // Two crossing bands leave out the corner squares and the outermost pixel, where the border may
  // be see-through. For radius 12, m is 14, so a 100 px wide surface gives an upright band from 14
  // to 86.
  QRegion inside(m, 1, w - 2 * m, h - 2);
  return inside.united(QRect(1, m, w - 2, h - 2 * m));
}

void RoundedSurface::paintPath(QPainter& p, QSize size) const {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
  // Moves the lower corners and the bottom border below the surface, where they are cut off.
  if (topOnly_) r.adjust(0, 0, 0, radius_ + 1);
  QPainterPath path;
  path.addRoundedRect(r, radius_, radius_);
  p.setPen(border_.alpha() ? QPen(border_, 1) : Qt::NoPen);
  p.setBrush(fill_);
  p.drawPath(path);
}

// The straight stretches of the outline are the same pixels all along.
void RoundedSurface::paintFromTile(QPainter& p, QSize size, qreal dpr) {
  const int m = roundedCornerReach(radius_);
  if (tile_.isNull() || !qFuzzyCompare(tile_.devicePixelRatio(), dpr)) {
    // Two corners and one middle pixel: radius 12 makes a tile of 29 by 29, or 58 by 58 device
    // pixels at ratio 2.
    const int side = 2 * m + 1;
    tile_ = QImage(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
    tile_.setDevicePixelRatio(dpr);
    tile_.fill(Qt::transparent);
    QPainter tp(&tile_);
    paintPath(tp, QSize(side, side));
  }
  const int w = size.width(), h = size.height();
  const int t = 2 * m + 1;
  // Source rectangles in the tile's pixels, targets in the surface's.
  const auto piece = [&](QRect target, QRect source) {
    if (target.isEmpty()) return;
    p.drawImage(QRectF(target), tile_, QRectF(QRectF(source).topLeft() * dpr, QSizeF(source.size()) * dpr));
  };
  piece({0, 0, m, m}, {0, 0, m, m});
  piece({w - m, 0, m, m}, {t - m, 0, m, m});
  piece({0, h - m, m, m}, {0, t - m, m, m});
  piece({w - m, h - m, m, m}, {t - m, t - m, m, m});
  // The tile's single middle column is stretched across the whole top edge; the next three pieces
  // treat the other sides alike.
  piece({m, 0, w - 2 * m, m}, {m, 0, 1, m});
  piece({m, h - m, w - 2 * m, m}, {m, t - m, 1, m});
  piece({0, m, m, h - 2 * m}, {0, m, m, 1});
  piece({w - m, m, m, h - 2 * m}, {t - m, m, m, 1});
  p.fillRect(QRect(m, m, w - 2 * m, h - 2 * m), tile_.pixelColor(QPoint(m, m) * dpr));
}

void RoundedSurface::paint(QPainter& p, QSize size, const QRegion& region, qreal dpr) {
  if (!fill_.alpha() && !border_.alpha()) return;
  const int m = roundedCornerReach(radius_);
  // A fractional pixel ratio has no whole pixel between the corners to copy.
  const bool tiled = size.width() > 2 * m && size.height() > 2 * m && qFuzzyCompare(dpr, std::round(dpr));
  p.save();
  for (const QRect& r : region) {
    // This replaces the painter's clip until the final restore, so the region must already carry
    // any limit the caller wants.
    p.setClipRect(r);
    if (tiled) {
      paintFromTile(p, size, dpr);
    } else {
      // paintPath() changes the render hint, pen and brush, which must not leak into the next
      // rectangle.
      p.save();
      paintPath(p, size);
      p.restore();
    }
  }
  p.restore();
}

}  // namespace vadavuv::ui
