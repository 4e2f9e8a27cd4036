/*
 * Shows a card with a planned session's details beside its block in the calendar. A transparent
 * layer over the whole window holds the card and leaves a hole where the block is, so the block
 * keeps getting its own mouse events. Enter and leave events from block and card, and moves over
 * the layer, start or stop one 200-ms timer that closes the card when the pointer has gone. The
 * constructor builds, places and shows everything; close ends it once, emits closed() and
 * schedules deletion.
 */
#include "features/planning/screens/planned_session_hover_overlay.h"

#include "features/tags/template_tags.h"
#include "l10n/number_format.h"
#include "l10n/period_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/route_texts.h"
#include "l10n/texts/session_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/sport_type_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QEvent>
#include <QFrame>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace vadavuv::planning {

namespace {

// Plain text keeps a title or note containing "<b>" from being read as markup. Labels wrap by
// default; callers that need one line turn that off. Without a valid colour no style sheet is set
// and the inherited text colour stands.
QLabel* text(const QString& s, QWidget* parent, int px = 12, QFont::Weight w = QFont::Normal, const QColor& color = {}) {
  auto* l = new QLabel(s, parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setWeight(w);
  l->setFont(f);
  if (color.isValid()) l->setStyleSheet(QStringLiteral("color:%1;").arg(color.name(QColor::HexArgb)));
  return l;
}

// A value outside the four cases falls through to the last return, the same grey as skipped.
QColor statusColor(PlannedSessionStatus s) {
  switch (s) {
    case PlannedSessionStatus::scheduled: return QColor::fromRgba(0xFF1E88E5);
    case PlannedSessionStatus::completed: return QColor::fromRgba(0xFF43A047);
    case PlannedSessionStatus::skipped: return QColor::fromRgba(0xFF757575);
    case PlannedSessionStatus::rescheduled: return QColor::fromRgba(0xFFFB8C00);
  }
  return QColor::fromRgba(0xFF757575);
}

// Scheduled and rescheduled share one icon; completed and skipped have their own.
ui::LucideIcon statusIcon(PlannedSessionStatus s) {
  switch (s) {
    case PlannedSessionStatus::completed: return ui::LucideIcon::circleCheck;
    case PlannedSessionStatus::skipped: return ui::LucideIcon::x;
    case PlannedSessionStatus::scheduled:
    case PlannedSessionStatus::rescheduled: break;
  }
  return ui::LucideIcon::calendar;
}

// A 14-px icon and, 8 px on, its line.
QHBoxLayout* iconLine(ui::LucideIcon glyph, const QColor& color, QLabel* line, const QString& iconName, QWidget* parent) {
  // The row has no parent yet; the caller's addLayout takes it over. The line must already have
  // its own parent widget.
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  auto* icon = new ui::VadavuvIcon(glyph, 14, parent);
  icon->setObjectName(iconName);
  icon->setColor(color);
  // Top alignment keeps the icon beside the first line when the text wraps.
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(line, 1);
  return row;
}

}  // namespace

QString PlannedSessionHoverOverlay::statusLabel(PlannedSessionStatus status) {
  switch (status) {
    case PlannedSessionStatus::scheduled: return l10n::uiText(l10n::GraphText::hoverStatusScheduled);
    case PlannedSessionStatus::completed: return l10n::uiText(l10n::CommonText::calendarCompleted);
    case PlannedSessionStatus::skipped: return l10n::uiText(l10n::GraphText::hoverStatusSkipped);
    case PlannedSessionStatus::rescheduled: return l10n::uiText(l10n::GraphText::hoverStatusRescheduled);
  }
  return {};
}

// `other` and any unlisted value share the last return, so the card has a sport line in either
// case.
QString PlannedSessionHoverOverlay::sportLabel(WorkoutType type) {
  switch (type) {
    case WorkoutType::swim: return l10n::uiText(l10n::PlanningText::workoutSwim);
    case WorkoutType::bike: return l10n::uiText(l10n::PlanningText::workoutBike);
    case WorkoutType::run: return l10n::uiText(l10n::PlanningText::workoutRun);
    case WorkoutType::xTrain: return l10n::uiText(l10n::PlanningText::workoutCrossTraining);
    case WorkoutType::mtb: return l10n::uiText(l10n::GraphText::hoverSportMountainBike);
    case WorkoutType::strength: return l10n::uiText(l10n::PlanningText::workoutStrength);
    case WorkoutType::xcSki: return l10n::uiText(l10n::GraphText::hoverSportCrossCountrySki);
    case WorkoutType::rowing: return l10n::uiText(l10n::PlanningText::workoutRowing);
    case WorkoutType::walk: return l10n::uiText(l10n::PlanningText::workoutWalk);
    case WorkoutType::other: break;
  }
  return l10n::uiText(l10n::PlanningText::workoutOther);
}

// The constructor splits this text at its first space to get the word alone, so the number must
// stay in front and contain no space.
QString PlannedSessionHoverOverlay::stepsText(std::size_t steps) {
  return QString::number(steps) + QLatin1Char(' ') + l10n::uiText(steps == 1 ? l10n::GraphText::hoverStep : l10n::GraphText::hoverSteps);
}

// Cuts to whole hours and rounds the rest to minutes: 1.5 gives 1 h and 30 min, and 0.75 has no
// whole hour, so it is given as 45 minutes alone.
QString PlannedSessionHoverOverlay::durationText(double hours) {
  const int h = static_cast<int>(hours);
  const int m = static_cast<int>(std::lround((hours - h) * 60));
  if (h == 0) return l10n::minutesText(m);
  // Whole hours keep the blank the card's chip trims.
  return m >= 1 ? l10n::hoursMinutesText(h, m) : l10n::hoursMinutesText(h, 0, true) + QLatin1Char(' ');
}

// Prefers the right side, 8 px from the block: a block at x = 100 that is 120 wide puts the card
// at 228. If the card would come within 16 px of the window's right edge, it goes to the left,
// starting 268 px before the block.
QPoint PlannedSessionHoverOverlay::placement(QPoint anchorTopLeft, int anchorWidth, QSize window) {
  int x = anchorTopLeft.x() + anchorWidth + 8;
  int y = anchorTopLeft.y();
  if (x + kCardWidth > window.width() - 16) x = anchorTopLeft.x() - 268;
  // Reckons with the greatest height, not the card's real one, so a short card near the bottom is
  // lifted as well. The 16-px top margin is applied last and wins in a low window.
  if (y + kCardMaxHeight > window.height() - 16) y = window.height() - kCardMaxHeight - 16;
  if (y < 16) y = 16;
  return {x, y};
}

// The anchor must be a descendant of `window`, because its position is mapped up to it. The
// database may be null; the tags are then left out. The card's contents are filled in before its
// height is measured, and the anchor's rectangle must be known before the mask is cut.
PlannedSessionHoverOverlay::PlannedSessionHoverOverlay(QWidget* anchor, const PlannedTrainingSession& session,
                                                       const TrainingSessionTemplate& t, db::Database* database,
                                                       QWidget* window)
    : QWidget(window) {
  setObjectName(QStringLiteral("plannedSessionHoverOverlay"));
  // The layer starts at the window's origin, so window coordinates serve unchanged for the card's
  // position and the mask.
  setGeometry(window->rect());
  setAttribute(Qt::WA_NoSystemBackground);
  const auto& cs = ui::currentTheme().colorScheme;
  auto* card = new QFrame(this);
  card_ = card;
  card->setObjectName(QStringLiteral("plannedSessionHoverCard"));
  // The selector names the card itself; a bare rule would also put the border and background on
  // the widgets inside it.
  card->setStyleSheet(QStringLiteral("#plannedSessionHoverCard { background:%1; border:1px solid %2; border-radius:8px; }")
                          .arg(cs.surface.name(), ui::withOpacity(cs.outlineVariant, 0.6).name(QColor::HexArgb)));
  card->setFixedWidth(kCardWidth);
  // The card's enter and leave events reach eventFilter this way, without a subclass for the card.
  card->installEventFilter(this);
  auto* outer = new QVBoxLayout(card);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(card);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("background:transparent;"));
  outer->addWidget(scroll);
  auto* body = new QWidget(scroll);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(12);
  // Header
  const QColor sport = ui::SportTypeIcon::getDefaultColor(static_cast<ui::WorkoutType>(static_cast<int>(t.workoutType)));
  auto* header = new QHBoxLayout();
  header->setSpacing(12);
  // The sport's icon in a box tinted with its colour.
  auto* iconBox = new QFrame(body);
  iconBox->setObjectName(QStringLiteral("hoverCardSportBox"));
  iconBox->setFixedSize(40, 40);
  iconBox->setStyleSheet(QStringLiteral("#hoverCardSportBox { background:%1; border-radius:8px; }")
                             .arg(ui::withOpacity(sport, 0.15).name(QColor::HexArgb)));
  auto* boxLayout = new QVBoxLayout(iconBox);
  boxLayout->setContentsMargins(8, 8, 8, 8);
  // The cast goes through int, so the planning and UI WorkoutType enums must keep the same numeric
  // values.
  auto* icon = new ui::SportTypeIcon(static_cast<ui::WorkoutType>(static_cast<int>(t.workoutType)), 24, iconBox);
  boxLayout->addWidget(icon, 0, Qt::AlignCenter);
  header->addWidget(iconBox, 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout();
  titles->setSpacing(2);
  titles->addWidget(text(t.title, body, 14, QFont::DemiBold));
  titles->addWidget(text(sportLabel(t.workoutType), body, 12, QFont::Medium, sport));
  header->addLayout(titles, 1);
  column->addLayout(header);
  // Schedule
  auto* schedule = new QFrame(body);
  schedule->setStyleSheet(QStringLiteral("QFrame { background:%1; border-radius:6px; }")
                              .arg(ui::withOpacity(cs.surfaceContainerHighest, 0.5).name(QColor::HexArgb)));
  auto* sc = new QVBoxLayout(schedule);
  sc->setContentsMargins(10, 10, 10, 10);
  sc->setSpacing(6);
  // Date and time both come from the local value; mixing in the stored one could show the wrong
  // day near midnight.
  const QDateTime when = session.scheduledDate.toLocalTime();
  sc->addLayout(iconLine(ui::LucideIcon::clock, cs.onSurfaceVariant,
                         text(ui::DateFormatHelper::formatDate(anchor, when) + l10n::uiText(l10n::SessionText::detailsDateAtTime) +
                                  when.toString(QStringLiteral("HH:mm")),
                              schedule, 12, QFont::Medium),
                         QStringLiteral("hoverCardClock"), schedule));
  sc->addLayout(iconLine(statusIcon(session.status), statusColor(session.status),
                         text(statusLabel(session.status), schedule, 12, QFont::DemiBold, statusColor(session.status)),
                         QStringLiteral("hoverCardStatusIcon"), schedule));
  column->addWidget(schedule);
  if (t.description && !t.description->isEmpty())
    column->addWidget(text(*t.description, body, 12, QFont::Normal, cs.onSurfaceVariant));
  // Metrics: one chip each, wrapping.
  auto* metrics = new QWidget(body);
  metrics->setObjectName(QStringLiteral("hoverCardMetrics"));
  auto* chips = new ui::FlowLayout(metrics, 12, 8);
  chips->setContentsMargins(0, 0, 0, 0);
  // Builds one chip of icon, value and name. The accessible name joins value and name, which are
  // separate labels on screen.
  const auto chip = [&](ui::LucideIcon glyph, const QString& value, const QString& name) {
    auto* c = new QFrame(metrics);
    c->setObjectName(QStringLiteral("hoverCardMetricChip"));
    c->setAccessibleName(value + QLatin1Char(' ') + name);
    c->setStyleSheet(QStringLiteral("#hoverCardMetricChip { background:%1; border:0.5px solid %2; border-radius:4px; }")
                         .arg(ui::withOpacity(cs.surfaceContainerHighest, 0.3).name(QColor::HexArgb),
                              ui::withOpacity(cs.outlineVariant, 0.3).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(c);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(0);
    auto* i = new ui::VadavuvIcon(glyph, 12, c);
    i->setColor(cs.onSurfaceVariant);
    row->addWidget(i);
    row->addSpacing(4);
    auto* v = text(value, c, 11, QFont::DemiBold);
    // Undoes the wrapping set by text(), so lines break between chips and not inside one.
    v->setWordWrap(false);
    row->addWidget(v);
    row->addSpacing(2);
    auto* n = text(name, c, 10, QFont::Normal, cs.onSurfaceVariant);
    n->setWordWrap(false);
    row->addWidget(n);
    chips->addWidget(c);
  };
  // Each metric gets a chip if it is present, even when its value is 0. trimmed() removes the
  // blank durationText leaves after whole hours.
  if (t.totalTimePlanned) chip(ui::LucideIcon::clock, durationText(*t.totalTimePlanned).trimmed(), l10n::uiText(l10n::RouteText::sectionDuration));
  // The distance is divided by 1000 and given one decimal: 42195 becomes 42.2 km.
  if (t.distancePlanned) chip(ui::LucideIcon::route, l10n::formatFixed(*t.distancePlanned / 1000.0, 1) + QStringLiteral(" km"),
                              l10n::uiText(l10n::GraphText::hoverDistance));
  if (t.tssPlanned) chip(ui::LucideIcon::zap, QString::number(*t.tssPlanned, 'f', 0), QStringLiteral("TSS"));
  if (t.ifPlanned) chip(ui::LucideIcon::gauge, l10n::formatFixed(*t.ifPlanned, 2), QStringLiteral("IF"));
  // The count is the chip's value, and section() from field 1 on gives the word after the first
  // space as its name, already singular or plural.
  if (!t.structure.empty())
    chip(ui::LucideIcon::listFilter, QString::number(t.structure.size()),
         stepsText(t.structure.size()).section(QLatin1Char(' '), 1));
  column->addWidget(metrics);
  // Tags
  if (!t.tagIds.empty() && database) {
    // Heading and row are added after the query has succeeded and found something, so a failed
    // lookup is logged and leaves no empty section; the rest of the card is still shown.
    try {
      const auto found = tags::getTemplateTagsWithAbstractTag(*database, t.id);
      if (!found.empty()) {
        column->addWidget(text(l10n::uiText(l10n::GraphText::hoverTags), body, 11, QFont::Medium, cs.onSurfaceVariant));
        auto* tagRow = new QWidget(body);
        tagRow->setObjectName(QStringLiteral("hoverCardTags"));
        auto* flow = new ui::FlowLayout(tagRow, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const auto& tag : found) flow->addWidget(new ui::TagChipSquared(tag.color(), tag.displayName(), 0.9, {}, tagRow));
        column->addWidget(tagRow);
      }
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Failed to load template tags"), QString::fromUtf8(e.what()));
    }
  }
  if (session.notes && !session.notes->isEmpty()) {
    column->addWidget(text(l10n::uiText(l10n::GraphText::hoverNotes), body, 11, QFont::Medium, cs.onSurfaceVariant));
    auto* notes = text(*session.notes, body, 12, QFont::Normal, cs.onSurfaceVariant);
    // Changes a copy of the label's font, so the size and weight set by text() are kept and just
    // the slant is added.
    QFont f = notes->font();
    f.setItalic(true);
    notes->setFont(f);
    column->addWidget(notes);
  }
  // Takes up spare height, so the sections stay together at the top.
  column->addStretch(1);
  // The body gets its layout and contents before it is handed over; QScrollArea needs the layout
  // in place to size the widget properly.
  scroll->setWidget(body);
  // The card follows its content plus 4 px up to kCardMaxHeight; anything longer scrolls.
  card->setFixedHeight(std::min(kCardMaxHeight, body->sizeHint().height() + 4));
  const QPoint topLeft = anchor->mapTo(window, QPoint(0, 0));
  anchorRect_ = QRect(topLeft, anchor->size());
  card->move(placement(topLeft, anchor->width(), window->size()));
  // The block itself is left uncovered: a press there is the block's (a tap, or a drag that
  // wins over the card), and its enter and leave tell whether the pointer stays.
  setMask(QRegion(rect()).subtracted(QRegion(anchorRect_)));
  anchor_ = anchor;
  // The block's enter and leave events come through this filter, as the hole in the mask keeps the
  // pointer there off the layer.
  anchor->installEventFilter(this);
  // Without tracking, moves would arrive only while a button is held, and mouseMoveEvent could not
  // notice a pointer drifting away.
  setMouseTracking(true);
  // The delay lets the pointer cross the gap between block and card. The flag is checked again on
  // timeout, so a card the pointer has reached stays open.
  exitTimer_ = new QTimer(this);
  exitTimer_->setSingleShot(true);
  exitTimer_->setInterval(200);
  connect(exitTimer_, &QTimer::timeout, this, [this] {
    if (!pointerInside_) close();
  });
  show();
  raise();
}

// May be called by the timer, by a press or from outside; closed_ makes repeated calls harmless
// and closed() go out once. Deletion is deferred because callers such as mousePressEvent go on
// using the object afterwards.
void PlannedSessionHoverOverlay::close() {
  if (closed_) return;
  closed_ = true;
  exitTimer_->stop();
  hide();
  Q_EMIT closed();
  deleteLater();
}

// A press on the card leaves it open. One elsewhere on the layer closes it, and just a right press
// is passed on, so a context menu opens at once while a left press does no more than dismiss the
// card.
void PlannedSessionHoverOverlay::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (card_->geometry().contains(at)) return;
  close();
  if (event->button() != Qt::RightButton || !parentWidget()) return;
  // Hidden now: the widget under the press gets it, as if no card had been open.
  QWidget* under = parentWidget()->childAt(mapToParent(at));
  // No child lies there, so there is nothing to pass the press to.
  if (!under) return;
  // The local position is recalculated for the receiving widget, while scene and global positions
  // stay as they were, so a menu opens where the pointer is.
  QMouseEvent press(event->type(), under->mapFrom(parentWidget(), mapToParent(at)), event->scenePosition(),
                    event->globalPosition(), event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
  QCoreApplication::sendEvent(under, &press);
}

void PlannedSessionHoverOverlay::mouseMoveEvent(QMouseEvent* event) {
  // Over the transparent layer, neither on the card nor on its block: the pointer has gone.
  const QPoint at = event->position().toPoint();
  if (card_->geometry().contains(at)) return;
  // A running timer is not restarted, or steady movement over the layer would keep putting off the
  // close.
  if (!exitTimer_->isActive()) exitTimer_->start();
}

// Watches without consuming: the base class's result is returned, so block and card still handle
// their events.
bool PlannedSessionHoverOverlay::eventFilter(QObject* watched, QEvent* event) {
  // Deletion is deferred, so the block can still send events after close(); they must not start
  // the timer again.
  if (watched == anchor_ && !closed_) {
    if (event->type() == QEvent::Enter) {
      exitTimer_->stop();
    } else if (event->type() == QEvent::Leave && !pointerInside_) {
      exitTimer_->start();
    }
  }
  // Moving onto the card's own labels is no leave in Qt, so pointerInside_ stays true anywhere on
  // the card. Leaving clears the flag before the timer starts, so the timeout can close the card
  // unless the pointer comes back to it or to the block first.
  if (watched == card_) {
    if (event->type() == QEvent::Enter) {
      exitTimer_->stop();
      pointerInside_ = true;
    } else if (event->type() == QEvent::Leave) {
      pointerInside_ = false;
      exitTimer_->start();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::planning

#include "moc_planned_session_hover_overlay.cpp"
