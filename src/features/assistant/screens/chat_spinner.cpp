/*
 * Draws a 14 by 14 arc that an endlessly looping animation turns once a second, each new value
 * asking for a repaint.
 */
#include "features/assistant/screens/chat_spinner.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QPainter>
#include <QVariantAnimation>

namespace vadavuv::assistant {

ChatSpinner::ChatSpinner(const QString& objectName, QWidget* parent) : QWidget(parent), turn_(new QVariantAnimation(this)) {
  setObjectName(objectName);
  setFixedSize(14, 14);
  turn_->setStartValue(0.0);
  turn_->setEndValue(360.0);
  turn_->setDuration(1000);
  turn_->setLoopCount(-1);
  connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  turn_->start();
}

void ChatSpinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ui::currentTheme().colorScheme.primary, 2, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus sign turns the
  // arc clockwise: 90 degrees gives a start of -1440. The inset of 1 keeps the pen of width 2
  // inside the widget.
  p.drawArc(QRectF(rect()).adjusted(1, 1, -1, -1), int(-turn_->currentValue().toDouble() * 16), 270 * 16);
}

}  // namespace vadavuv::assistant
