/*
 * Paints the start time of each slot of a day down a column of fixed size. The slot length set in
 * the constructor decides slotCount, which gives both the widget's height and the number of labels
 * painted.
 */
#include "vadavuv_ui_library/vadavuv_widgets/week_calendar/components/week_calendar_time_labels_column.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QPainter>

namespace vadavuv::ui {

namespace {

QColor labelsFaded(QColor c, qreal opacity) {
  c.setAlphaF(c.alphaF() * opacity);
  return c;
}

}  // namespace

// A slot length of zero or less becomes 60, because slotCount divides by it.
WeekCalendarTimeLabelsColumn::WeekCalendarTimeLabelsColumn(int slotMinutes, qreal slotHeight, qreal fontSize, int width,
                                                           qreal opacity, QWidget* parent)
    : QWidget(parent), slotMinutes_(slotMinutes > 0 ? slotMinutes : 60), slotHeight_(slotHeight), fontSize_(fontSize),
      opacity_(opacity) {
  setFixedWidth(width);
  setFixedHeight(static_cast<int>(slotHeight_ * slotCount()));
}

// Pads both parts to two digits: 570 gives 570 / 60 = 9 and 570 % 60 = 30, so "09:30".
QString WeekCalendarTimeLabelsColumn::slotLabel(int minutesOfDay) {
  return QStringLiteral("%1:%2").arg(minutesOfDay / 60, 2, 10, QLatin1Char('0')).arg(minutesOfDay % 60, 2, 10, QLatin1Char('0'));
}

void WeekCalendarTimeLabelsColumn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont f = font();
  f.setPixelSize(static_cast<int>(fontSize_));
  p.setFont(f);
  p.setPen(labelsFaded(currentTheme().colorScheme.onSurface, opacity_));
  for (int i = 0; i < slotCount(); ++i) {
    // Ends 8 pixels short of the right edge to leave a gap after the text.
    const QRectF r(0, i * slotHeight_, width() - 8, slotHeight_);
    p.drawText(r, Qt::AlignRight | Qt::AlignTop, slotLabel(i * slotMinutes_));
  }
}

}  // namespace vadavuv::ui

#include "moc_week_calendar_time_labels_column.cpp"
