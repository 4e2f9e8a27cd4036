/*
 * Strokes a rounded rectangle either whole or as four filled runs plus four clipped corner
 * strokes. The pieces meet without overlapping, so a translucent colour is not blended twice on
 * any pixel.
 */
#include "vadavuv_ui_library/utils/rounded_outline.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <cmath>

namespace vadavuv::ui {

namespace {
bool onPixelCentre(double v) { return std::abs(v - std::floor(v) - 0.5) < 1e-9; }
}  // namespace

// A radius of 8 gives 10: the curve rounded up, plus two pixels of slack.
int roundedCornerReach(double radius) { return int(std::ceil(radius)) + 2; }

void strokeRoundedOutline(QPainter& p, const QRectF& r, double radius, const QColor& colour) {
  p.save();
  p.setPen(QPen(colour, 1));
  p.setBrush(Qt::NoBrush);
  const QTransform device = p.deviceTransform();
  const QRectF d = device.mapRect(r);
  const int reach = roundedCornerReach(radius);
  // Counts the pixels the outline spans: a 100 px wide widget's rect adjusted by half a pixel is
  // 99 wide, so w is 100.
  const int w = int(std::lround(r.width())) + 1, h = int(std::lround(r.height())) + 1;
  // Splitting needs an unscaled, unrotated painter, sides on pixel centres, and a straight run
  // left between the corners on every side.
  const bool split = device.type() <= QTransform::TxTranslate && onPixelCentre(d.left()) && onPixelCentre(d.top()) &&
                     onPixelCentre(d.right()) && onPixelCentre(d.bottom()) && w > 2 * reach && h > 2 * reach;
  if (!split) {
    p.drawRoundedRect(r, radius, radius);
    p.restore();
    return;
  }
  // The outline's pixel rows and columns, in the painter's coordinates.
  const double left = r.left() - 0.5, top = r.top() - 0.5, right = r.right() - 0.5, bottom = r.bottom() - 0.5;
  // With w 100 and reach 10 this run covers 80 pixels, from 10 up to 90.
  p.fillRect(QRectF(left + reach, top, w - 2 * reach, 1), colour);
  p.fillRect(QRectF(left + reach, bottom, w - 2 * reach, 1), colour);
  p.fillRect(QRectF(left, top + reach, 1, h - 2 * reach), colour);
  p.fillRect(QRectF(right, top + reach, 1, h - 2 * reach), colour);
  const QRectF corners[] = {{left, top, double(reach), double(reach)},
                            {right + 1 - reach, top, double(reach), double(reach)},
                            {left, bottom + 1 - reach, double(reach), double(reach)},
                            {right + 1 - reach, bottom + 1 - reach, double(reach), double(reach)}};
  // The caller's clip is read before the loop changes it. Each corner starts again from that clip;
  // intersecting with the previous corner's instead would leave nothing to draw.
  const bool clipped = p.hasClipping();
  const QRegion clip = p.clipRegion();
  for (const QRectF& corner : corners) {
    if (clipped) {
      p.setClipRegion(clip);
      p.setClipRect(corner, Qt::IntersectClip);
    } else {
      p.setClipRect(corner);
    }
    p.drawRoundedRect(r, radius, radius);
  }
  p.restore();
}

}  // namespace vadavuv::ui
