/*
 * Paints the widget's whole area as one antialiased rounded rectangle.
 */
#include "features/training/screens/components/rounded_box.h"

#include <QPainter>

namespace vadavuv::training {

RoundedBox::RoundedBox(const QColor& fill, const QColor& border, qreal radius, QWidget* parent)
    : QWidget(parent), fill_(fill), border_(border), radius_(radius) {}

void RoundedBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(fill_);
  // An invalid border colour means no outline.
  painter.setPen(border_.isValid() ? QPen(border_, 1) : QPen(Qt::NoPen));
  // The half-pixel inset centres the 1 px pen on the pixels, keeping the border crisp and inside
  // the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

}  // namespace vadavuv::training

#include "moc_rounded_box.cpp"
