/*
 * Paints a row of weekday names over day numbers directly, with no child widgets. setDays stores
 * the days and asks for a repaint, and paintEvent divides the width after the leading gap equally
 * among them.
 */
#include "vadavuv_ui_library/vadavuv_widgets/week_calendar/components/week_calendar_day_header_row.h"

#include "l10n/calendar_names.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QPainter>
#include <QPainterPath>

namespace vadavuv::ui {

namespace {

QColor weekFaded(QColor c, qreal opacity) {
  // Scales the alpha the colour already has: 0.5 at an opacity of 0.1 becomes 0.05.
  c.setAlphaF(c.alphaF() * opacity);
  return c;
}

}  // namespace

WeekCalendarDayHeaderRow::WeekCalendarDayHeaderRow(int leadingWidth, QWidget* parent)
    : QWidget(parent), leadingWidth_(leadingWidth) {
  setFixedHeight(60);
}

QString WeekCalendarDayHeaderRow::weekdayName(int index) {
  return l10n::weekdayShortName(index);
}

// Names come from the position in the list, not from the date, so the caller must pass the days in
// weekday order, starting with the one weekdayName gives for 0.
void WeekCalendarDayHeaderRow::setDays(std::vector<WeekCalendarDayHeaderData> days) {
  days_ = std::move(days);
  QStringList names;
  for (std::size_t i = 0; i < days_.size(); ++i)
    names << weekdayName(static_cast<int>(i)) + QLatin1Char(' ') + QString::number(days_[i].date.day());
  // The painted text is not exposed as labels, so it is repeated here for assistive tools.
  setAccessibleDescription(names.join(QStringLiteral(", ")));
  update();
}

void WeekCalendarDayHeaderRow::paintEvent(QPaintEvent*) {
  if (days_.empty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& theme = currentTheme();
  const auto& cs = theme.colorScheme;
  // At a width of 760 with a gap of 60, seven days get 100 pixels each and the third starts at
  // 260.
  const qreal share = (width() - leadingWidth_) / static_cast<qreal>(days_.size());
  for (std::size_t i = 0; i < days_.size(); ++i) {
    const QRectF cell(leadingWidth_ + share * static_cast<qreal>(i), 0, share, height());
    const bool today = days_[i].isToday;
    if (today) {
      QPainterPath path;
      path.addRoundedRect(cell.adjusted(2, 0, -2, 0), 8, 8);
      p.fillPath(path, weekFaded(cs.primary, 0.1));
    }
    QFont nameFont = font();
    nameFont.setPointSizeF(9);
    nameFont.setWeight(QFont::DemiBold);
    p.setFont(nameFont);
    p.setPen(today ? cs.primary : cs.onSurface);
    p.drawText(QRectF(cell.left(), 8, cell.width(), 18), Qt::AlignCenter, weekdayName(static_cast<int>(i)));
    QFont dayFont = font();
    dayFont.setPointSizeF(12);
    dayFont.setWeight(today ? QFont::Bold : QFont::Normal);
    p.setFont(dayFont);
    p.setPen(today ? cs.primary : cs.onSurface);
    p.drawText(QRectF(cell.left(), 26, cell.width(), 26), Qt::AlignCenter, QString::number(days_[i].date.day()));
  }
}

}  // namespace vadavuv::ui

#include "moc_week_calendar_day_header_row.cpp"
