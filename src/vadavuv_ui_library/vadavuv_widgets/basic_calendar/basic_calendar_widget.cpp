/*
 * Shows the calendar around one anchor date as a month grid, a week of hour columns or a day page;
 * the constructor builds just the view that the configuration names. The arrows don't move the
 * anchor: next() and previous() work out the new date and hand it to a callback. The views get
 * their sessions from sessionsOn(), which applies the configuration's filters, and the week view
 * narrows them further with its own display flags. Week and day share one hover card, tracked by
 * overlay_ and hoveredId_, while the month's cells own their popups; closeOverlay() closes both
 * kinds.
 */
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_widget.h"

#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_month_day.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/day_page_parts.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include "l10n/calendar_names.h"
#include "l10n/period_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/tag_texts.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

namespace vadavuv::ui {

namespace {
QString monthName(const QDate& d) { return l10n::monthName(d.month()); }
// Qt counts weekdays from 1 (Monday) to 7 (Sunday), the name table from 0, hence the -1.
QString weekdayOf(const QDate& d) { return l10n::weekdayName(d.dayOfWeek() - 1); }

QColor faded(QColor c, double a) {
  c.setAlphaF(a);
  return c;
}
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kPlannedBlue = QColor::fromRgba(0xFF2196F3);
const QColor kDoneOrange = QColor::fromRgba(0xFFFF9800);

// Completed is tested first, so a session that is both planned and completed is green; orange is
// left for one that is neither.
QColor sessionColor(const CalendarSession& s) {
  if (s.isCompleted) return kGreen;
  return s.isPlanned ? kPlannedBlue : kDoneOrange;
}

// Plain text is forced because titles and tag names are data: with QLabel's automatic detection a
// title such as "<b>Run</b>" would be rendered as markup.
QLabel* label(const QString& text, QWidget* parent, const QString& name = {}) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  if (!name.isEmpty()) l->setObjectName(name);
  return l;
}

// A raised panel over the window in the theme's colours.
QString overlayStyle(const QString& name) {
  // The rule selects by object name, so the border and background stay off the labels inside the
  // panel; the panel's object name must equal the name passed here.
  const auto& scheme = currentTheme().colorScheme;
  return QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:6px;}")
      .arg(name, scheme.surfaceContainerHigh.name(), scheme.outlineVariant.name());
}

}  // namespace

// First day shown in the grid, on or before the 1st. The offset is the number of days borrowed
// from the previous month: with the 1st on a Wednesday (3) it is 2 for a Monday start and 3 for a
// Sunday start; with the 1st on a Sunday (7) it is 6 and 0.
QDate monthGridStart(const QDate& displayedMonth, bool startOnMonday) {
  const QDate first(displayedMonth.year(), displayedMonth.month(), 1);
  const int offset = startOnMonday ? first.dayOfWeek() - 1 : first.dayOfWeek() % 7;
  return first.addDays(-offset);
}

// Weeks needed to hold the borrowed days and the whole month, rounded up by the +6. An offset of 6
// with 31 days gives 43 / 7 = 6 rows; a 28-day February starting on the grid's first weekday gives
// 34 / 7 = 4.
int monthGridRows(const QDate& displayedMonth, bool startOnMonday) {
  const QDate first(displayedMonth.year(), displayedMonth.month(), 1);
  const int offset = static_cast<int>(monthGridStart(first, startOnMonday).daysTo(first));
  return (offset + first.daysInMonth() + 6) / 7;
}

// The same offset rule as monthGridStart(), counted from the anchor itself: a Sunday goes back 6
// days for a Monday start and stays put for a Sunday start.
QDate weekGridStart(const QDate& anchor, bool startOnMonday) {
  return anchor.addDays(-(startOnMonday ? anchor.dayOfWeek() - 1 : anchor.dayOfWeek() % 7));
}

// Both ends are local midnights and the end is the midnight that opens the last day shown, so a
// caller that wants that whole day must include it. A five-row month ends 5 * 7 - 1 = 34 days
// after its start; a day's range has two equal ends.
DateTimeRange basicCalendarRangeFor(BasicCalendarViewMode mode, const QDate& anchor, bool startOnMonday) {
  auto midnight = [](const QDate& d) { return QDateTime(d, QTime(0, 0)); };
  switch (mode) {
    case BasicCalendarViewMode::month: {
      const QDate start = monthGridStart(anchor, startOnMonday);
      return {midnight(start), midnight(start.addDays(monthGridRows(anchor, startOnMonday) * 7 - 1))};
    }
    case BasicCalendarViewMode::week: {
      const QDate start = weekGridStart(anchor, startOnMonday);
      return {midnight(start), midnight(start.addDays(6))};
    }
    case BasicCalendarViewMode::day:
      break;
  }
  return {midnight(anchor), midnight(anchor)};
}

QString monthHeaderTitle(const QDate& month) { return monthName(month) + u' ' + QString::number(month.year()); }

QString weekHeaderTitle(const QDate& weekStart) { return l10n::calendarWeekTitle(weekStart); }

QString dayHeaderTitle(const QDate& day) { return l10n::calendarDayTitle(day); }

// The week grid gives each hour 60 px. The block stands at the top of its starting hour, so both
// 07:00 and 07:45 give 420.
int weekBlockTop(const QTime& start) { return start.hour() * 60; }

// One pixel per minute, with an hour assumed when the duration is absent. The floor of 24 px keeps
// a line of text readable: 10 minutes gives 24, 90 minutes gives 90.
int weekBlockHeight(std::optional<qint64> durationSeconds) {
  const double minutes = durationSeconds ? *durationSeconds / 60.0 : 60.0;
  return std::max(24, static_cast<int>(minutes));
}

// Leftover seconds are dropped: 5400 s is 1 h 30 min, 3659 s is written as a bare hour, and 45 s
// as 0 minutes.
QString weekBlockDurationText(qint64 seconds) {
  const qint64 h = seconds / 3600, m = (seconds / 60) % 60;
  if (h == 0) return l10n::minutesText(m);
  if (m == 0) return l10n::hoursMinutesText(h, 0, /*omitZeroMinutes=*/true);
  return l10n::uiText(l10n::CommonText::durationHoursMinutesCompact).arg(h).arg(m);
}

// Places the card 8 px right of the block, or left of it when it would come within 16 px of the
// window's right edge; the height is taken as 120 px. In a 900 x 600 window a 100-px-wide block at
// (600, 500) with a 240-px card needs 948 > 884, so x becomes 600 - 248 = 352, and 620 > 584 lifts
// y to 464. The top margin is checked last and wins in a low window.
QPoint hoverCardPosition(const QRect& block, const QSize& window, int cardWidth) {
  const int x = block.x(), y = block.y(), w = block.width();
  int dx = w + 8;
  if (x + w + 8 + cardWidth > window.width() - 16) dx = -(cardWidth + 8);
  int dy = 0;
  if (y + 120 > window.height() - 16) dy = window.height() - y - 120 - 16;
  if (y + dy < 16) dy = 16 - y;
  return {x + dx, y + dy};
}

// ---- month -------------------------------------------------------------------------------

class BasicCalendarWidget::MonthGrid : public QWidget {
 public:
  // Makes one cell per day for whole weeks, in date order, so that a cell's index in cells_ is its
  // distance in days from start(); cell() depends on that. The owner's anchor, configuration, data
  // and today_ must be set before this runs, as they are read here.
  explicit MonthGrid(BasicCalendarWidget* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("basicCalendarMonthGrid"));
    setMinimumHeight(160);
    const int month = owner_->anchor_.month();
    for (int k = 0; k < rows() * 7; ++k) {
      const QDate day = start().addDays(k);
      // Stays unset when the day has no entry, which the cell can tell apart from an empty list.
      std::optional<std::vector<BasicCalendarMetric>> metrics;
      if (auto it = owner_->metrics_.find(day); it != owner_->metrics_.end()) metrics = it->second;
      // The neighbouring months' days have no tap of their own; their popup opens all the same.
      std::function<void()> onTap;
      if (day.month() == month) onTap = [] {};
      auto* cell = new BasicCalendarMonthDay(day, owner_->sessionsOn(day), std::move(metrics), std::move(onTap), this);
      // Replaces the date the cell read from the clock, so that all cells agree with the
      // calendar's own today_.
      cell->setToday(owner_->today_);
      cells_.push_back(cell);
    }
  }
  QDate start() const { return monthGridStart(owner_->anchor_, owner_->configuration_.startOnMonday); }
  int rows() const { return monthGridRows(owner_->anchor_, owner_->configuration_.startOnMonday); }
  int labelHeight() const { return owner_->configuration_.showWeekDayLabels ? 24 : 0; }
  // The day's index gives the column (k % 7) and the row (k / 7); a day outside the grid gives an
  // empty rectangle. At 700 x 524 with labels and five rows, day 9 is in column 2, row 1, at (200,
  // 124) and 100 x 100. Positions are computed in floating point and rounded at the end, so the
  // rounding doesn't add up across the columns.
  QRect cellRect(const QDate& day) const {
    const qint64 k = start().daysTo(day);
    if (k < 0 || k >= rows() * 7) return {};
    const double cw = width() / 7.0, ch = (height() - labelHeight()) / double(rows());
    return QRectF((k % 7) * cw, labelHeight() + (k / 7) * ch, cw, ch).toRect();
  }
  BasicCalendarMonthDay* cell(const QDate& day) const {
    const qint64 k = start().daysTo(day);
    return k < 0 || k >= qint64(cells_.size()) ? nullptr : cells_[std::size_t(k)];
  }
  const std::vector<BasicCalendarMonthDay*>& cells() const { return cells_; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // No layout manages the cells; this is where they get their geometry. The 1-px inset on each
    // side leaves a gap between neighbours.
    for (auto* c : cells_) c->setGeometry(cellRect(c->dayDate()).adjusted(1, 1, -1, -1));
  }
  void paintEvent(QPaintEvent*) override {
    // The initials are painted on the grid itself, in the strip that cellRect() keeps free above
    // the cells, so the 24 here must match labelHeight().
    if (!labelHeight()) return;
    QPainter p(this);
    const auto& theme = currentTheme();
    QFont small = theme.bodySmall.font();
    small.setPixelSize(10);
    const QStringList initials = owner_->configuration_.startOnMonday ? QStringList{"M", "T", "W", "T", "F", "S", "S"}
                                                                      : QStringList{"S", "M", "T", "W", "T", "F", "S"};
    p.setFont(small);
    p.setPen(faded(theme.colorScheme.onSurface, 0.6));
    for (int c = 0; c < 7; ++c) p.drawText(QRectF(c * width() / 7.0, 0, width() / 7.0, 24), Qt::AlignCenter, initials[c]);
  }

 private:
  BasicCalendarWidget* owner_;
  std::vector<BasicCalendarMonthDay*> cells_;
};

// ---- week --------------------------------------------------------------------------------

namespace {
// One session in a day column of the week. It paints itself and reports the pointer's coming and
// going through hover_, leaving the card to the view; the callback must therefore be set.
class WeekBlock : public QWidget {
 public:
  WeekBlock(CalendarSession session, bool details, std::function<void(WeekBlock*, bool)> hover, QWidget* parent)
      : QWidget(parent), session_(std::move(session)), details_(details), hover_(std::move(hover)) {
    // isPlanned decides the object name while isCompleted decides the colour, so a session that is
    // both is named as planned and painted green.
    setObjectName(session_.isPlanned ? QStringLiteral("weekPlannedBlock") : QStringLiteral("weekCompletedBlock"));
    setAttribute(Qt::WA_Hover);
    setToolTip({});
  }
  const CalendarSession& session() const { return session_; }

 protected:
  void enterEvent(QEnterEvent*) override { hover_(this, true); }
  void leaveEvent(QEvent*) override { hover_(this, false); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = sessionColor(session_);
    p.setPen(QPen(faded(session_.isCompleted ? kGreen : c, session_.isCompleted ? 0.3 : 0.5), 1));
    p.setBrush(faded(c, 0.1));
    // The half-pixel inset puts the 1-px outline on whole pixels and keeps it inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QFont f = currentTheme().bodySmall.font();
    f.setPixelSize(10);
    const QFontMetrics fm(f);
    p.setFont(f);
    p.setPen(c);
    paintLucideIcon(p, QRectF(3, 2, 12, fm.height()), getSportIcon(session_.sportType), c, 10);
    p.drawText(QRect(17, 2, width() - 20, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(session_.title, Qt::ElideRight, width() - 20));
    // The real duration, not the clamped height, decides how many lines appear. As a minute is a
    // pixel, the limits 30, 42 and 52 stand for the room each further line needs: a planned
    // 45-minute session gets the details line and its TSS but no splits. An absent duration counts
    // as 60 and so passes all three.
    const int raw = session_.durationSeconds ? int(*session_.durationSeconds / 60) : 60;
    if (!details_ || raw <= 30) return;
    QStringList parts{session_.startTime.toString(QStringLiteral("HH:mm"))};
    if (session_.durationSeconds) parts << weekBlockDurationText(*session_.durationSeconds);
    if (session_.distanceMeters) parts << DataFormatters::formatDistance(*session_.distanceMeters);
    p.setPen(faded(currentTheme().colorScheme.onSurface, 0.6));
    int y = 2 + fm.height();
    p.drawText(QRect(3, y, width() - 6, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(parts.join(u' '), Qt::ElideRight, width() - 6));
    // TSS and splits are for planned sessions; others end with the details line.
    if (!session_.isPlanned) return;
    if (raw > 42 && session_.tss) {
      // y moves down just when the TSS is drawn, so without one the splits take its place.
      y += fm.height();
      p.drawText(QRect(3, y, width() - 6, fm.height()), Qt::AlignLeft, QStringLiteral("TSS ") + QString::number(std::lround(*session_.tss)));
    }
    if (raw > 52 && session_.splitCount && *session_.splitCount > 0) {
      y += fm.height();
      p.drawText(QRect(3, y, width() - 6, fm.height()), Qt::AlignLeft, l10n::uiText(l10n::CommonText::calendarSplitsPrefix) + QString::number(*session_.splitCount));
    }
  }

 private:
  CalendarSession session_;
  bool details_;
  std::function<void(WeekBlock*, bool)> hover_;
};
}  // namespace

class BasicCalendarWidget::WeekView : public QWidget {
 public:
  // Stacks the display menu's button, the day headers and the scrolled hour grid. rebuild() comes
  // last because it fills headerRow_ and scroll_, which must exist by then.
  explicit WeekView(BasicCalendarWidget* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("basicCalendarWeekView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* settings = new QHBoxLayout;
    settings->addStretch(1);
    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName(QStringLiteral("weekDisplayMenu"));
    menuButton_->setToolTip(l10n::uiText(l10n::CommonText::calendarDisplayOptions));
    menuButton_->setFont(lucideFont(16));
    menuButton_->setText(lucideGlyph(LucideIcon::settings));
    menuButton_->setAutoRaise(true);
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(menuButton_);
    menu_->setObjectName(QStringLiteral("weekDisplayMenuList"));
    menuButton_->setMenu(menu_);
    // The entries are made anew at each opening, so their "hide" or "show" wording follows the
    // current flags.
    connect(menu_, &QMenu::aboutToShow, this, [this] { fillMenu(); });
    settings->addWidget(menuButton_);
    column->addLayout(settings);
    headerRow_ = new QWidget(this);
    column->addWidget(headerRow_);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("weekHourScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll_, 1);
    rebuild();
  }

  bool flag(int i) const { return flags_[i]; }
  const WeekDisplay& flags() const { return flags_; }
  // Equal flags return early, which spares the rebuild and keeps the scrolled grid as it is.
  void setFlags(const WeekDisplay& flags) {
    if (flags == flags_) return;
    flags_ = flags;
    rebuild();
  }
  void toggle(int i) {
    flags_[i] = !flags_[i];
    // The card belongs to a block that rebuild() is about to delete and whose leave event may then
    // never come, so it is closed first.
    owner_->closeOverlay();
    rebuild();
  }
  QMenu* menu() const { return menu_; }

 private:
  void fillMenu() {
    menu_->clear();
    using l10n::CommonText;
    struct Item {
      const char* value;
      CommonText on, off;
    };
    // The order is tied to flags_: entry i switches flag i, and rebuild() reads the flags by the
    // same numbers (0 hour labels, 1 session details, 3 planned, 4 completed). The first text of a
    // pair is shown while the flag is on.
    static const Item items[] = {
        {"toggle_time_labels", CommonText::calendarHideTimeLabels, CommonText::calendarShowTimeLabels},
        {"toggle_session_details", CommonText::calendarHideSessionDetails, CommonText::calendarShowSessionDetails},
        {"toggle_session_tap", CommonText::calendarDisableSessionTap, CommonText::calendarEnableSessionTap},
        {"toggle_planned", CommonText::calendarHidePlannedSessions, CommonText::calendarShowPlannedSessions},
        {"toggle_completed", CommonText::calendarHideCompletedSessions, CommonText::calendarShowCompletedSessions}};
    for (int i = 0; i < 5; ++i) {
      auto* a = menu_->addAction(l10n::uiText(flags_[i] ? items[i].on : items[i].off));
      // The data string identifies the action whatever language its text is in.
      a->setData(QLatin1String(items[i].value));
      connect(a, &QAction::triggered, this, [this, i] { toggle(i); });
    }
  }

  // Replaces the day headers and the whole hour grid from the owner's anchor, sessions and the
  // current flags. Pointers to earlier blocks or columns are invalid afterwards.
  void rebuild() {
    const bool labels = flags_[0];
    const QDate start = weekGridStart(owner_->anchor_, owner_->configuration_.startOnMonday);
    // The old layout has to go first: Qt refuses a second layout on a widget that still has one.
    // Deleting a layout doesn't delete its widgets, so the labels are deleted separately;
    // findChildren() returns a list of its own, which stays valid meanwhile.
    delete headerRow_->layout();
    for (auto* c : headerRow_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete c;
    auto* header = new QHBoxLayout(headerRow_);
    // The right margin makes room for the vertical scroll bar and the 48 px below equals the width
    // of the hour labels, so the headers stand over their columns.
    header->setContentsMargins(0, 0, scroll_->verticalScrollBar() ? 12 : 0, 0);
    header->setSpacing(0);
    if (labels) header->addSpacing(48);
    const auto& scheme = currentTheme().colorScheme;
    for (int d = 0; d < 7; ++d) {
      const QDate day = start.addDays(d);
      auto* l = label(l10n::weekdayShortName(day.dayOfWeek() - 1) + u'\n' + QString::number(day.month()) + u'/' +
                          QString::number(day.day()),
                      headerRow_, QStringLiteral("weekDayHeader"));
      l->setAlignment(Qt::AlignCenter);
      if (day == owner_->today_) {
        l->setStyleSheet(QStringLiteral("color:%1;font-weight:700;").arg(scheme.primary.name()));
      }
      header->addWidget(l, 1);
    }

    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("weekHourGrid"));
    // 24 hours at 60 px, the scale that weekBlockTop(), weekBlockHeight(), the hour labels and the
    // columns' lines share; changing it means changing them all.
    grid->setFixedHeight(24 * 60);
    auto* row = new QHBoxLayout(grid);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (labels) {
      auto* times = new QWidget(grid);
      times->setObjectName(QStringLiteral("weekTimeLabels"));
      times->setFixedWidth(48);
      for (int h = 0; h < 24; ++h) {
        auto* t = label(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')), times);
        t->setGeometry(0, h * 60, 44, 16);
        t->setAlignment(Qt::AlignRight | Qt::AlignTop);
      }
      row->addWidget(times);
    }
    for (int d = 0; d < 7; ++d) {
      const QDate day = start.addDays(d);
      auto* col = new DayColumn(day, owner_->today_, grid);
      row->addWidget(col, 1);
      // A session that is both planned and completed goes into both lists and gets two blocks when
      // both flags are on; one that is neither gets none. Planned blocks are created first, so
      // completed ones lie on top where they overlap.
      std::vector<CalendarSession> planned, completed;
      for (const auto& s : owner_->sessionsOn(day)) {
        if (s.isPlanned && flags_[3]) planned.push_back(s);
        if (s.isCompleted && flags_[4]) completed.push_back(s);
      }
      for (auto* list : {&planned, &completed})
        for (const auto& s : *list) {
          auto* block = new WeekBlock(s, flags_[1], [this](WeekBlock* b, bool in) { hover(b, in); }, col);
          // Top and height are fixed here; x and width wait for the column's resizeEvent(), as the
          // column has no final width yet.
          col->blocks.push_back({block, weekBlockTop(s.startTime), weekBlockHeight(s.durationSeconds)});
        }
    }
    // The scroll area takes ownership of the new grid and deletes the previous one with its
    // columns and blocks.
    scroll_->setWidget(grid);
  }

  // One day's column: it keeps the vertical place of each block and stretches the blocks to its
  // own width. Sessions at the same hour are not put side by side but overlap.
  struct DayColumn : QWidget {
    struct Placed {
      QWidget* block;
      int top, height;
    };
    DayColumn(QDate d, QDate today, QWidget* parent) : QWidget(parent), day(d), today_(today) {
      setObjectName(QStringLiteral("weekDayColumn"));
    }
    QDate day, today_;
    std::vector<Placed> blocks;
    void resizeEvent(QResizeEvent*) override {
      for (const auto& b : blocks) b.block->setGeometry(2, b.top, std::max(4, width() - 4), b.height);
    }
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      const auto& scheme = currentTheme().colorScheme;
      // Future days and today get a tint, past days none; an unset container colour falls back to
      // its base colour.
      if (day > today_) p.fillRect(rect(), faded(scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface, 0.3));
      if (day == today_) p.fillRect(rect(), faded(scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary, 0.2));
      p.setPen(faded(scheme.outlineVariant, 0.6));
      p.drawLine(0, 0, 0, height());
      // Each line is the last pixel row of its hour, so the 24th falls on 1439, still inside the
      // 1440-px column.
      for (int h = 1; h <= 24; ++h) p.drawLine(0, h * 60 - 1, width(), h * 60 - 1);
    }
  };

  void hover(WeekBlock* block, bool entering) {
    if (entering) {
      owner_->showHoverCard(block->session(), block);
    } else if (owner_->hoveredId_ == block->session().id) {
      owner_->closeOverlay();
    }
  }

  BasicCalendarWidget* owner_;
  WeekDisplay flags_ = kWeekShowsAll;
  QToolButton* menuButton_;
  QMenu* menu_;
  QWidget* headerRow_;
  QScrollArea* scroll_;
};

// ---- the calendar ------------------------------------------------------------------------

BasicCalendarWidget::BasicCalendarWidget(BasicCalendarConfiguration configuration, SessionsByDay sessions,
                                         MetricsByDay metrics, QDate anchor, Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      configuration_(std::move(configuration)),
      sessions_(std::move(sessions)),
      metrics_(std::move(metrics)),
      anchor_(anchor),
      callbacks_(std::move(callbacks)),
      today_(QDate::currentDate()) {
  setObjectName(QStringLiteral("basicCalendarWidget"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* header = new QHBoxLayout;
  auto* prev = new VadavuvIconButton(LucideIcon::chevronLeft, 16, true, this);
  prev->setObjectName(QStringLiteral("basicCalendarPrevious"));
  auto* next = new VadavuvIconButton(LucideIcon::chevronRight, 16, true, this);
  next->setObjectName(QStringLiteral("basicCalendarNext"));
  // The arrows get tooltips in the month view alone.
  if (configuration_.viewMode == BasicCalendarViewMode::month) {
    prev->setTooltipText(l10n::uiText(l10n::CommonText::calendarPreviousMonth));
    next->setTooltipText(l10n::uiText(l10n::CommonText::calendarNextMonth));
  }
  prev->setOnPressed([this] { previous(); });
  // this-> is needed because the local button named next hides the method; the title label below
  // has the same clash.
  next->setOnPressed([this] { this->next(); });
  auto* title = label(this->title(), this, QStringLiteral("basicCalendarTitle"));
  title->setFont(currentTheme().titleMedium.font());
  title->setAlignment(Qt::AlignCenter);
  header->addWidget(prev);
  header->addWidget(title, 1);
  header->addWidget(next);
  column->addLayout(header);
  // The views read the members through their owner, so they are made after the initializer list
  // has filled them. Other methods test month_ and week_ for null to learn which view exists.
  switch (configuration_.viewMode) {
    case BasicCalendarViewMode::month:
      month_ = new MonthGrid(this);
      column->addWidget(month_, 1);
      break;
    case BasicCalendarViewMode::week:
      week_ = new WeekView(this);
      column->addWidget(week_, 1);
      break;
    case BasicCalendarViewMode::day:
      column->addWidget(buildDayView(this), 1);
      break;
  }
}

// The hover card is a child of the window, not of the calendar, and would outlive it. The body
// runs before the child widgets are destroyed, so the month's cells can still be asked to close
// their popups.
BasicCalendarWidget::~BasicCalendarWidget() { closeOverlay(); }

QString BasicCalendarWidget::title() const {
  switch (configuration_.viewMode) {
    case BasicCalendarViewMode::month:
      return monthHeaderTitle(anchor_);
    case BasicCalendarViewMode::week:
      // The week is named after its first day, not after the anchor, so any anchor in the same
      // week gives the same title.
      return weekHeaderTitle(weekGridStart(anchor_, configuration_.startOnMonday));
    case BasicCalendarViewMode::day:
      break;
  }
  return dayHeaderTitle(anchor_);
}

// Returns copies, in stored order, and an empty list for a day without an entry. The two filters
// work separately: a session both planned and completed is dropped if either kind is switched off,
// and one that is neither passes both.
std::vector<CalendarSession> BasicCalendarWidget::sessionsOn(const QDate& day) const {
  std::vector<CalendarSession> out;
  auto it = sessions_.find(day);
  if (it == sessions_.end()) return out;
  for (const auto& s : it->second) {
    if (s.isCompleted && !configuration_.showCompletedSessions) continue;
    if (s.isPlanned && !configuration_.showPlannedSessions) continue;
    out.push_back(s);
  }
  return out;
}

// Without a week view the answer is the all-on default, and setWeekDisplay() does nothing.
BasicCalendarWidget::WeekDisplay BasicCalendarWidget::weekDisplay() const {
  return week_ ? week_->flags() : kWeekShowsAll;
}

void BasicCalendarWidget::setWeekDisplay(const WeekDisplay& display) {
  if (week_) week_->setFlags(display);
}

void BasicCalendarWidget::setDayTags(TagsByDay tags) {
  tags_ = std::move(tags);
  update();
  if (month_) month_->update();
}

void BasicCalendarWidget::setToday(const QDate& today) {
  today_ = today;
  if (month_)
    for (auto* cell : month_->cells()) cell->setToday(today);
  update();
}

// A month cell's popup comes first, then the week or day hover card; null means that nothing is
// open.
QWidget* BasicCalendarWidget::openOverlay() const {
  if (month_)
    for (auto* cell : month_->cells())
      if (cell->overlay()) return cell->overlay();
  return overlay_.data();
}

// Builds the page once from the anchor's metrics and filtered sessions: heading, metrics if there
// are any, then either the "no sessions" box or a card per session followed by all their tags. A
// tag carried by two sessions appears twice.
QWidget* BasicCalendarWidget::buildDayView(QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("basicCalendarDayView"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget;
  auto* col = new QVBoxLayout(page);
  col->setAlignment(Qt::AlignTop);
  auto* weekday = label(weekdayOf(anchor_), page);
  QFont big = currentTheme().titleLarge.withWeight(700).font();
  weekday->setFont(big);
  col->addWidget(weekday);
  col->addWidget(label(monthName(anchor_) + u' ' + QString::number(anchor_.day()) + QStringLiteral(", ") +
                           QString::number(anchor_.year()),
                       page));
  if (auto it = metrics_.find(anchor_); it != metrics_.end() && !it->second.empty()) {
    col->addWidget(label(l10n::uiText(l10n::CommonText::calendarMetrics), page));
    col->addWidget(new WrappedMetricDisplay(it->second, page));
  }
  const auto sessions = sessionsOn(anchor_);
  if (sessions.empty()) {
    auto* none = label(l10n::uiText(l10n::CommonText::calendarNoSessionsScheduled), page, QStringLiteral("dayNoSessions"));
    none->setAlignment(Qt::AlignCenter);
    none->setStyleSheet(QStringLiteral("font-style:italic;border:1px solid palette(mid);border-radius:4px;padding:12px;"));
    col->addWidget(none);
  } else {
    col->addWidget(label(l10n::uiText(l10n::CommonText::calendarSessionsCount).arg(sessions.size()), page));
    std::vector<CalendarSessionTag> tags;
    for (const auto& s : sessions) {
      auto* card = new SessionDetailCard(s, {}, page);
      // Planned sessions show their hover card, as in the week.
      if (s.isPlanned)
        card->setOnHover([this, s, card](bool in) {
          if (in) {
            showHoverCard(s, card, true);
          } else if (hoveredId_ == s.id) {
            closeOverlay();
          }
        });
      col->addWidget(card);
      for (const auto& t : s.richTags) tags.push_back(t);
    }
    if (!tags.empty()) {
      col->addWidget(label(l10n::uiText(l10n::TagText::tagsTitle), page));
      col->addWidget(new TagChipRow(std::move(tags), page));
    }
  }
  scroll->setWidget(page);
  return scroll;
}

// Closes the popups of the month's cells and the shared hover card. With nothing open it does no
// more than clear the id, so callers needn't check first.
void BasicCalendarWidget::closeOverlay() {
  if (month_)
    for (auto* cell : month_->cells()) cell->closeOverlay();
  // Hidden at once: the deletion waits for the event loop.
  if (overlay_) {
    overlay_->hide();
    overlay_->deleteLater();
  }
  overlay_ = nullptr;
  // Without this, a leave event could still match the session whose card is gone.
  hoveredId_.clear();
}

// Shows the session's card beside block, replacing the one that is open. dayPage chooses the
// narrower card with fewer lines. The card is recorded in overlay_ and hoveredId_ at the very end,
// because closeOverlay() near the start clears both.
void BasicCalendarWidget::showHoverCard(const CalendarSession& session, QWidget* block, bool dayPage) {
  // The same session's card is already up; rebuilding it would make it flicker.
  if (hoveredId_ == session.id && overlay_) return;
  closeOverlay();
  QWidget* win = window();
  // A hidden or zero-width block has no useful place to stand beside; the earlier card is closed
  // by now, so none remains.
  if (!block->isVisible() || block->width() <= 0) return;
  // Being a child of the window, the card can reach beyond the scroll area that clips the block.
  auto* card = new QFrame(win);
  card->setObjectName(QStringLiteral("calendarHoverCard"));
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet(overlayStyle(QStringLiteral("calendarHoverCard")));
  // The day page's cards are 220 px wide, the week's 240.
  const int cardWidth = dayPage ? 220 : 240;
  card->setFixedWidth(cardWidth);
  // If the card took the pointer, the block under it would get a leave event and close the card
  // again.
  card->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* col = new QVBoxLayout(card);
  // The template's title goes before the session's own. An empty template title still counts as
  // present, so it leads to the default text.
  QString title = session.templateTitle.value_or(session.title);
  if (title.isEmpty()) title = l10n::uiText(l10n::HomeText::homeCalPlannedSession);
  col->addWidget(label(title, card, QStringLiteral("calendarHoverCardTitle")));
  QString line = sportDisplayName(session.sportType) + QStringLiteral(" · ") + session.startTime.toString(QStringLiteral("HH:mm"));
  if (session.durationSeconds) line += QStringLiteral(" · ") + DataFormatters::formatDuration(std::chrono::seconds(*session.durationSeconds));
  col->addWidget(label(line, card));
  // The day page's card leaves out the distance and the splits.
  if (session.distanceMeters && !dayPage) col->addWidget(label(DataFormatters::formatDistance(*session.distanceMeters), card));
  if (session.splitCount && !dayPage)
    col->addWidget(label(l10n::uiText(l10n::CommonText::calendarHoverSplits).arg(*session.splitCount), card,
                         QStringLiteral("calendarHoverCardSplits")));
  col->addWidget(label(l10n::uiText(session.isCompleted ? l10n::CommonText::calendarCompleted
                                         : session.isPlanned ? l10n::CommonText::calendarPlanned : l10n::CommonText::calendarActive),
                       card, QStringLiteral("calendarHoverCardStatus")));
  card->adjustSize();
  // The position is worked out in window coordinates, the card's parent being the window; the
  // block's own coordinates are relative to its column or page.
  const QRect inWindow(block->mapTo(win, QPoint(0, 0)), block->size());
  card->move(hoverCardPosition(inWindow, win->size(), cardWidth));
  // A child added to a window that is already visible stays hidden until shown explicitly.
  card->show();
  card->raise();
  overlay_ = card;
  hoveredId_ = session.id;
}

// Reports the next period's date and leaves anchor_ as it is; an unset callback makes the arrow do
// nothing.
void BasicCalendarWidget::next() {
  switch (configuration_.viewMode) {
    case BasicCalendarViewMode::month:
      // Going through the 1st keeps the step even: 31 January gives 1 February, where adding a
      // month to the 31st would land on February's last day.
      if (callbacks_.onMonthChanged) callbacks_.onMonthChanged(QDate(anchor_.year(), anchor_.month(), 1).addMonths(1));
      break;
    case BasicCalendarViewMode::week:
      // Steps from the start of the week, so a Wednesday anchor with a Monday start reports the
      // following Monday.
      if (callbacks_.onWeekChanged) callbacks_.onWeekChanged(weekGridStart(anchor_, configuration_.startOnMonday).addDays(7));
      break;
    case BasicCalendarViewMode::day:
      if (callbacks_.onDayChanged) callbacks_.onDayChanged(anchor_.addDays(1));
      break;
  }
}

// The mirror of next(): the first of the month before, the start of the week before, or the day
// before.
void BasicCalendarWidget::previous() {
  switch (configuration_.viewMode) {
    case BasicCalendarViewMode::month:
      if (callbacks_.onMonthChanged) callbacks_.onMonthChanged(QDate(anchor_.year(), anchor_.month(), 1).addMonths(-1));
      break;
    case BasicCalendarViewMode::week:
      if (callbacks_.onWeekChanged) callbacks_.onWeekChanged(weekGridStart(anchor_, configuration_.startOnMonday).addDays(-7));
      break;
    case BasicCalendarViewMode::day:
      if (callbacks_.onDayChanged) callbacks_.onDayChanged(anchor_.addDays(-1));
      break;
  }
}

}  // namespace vadavuv::ui

#include "moc_basic_calendar_widget.cpp"
