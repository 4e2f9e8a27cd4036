/*
 * Shows one month as a grid of days and opens a single day in a dialog.
 * MonthCalendarView::rebuild() lays out six weeks and makes a MonthDayWidget for each day of the
 * month, which reads its sessions once and keeps them as strips to paint. A calendar or template
 * change rebuilds the grid and replaces the cells, so a cell passes menus, dialogs and drops to
 * the event loop instead of running them in its own handler. DayDetailDialog reuses the week
 * view's day column to show the hours. The calendar and planning states in the context must not be
 * null.
 */
#include "features/planning/screens/month_calendar_view.h"

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/week_calendar_view.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/state/planning_state.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/vadavuv_widgets/week_calendar/components/week_calendar_time_labels_column.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>
#include "l10n/calendar_names.h"
#include "l10n/texts/planning_texts.h"

namespace vadavuv::planning {

namespace {

// The given full hour of a day: 0 for moving the calendar or planning from the menu, 9 for a
// template dropped on a day.
QDateTime at(const QDate& d, int hour) { return QDateTime(d, QTime(hour, 0)); }

}  // namespace

// ---- MonthDayWidget ----

MonthDayWidget::MonthDayWidget(const QDate& date, const PlanningScreenContext& ctx, QWidget* parent)
    : QWidget(parent), date_(date), ctx_(ctx) {
  setObjectName(QStringLiteral("monthDay_") + date.toString(Qt::ISODate));
  setAccessibleName(date.toString(Qt::ISODate));
  setAcceptDrops(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMouseTracking(true);
  // With this policy Qt sends right clicks as ordinary mouse events and does not pass a context
  // menu request on to the parent, so mousePressEvent alone opens the menu.
  setContextMenuPolicy(Qt::PreventContextMenu);
  setCursor(Qt::PointingHandCursor);
  setToolTip(l10n::uiText(l10n::PlanningText::planningMonthCellTip));
  // The sessions are read here and not while painting. A later change reaches the screen through a
  // new cell, made by MonthCalendarView::rebuild().
  const auto planned = ctx_.calendar->getPlannedSessionsForDate(date);
  const auto performed = ctx_.calendar->getTrainingSessionsForDate(date);
  int linked = 0;
  for (const auto& item : planned) {
    const auto t = ctx_.planning->templateById(item.templateId);
    // A planned session whose template is not found still gets a strip, with a general title and
    // the colour of the type "other". Planned strips come before performed ones, so in a small
    // cell the performed ones are the first to be left out.
    strips_.push_back({t ? t->title : l10n::uiText(l10n::PlanningText::planningSession), monthWorkoutTypeColor(t ? t->workoutType : WorkoutType::other), true});
    if (item.isLinked) ++linked;
  }
  for (const auto& item : performed)
    strips_.push_back({ui::sportDisplayName(item.type) + QStringLiteral(" · ") + formatStripDuration(item.durationSeconds),
                       monthTypeColorFromString(item.type), false});
  const QDate today = QDate::currentDate();
  const int total = static_cast<int>(planned.size());
  // Only past days with something planned get a count. With two of three planned sessions linked
  // it reads "2/3" in the unlinked colour; "3/3" takes the linked colour and "0/3" a faint grey.
  if (date_ < today && total > 0) {
    completion_ = QStringLiteral("%1/%2").arg(linked).arg(total);
    const QColor onSurface = ui::currentTheme().colorScheme.onSurface;
    if (linked == total) {
      completionColor_ = ui::withOpacity(kLinkedColor, 0.85);
    } else if (linked == 0) {
      completionColor_ = ui::withOpacity(onSurface, 0.35);
    } else {
      completionColor_ = ui::withOpacity(kUnlinkedColor, 0.85);
    }
  }
  // The strips are painted and not widgets, so a screen reader learns of them only through this
  // list of their labels.
  QStringList described;
  for (const auto& s : strips_) described << s.label;
  setAccessibleDescription(described.join(QStringLiteral(", ")));
}

void MonthDayWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& cs = ui::currentTheme().colorScheme;
  const QDate today = QDate::currentDate();
  const bool isToday = date_ == today;
  const bool future = date_ > today;
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(r, 4, 4);
  // One base fill applies, in this order: a drag over the cell, today, a future day. A past day
  // gets none.
  if (dragOver_) {
    p.fillPath(path, ui::withOpacity(cs.primary, 0.2));
  } else if (isToday) {
    p.fillPath(path, ui::withOpacity(cs.primary, 0.1));
  } else if (future) {
    p.fillPath(path, ui::withOpacity(cs.onSurface, 0.02));
  }
  // Hover is laid over the base fill, so today looks stronger under the pointer. During a drag it
  // is left out, because the drag colour already marks the cell.
  if (hovered_ && !dragOver_) p.fillPath(path, ui::withOpacity(cs.primary, 0.1));
  p.setPen(isToday ? QPen(cs.primary, 1.5) : QPen(ui::withOpacity(cs.outlineVariant, 0.3), 0.5));
  p.drawPath(path);
  QFont f = font();
  f.setPixelSize(11);
  f.setWeight(isToday ? QFont::Bold : QFont::Normal);
  p.setFont(f);
  p.setPen(isToday ? cs.primary : (future ? ui::withOpacity(cs.onSurface, 0.7) : cs.onSurfaceVariant));
  p.drawText(QRectF(4, 4, width() - 8, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::number(date_.day()));
  if (!completion_.isEmpty()) {
    QFont cf = font();
    cf.setPixelSize(9);
    cf.setWeight(QFont::DemiBold);
    p.setFont(cf);
    p.setPen(completionColor_);
    // The count shares the line of the day number, which is aligned left while this is aligned
    // right.
    p.drawText(QRectF(4, 4, width() - 8, 14), Qt::AlignRight | Qt::AlignVCenter, completion_);
  }
  // Each strip carries its session's title, cut to the cell; what does not fit is counted on
  // the last line.
  QFont sf = font();
  sf.setPixelSize(kStripTextPx);
  sf.setWeight(QFont::Medium);
  const QFontMetrics sfm(sf);
  p.setFont(sf);
  // The number of lines that fit. n strips need only n - 1 gaps, so one gap is added to the height
  // before dividing by strip plus gap. A cell too low for one strip gives 0.
  const int room = std::max(0, static_cast<int>((height() - 2 - kStripTop + kStripGap) / (kStripHeight + kStripGap)));
  const int total = static_cast<int>(strips_.size());
  // When not all fit, the last line is given up for the count: with room for 3 and 5 strips, 2 are
  // drawn and the line says "+3". With room for 1 and 2 strips there is just "+2".
  const int shown = total > room ? std::max(0, room - 1) : total;
  qreal y = kStripTop;
  for (int i = 0; i < shown; ++i) {
    const auto& s = strips_[static_cast<std::size_t>(i)];
    const QRectF strip(4, y, width() - 8, kStripHeight);
    QPainterPath sp;
    sp.addRoundedRect(strip, 2, 2);
    p.fillPath(sp, ui::withOpacity(s.color, s.isPlanned ? 0.22 : 0.5));
    // A planned strip is paler and has a solid bar at its left edge, so it differs from a
    // performed one by more than its shade. Its text starts further right to clear the bar.
    if (s.isPlanned) p.fillRect(QRectF(strip.left(), strip.top(), 2.5, strip.height()), s.color);
    const QRectF textRect = strip.adjusted(s.isPlanned ? 5 : 3, 0, -2, 0);
    p.setPen(cs.onSurface);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, sfm.elidedText(s.label, Qt::ElideRight, static_cast<int>(textRect.width())));
    y += kStripHeight + kStripGap;
  }
  // With no room for a single line the count is left out too, as it would fall outside the cell.
  if (shown < total && room > 0) {
    p.setPen(cs.onSurfaceVariant);
    p.drawText(QRectF(4, y, width() - 8, kStripHeight), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("+%1").arg(total - shown));
  }
}

// Finds the strip at a height by the same top, strip height and gap as paintEvent, so the two have
// to change together. The gap below a strip counts as part of it.
QString MonthDayWidget::stripTextAt(int y) const {
  // Needed before the division, which rounds towards zero: a point just above the first strip
  // would otherwise yield index 0 and not a negative one.
  if (y < kStripTop) return {};
  const int index = (y - kStripTop) / (kStripHeight + kStripGap);
  if (index < 0 || index >= static_cast<int>(strips_.size())) return {};
  return strips_[static_cast<std::size_t>(index)].label;
}

bool MonthDayWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // A strip's full label takes precedence, since the painted one may be cut. Elsewhere in the
    // cell the base class shows the general tip set in the constructor.
    if (const QString label = stripTextAt(help->pos().y()); !label.isEmpty()) {
      QToolTip::showText(help->globalPos(), label, this);
      return true;
    }
  }
  return QWidget::event(event);
}

void MonthDayWidget::mousePressEvent(QMouseEvent* event) {
  // The menu opens on the secondary press itself.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return showContextMenu(event->globalPosition().toPoint());
  }
  QWidget::mousePressEvent(event);
}

void MonthDayWidget::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the cell does not open the day, so a press can be called off by moving away
  // before letting go.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openDay();
}

void MonthDayWidget::showContextMenu(const QPoint& globalPos) {
  // On the next turn of the loop, from copies: the menu's dialogs may rebuild the grid.
  QPointer<QWidget> anchor = window();
  const PlanningScreenContext ctx = ctx_;
  const QDate date = date_;
  // The timer belongs to the application and not to the cell, so it fires even if the cell has
  // been replaced by then. The window serves as parent and is checked in its place.
  QTimer::singleShot(0, qApp, [anchor, ctx, date, globalPos] {
    if (!anchor) return;
    QMenu menu;
    menu.setObjectName(QStringLiteral("monthDayMenu"));
    // The actions merely note the choice. It is carried out after the menu has closed, so no
    // dialog opens from inside the menu's own loop; -1 means it was dismissed.
    int chosen = -1;
    menu.addAction(planningMenuIcon(static_cast<int>(ui::LucideIcon::plus)), l10n::uiText(l10n::PlanningText::planningPlanSession), [&] { chosen = 0; });
    menu.addAction(planningMenuIcon(static_cast<int>(ui::LucideIcon::calendarDays)), l10n::uiText(l10n::PlanningText::planningGoToWeekViewMenu),
                   [&] { chosen = 1; });
    menu.exec(globalPos);
    // The menu ran an event loop, during which the window may have been destroyed.
    if (!anchor) return;
    if (chosen == 0) openTemplateAssignment(anchor, ctx, at(date, 0), std::nullopt);
    if (chosen == 1 && ctx.calendar) {
      // The date is set before the mode, so the week view opens on the week of this day.
      ctx.calendar->setCurrentDate(at(date, 0));
      ctx.calendar->setViewMode(CalendarViewMode::week);
    }
  });
}

void MonthDayWidget::openDay() {
  // After this handler: a change made in the day rebuilds the grid, this cell included.
  QPointer<QWidget> anchor = window();
  const PlanningScreenContext ctx = ctx_;
  const QDate date = date_;
  // Deferred and tied to the application for the same reasons as the menu. The dialog lives on the
  // stack and is gone when exec() returns.
  QTimer::singleShot(0, qApp, [anchor, ctx, date] {
    if (!anchor) return;
    DayDetailDialog dialog(date, ctx, anchor);
    dialog.exec();
  });
}

void MonthDayWidget::dropPayload(const PlanningDragPayload& payload) {
  // Only templates are scheduled on a day cell.
  if (payload.kind != PlanningDragPayload::Kind::templateId) return;
  // A month cell has no hours to drop on, so the session is proposed for 9:00.
  handlePlanningDrop(this, ctx_, payload, at(date_, 9));
}

void MonthDayWidget::dragEnterEvent(QDragEnterEvent* event) {
  // Leaving the event unaccepted refuses the drag: Qt then sends this cell no drop, and the cell
  // is not highlighted.
  if (PlanningDragPayload::fromMime(event->mimeData()).kind != PlanningDragPayload::Kind::templateId) return;
  dragOver_ = true;
  update();
  event->acceptProposedAction();
}

void MonthDayWidget::dragLeaveEvent(QDragLeaveEvent*) {
  dragOver_ = false;
  update();
}

void MonthDayWidget::dropEvent(QDropEvent* event) {
  // Qt sends no leave event after a drop, so the highlight has to be cleared here as well.
  dragOver_ = false;
  update();
  // The payload is taken out of the mime data now, because that data belongs to the drag and
  // cannot be relied on when the queued call runs.
  const auto payload = PlanningDragPayload::fromMime(event->mimeData());
  if (payload.kind != PlanningDragPayload::Kind::templateId) return;
  event->acceptProposedAction();
  // The dialog runs its own loop: the drag finishes first.
  QPointer<MonthDayWidget> self = this;
  // A rebuild may delete the cell before the queued call runs; the guarded pointer then turns it
  // into nothing.
  QMetaObject::invokeMethod(this, [self, payload] {
    if (self) self->dropPayload(payload);
  }, Qt::QueuedConnection);
}

void MonthDayWidget::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
  // Tells the shared hover state which day is under the pointer; leaveEvent withdraws it with an
  // empty value. The hover state is optional in the context.
  if (ctx_.hover) ctx_.hover->onCalendarDayHover(date_);
}

void MonthDayWidget::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
  if (ctx_.hover) ctx_.hover->onCalendarDayHover(std::nullopt);
}

// ---- MonthCalendarView ----

MonthCalendarView::MonthCalendarView(const PlanningScreenContext& ctx, bool showWeekButtons, QWidget* parent)
    : QWidget(parent), ctx_(ctx), showWeekButtons_(showWeekButtons) {
  setObjectName(QStringLiteral("monthCalendarView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 16, 0, 16);
  column->setSpacing(0);
  auto* header = new QHBoxLayout();
  header->setSpacing(0);
  // Matches the 50 pixel minimum of the week button column in rebuild(), so the day names stand
  // above their days.
  if (showWeekButtons_) header->addSpacing(50);
  for (int i = 0; i < 7; ++i) {
    auto* l = new QLabel(l10n::weekdayShortName(i), this);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(32);
    QFont f = l->font();
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    header->addWidget(l, 1);
  }
  column->addLayout(header);
  auto* body = new QWidget(this);
  grid_ = new QGridLayout(body);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(1);
  column->addWidget(body, 1);
  connect(ctx_.calendar, &CalendarState::changed, this, [this] { rebuild(); });
  // Cells show template titles and colours: a change of sessions or settings alone leaves them.
  connect(ctx_.planning, &PlanningState::changed, this, [this] {
    // rebuild() stores the revision it drew, so an unchanged number means the titles and colours
    // in the cells still hold.
    if (templatesRevision_ != ctx_.planning->templatesRevision()) rebuild();
  });
  rebuild();
}

namespace {

// A day of the neighbouring months: a faint painted square (no style sheet to parse per cell).
class MonthFillerCell : public QWidget {
 public:
  explicit MonthFillerCell(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setObjectName(QStringLiteral("monthFiller"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& cs = ui::currentTheme().colorScheme;
    p.fillRect(rect(), ui::withOpacity(cs.surface, 0.3));
    p.setPen(QPen(ui::withOpacity(cs.outlineVariant, 0.2), 0.5));
    // The inset is half the pen's width of 0.5, so the line lies wholly inside the cell.
    p.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
  }
};

}  // namespace

// Draws the current month anew. It may be set off from within a cell, for instance by a session
// planned in a dialog, which is why old cells are hidden now and deleted later.
void MonthCalendarView::rebuild() {
  templatesRevision_ = ctx_.planning->templatesRevision();
  // Day cells are made afresh (they read the calendar once); the week buttons and the fillers
  // of the neighbouring months stay and are moved.
  for (auto* cell : cells_) {
    grid_->removeWidget(cell);
    cell->hide();
    cell->deleteLater();
  }
  cells_.clear();
  // The fillers are taken out of the grid but kept, since the days they stand for sit in other
  // places next month.
  for (auto* filler : fillers_) grid_->removeWidget(filler);
  const QDate first = ctx_.calendar->currentMonth().date();
  // Goes back to the Monday of the first day's week. Qt counts Monday as 1, so a month beginning
  // on a Wednesday, 3, starts two days earlier, and one beginning on a Monday starts on that day.
  const QDate start = first.addDays(-(first.dayOfWeek() - 1));
  const int offset = showWeekButtons_ ? 1 : 0;
  if (showWeekButtons_) grid_->setColumnMinimumWidth(0, 50);
  std::size_t fillersUsed = 0;
  // Six weeks suit all months: at most 6 days come before the first, and 6 + 31 = 37 fits in 42
  // cells, while five weeks would hold only 35. The fixed number also keeps the grid's height
  // steady from month to month.
  for (int row = 0; row < 6; ++row) {
    const QDate monday = start.addDays(row * 7);
    if (showWeekButtons_) {
      // A row's button is made on the first pass and stays in its place. Its text, name and
      // handler are set on each pass, because they depend on the Monday of the month shown.
      if (weekButtons_.size() <= static_cast<std::size_t>(row)) {
        auto* week = new ui::VadavuvTextButton(QString(), grid_->parentWidget());
        week->setToolTip(l10n::uiText(l10n::PlanningText::planningGoToWeekView));
        week->setFixedWidth(46);
        grid_->addWidget(week, row, 0);
        weekButtons_.push_back(week);
      }
      auto* week = weekButtons_[static_cast<std::size_t>(row)];
      week->setText(l10n::uiText(l10n::PlanningText::planningWeekPrefix) + QString::number(isoWeekNumber(monday)));
      week->setObjectName(QStringLiteral("weekButton_") + monday.toString(Qt::ISODate));
      QPointer<CalendarState> calendar = ctx_.calendar;
      week->setOnPressed([calendar, monday] {
        if (!calendar) return;
        calendar->setCurrentDate(QDateTime(monday, QTime(0, 0)));
        calendar->setViewMode(CalendarViewMode::week);
      });
    }
    for (int col = 0; col < 7; ++col) {
      const QDate day = monday.addDays(col);
      // Comparing the month number is enough, as 42 days cannot reach the same month of another
      // year.
      if (day.month() == first.month()) {
        auto* cell = new MonthDayWidget(day, ctx_, grid_->parentWidget());
        cells_.push_back(cell);
        grid_->addWidget(cell, row, col + offset);
      } else {
        // The pool grows only when it runs out: a month of 31 days needs 11 fillers, one of 28
        // days needs 14.
        if (fillersUsed == fillers_.size()) fillers_.push_back(new MonthFillerCell(grid_->parentWidget()));
        QWidget* filler = fillers_[fillersUsed++];
        grid_->addWidget(filler, row, col + offset);
        // A filler left over in an earlier month was hidden explicitly, and adding it to a layout
        // does not bring it back.
        filler->show();
      }
    }
    grid_->setRowStretch(row, 1);
  }
  // Spare fillers are no longer in the grid but are still children of its widget, so they would
  // lie over the cells if they stayed visible.
  for (std::size_t i = fillersUsed; i < fillers_.size(); ++i) fillers_[i]->hide();
  // The seven day columns share the width equally. The week button column has no stretch and keeps
  // its own width.
  for (int col = 0; col < 7; ++col) grid_->setColumnStretch(col + offset, 1);
}

// ---- DayDetailDialog ----

QString DayDetailDialog::titleFor(const QDate& date) {
  // Qt's weekdays run from 1 for Monday, the name list from 0, hence the minus one. The two names
  // go in together, then the day and the year fill the remaining places in order.
  return QStringLiteral("%1, %2 %3, %4")
      .arg(l10n::weekdayShortName(date.dayOfWeek() - 1), CalendarState::monthName(date.month()))
      .arg(date.day())
      .arg(date.year());
}

DayDetailDialog::DayDetailDialog(const QDate& date, const PlanningScreenContext& ctx, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dayDetailDialog"));
  setWindowTitle(titleFor(date));
  setModal(true);
  resize(500, 680);
  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel(titleFor(date), this);
  QFont f = title->font();
  f.setWeight(QFont::Bold);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  title->setFont(f);
  column->addWidget(title);
  column->addWidget(new QLabel(l10n::uiText(l10n::PlanningText::planningDayDialogLine), this));
  column->addSpacing(16);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFixedHeight(600);
  auto* body = new QWidget(scroll);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The hour labels beside the column are given the same 60 and 40, which keeps them level with
  // the slots.
  const TimeSlotInfo info{24, 60, 40};
  row->addWidget(new ui::WeekCalendarTimeLabelsColumn(60, 40, 11, 50, 0.6, body), 0, Qt::AlignTop);
  // The column receives the day's sessions as they are at this moment, read from the same calendar
  // as the month cell.
  auto* day = new WeekDayColumn(date, info, ctx, ctx.calendar->getPlannedSessionsForDate(date),
                                ctx.calendar->getTrainingSessionsForDate(date), false, body);
  column_ = day;
  row->addWidget(day, 1, Qt::AlignTop);
  // 960 is 24 times 40, the numbers in info above, so a change there has to be made here too. It
  // is more than the scroll area's 600, so the day scrolls.
  body->setFixedHeight(960);
  scroll->setWidget(body);
  column->addWidget(scroll, 1);
  // Scrolled under a resting pointer, another hour lies under it.
  connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [scroll] { WeekSlot::followPointer(scroll->viewport()); });
}

int DayDetailDialog::exec() {
  // The hook has to run first, because QDialog::exec() does not return until the dialog is closed.
  ui::VadavuvDialog::runOpenHook(this);
  return QDialog::exec();
}

}  // namespace vadavuv::planning

#include "moc_month_calendar_view.cpp"
