/*
 * Draws a two-part switch by hand and reports changes through a callback. Clicks and code both go
 * through setPerKilogram, which stores the choice, asks for a repaint and then calls onChanged_.
 * segmentRect serves painting and hit testing alike, so the area drawn is the area that reacts.
 * The switch starts on watts without reporting it, so its owner must begin in that state.
 */
#include "features/training/screens/power_curve/power_unit_switch.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vadavuv::training {

namespace {

constexpr int kSegmentWidth = 52;
constexpr int kHeight = 28;
constexpr qreal kRadius = 6;

QString segmentText(bool perKilogram) { return perKilogram ? QStringLiteral("W/kg") : QStringLiteral("W"); }

}  // namespace

PowerUnitSwitch::PowerUnitSwitch(std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("powerUnitSwitch"));
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

QSize PowerUnitSwitch::sizeHint() const { return {2 * kSegmentWidth, kHeight}; }

QRect PowerUnitSwitch::segmentRect(bool perKilogram) const {
  return {perKilogram ? kSegmentWidth : 0, 0, kSegmentWidth, kHeight};
}

void PowerUnitSwitch::setPerKilogram(bool perKilogram) {
  // Pressing the selected segment again ends here, so the callback runs on real changes only. The
  // field is set before the call, so the callback can already read the new state.
  if (perKilogram == perKilogram_) return;
  perKilogram_ = perKilogram;
  update();
  if (onChanged_) onChanged_(perKilogram_);
}

void PowerUnitSwitch::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // The right segment starts at x = 52, so a press at 51 picks watts and one at 52 picks W/kg.
  setPerKilogram(segmentRect(true).contains(event->position().toPoint()));
}

void PowerUnitSwitch::paintEvent(QPaintEvent*) {
  const auto& theme = ui::currentTheme();
  const auto& style = theme.segmentedButton;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath clip;
  clip.addRoundedRect(outline, kRadius, kRadius);
  // The fills are plain rectangles; the clip rounds their outer corners.
  painter.setClipPath(clip);
  for (const bool kg : {false, true}) {
    const bool selected = kg == perKilogram_;
    const QRect r = segmentRect(kg);
    painter.fillRect(r, selected ? style.selectedBackground : style.unselectedBackground);
    painter.setPen(selected ? style.selectedForeground : style.unselectedForeground);
    painter.setFont(theme.labelMedium.withWeight(selected ? 600 : 400).font());
    painter.drawText(r, Qt::AlignCenter, segmentText(kg));
  }
  // Clipping ends before the border is drawn, or the outer half of its stroke would be cut away.
  painter.setClipping(false);
  painter.setPen(QPen(style.border, std::max<qreal>(style.borderWidth, 0.5)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(outline, kRadius, kRadius);
  painter.drawLine(QPointF(kSegmentWidth, 0), QPointF(kSegmentWidth, kHeight));
}

}  // namespace vadavuv::training
