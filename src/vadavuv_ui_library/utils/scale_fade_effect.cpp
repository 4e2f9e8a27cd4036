/*
 * Draws the source widget through a pixmap that is faded and scaled, with the setters asking for a
 * repaint only when the clamped value really changes.
 */
#include "vadavuv_ui_library/utils/scale_fade_effect.h"

#include <QPainter>

#include <algorithm>

namespace vadavuv::ui {

ScaleFadeEffect::ScaleFadeEffect(QObject* parent) : QGraphicsEffect(parent) {}

void ScaleFadeEffect::setOpacity(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == opacity_) return;
  opacity_ = opacity;
  update();
}

void ScaleFadeEffect::setScale(double scale) {
  scale = std::max(0.0, scale);
  if (scale == scale_) return;
  scale_ = scale;
  update();
}

void ScaleFadeEffect::draw(QPainter* painter) {
  // The resting state skips the pixmap and draws straight to the painter.
  if (opacity_ >= 1.0 && scale_ == 1.0) {
    drawSource(painter);
    return;
  }
  if (opacity_ <= 0.0 || scale_ <= 0.0) return;
  QPoint offset;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
  const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
  const QPointF anchor(box.center().x(), box.bottom());
  painter->save();
  // Multiplying keeps any opacity the painter already has.
  painter->setOpacity(painter->opacity() * opacity_);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // The bottom centre stays fixed: a 100 by 40 box at scale 0.5 covers x 25 to 75 and y 20 to 40.
  painter->translate(anchor);
  painter->scale(scale_, scale_);
  painter->translate(-anchor);
  painter->drawPixmap(offset, pixmap);
  painter->restore();
}

}  // namespace vadavuv::ui

#include "moc_scale_fade_effect.cpp"
