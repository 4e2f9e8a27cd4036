/*
 * Lets the user pick a date range by clicking in two calendars that share one selection. Clicks
 * from either calendar go to `clickDate`, which updates the two ends, repaints both calendars and
 * reports the result. `setRange` loads a selection from outside and repaints without emitting
 * `rangeChanged`.
 */
#include "vadavuv_ui_library/time_range_picker/range_calendar_popup.h"

#include "vadavuv_ui_library/dialog/kit_style.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace vadavuv::ui {

RangeCalendarPopup::RangeCalendarPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup), header_(new QVBoxLayout()), first_(new QCalendarWidget(this)),
      second_(new QCalendarWidget(this)) {
  setFrameShape(QFrame::StyledPanel);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->addLayout(header_);
  auto* months = new QHBoxLayout();
  months->setSpacing(12);
  for (QCalendarWidget* c : {first_, second_}) {
    c->setGridVisible(false);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    c->setFirstDayOfWeek(Qt::Monday);
    c->setMinimumSize(260, 220);
    months->addWidget(c);
    connect(c, &QCalendarWidget::clicked, this, &RangeCalendarPopup::clickDate);
  }
  // The second month follows the first.
  connect(first_, &QCalendarWidget::currentPageChanged, this, [this](int y, int m) {
    const QDate next = QDate(y, m, 1).addMonths(1);
    second_->setCurrentPage(next.year(), next.month());
  });
  column->addLayout(months);
  kit::followTheme(this, [this] { paintSelection(); });
}

void RangeCalendarPopup::setRange(const std::optional<QDate>& start, const std::optional<QDate>& end) {
  start_ = start;
  end_ = end;
  // Without an end the start decides the month, and without either today does.
  const QDate anchor = end.value_or(start.value_or(QDate::currentDate()));
  first_->setCurrentPage(anchor.year(), anchor.month());
  paintSelection();
}

// A click on 10 May and then on 5 May gives 5 to 10 May, and a third click starts over. Clicking
// the same day twice gives a one-day range. Listeners are told after each click, so they also
// receive a start without an end.
void RangeCalendarPopup::clickDate(const QDate& date) {
  if (!start_ || end_) {
    start_ = date;
    end_.reset();
  } else if (date < *start_) {
    end_ = start_;
    start_ = date;
  } else {
    end_ = date;
  }
  paintSelection();
  Q_EMIT rangeChanged(start_, end_);
}

void RangeCalendarPopup::paintSelection() {
  QTextCharFormat none;
  QTextCharFormat inRange;
  inRange.setBackground(kit::withOpacity(kit::primary(this), 0.25));
  QTextCharFormat edge;
  edge.setBackground(kit::primary(this));
  edge.setForeground(kit::isDark(this) ? Qt::black : Qt::white);
  for (QCalendarWidget* c : {first_, second_}) {
    // A null date clears all date formats, which removes the previous range before the new one is
    // drawn.
    c->setDateTextFormat(QDate(), none);
    if (!start_) continue;
    const QDate last = end_.value_or(*start_);
    // Bounds the day-by-day work: a range whose ends lie more than 800 days apart shows only its
    // two ends.
    if (start_->daysTo(last) <= 800) {
      for (QDate d = *start_; d <= last; d = d.addDays(1)) c->setDateTextFormat(d, inRange);
    }
    // Painted after the days between, since a later format replaces the earlier one for the same
    // date.
    c->setDateTextFormat(*start_, edge);
    c->setDateTextFormat(last, edge);
  }
}

// A popup also closes on a click outside it, so the signal is tied to hiding rather than to a
// particular action.
void RangeCalendarPopup::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  Q_EMIT closed();
}

}  // namespace vadavuv::ui

#include "moc_range_calendar_popup.cpp"
