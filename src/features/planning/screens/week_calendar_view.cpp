/*
 * Draws a planning week as seven columns of time slots in which sessions can be scheduled, moved,
 * linked, edited and deleted. WeekCalendarView::rebuild() reads the calendar state and makes a
 * WeekDayColumn per day, which fills its WeekSlots with planned blocks or performed cards. User
 * actions go to dialogs or the planning state, and the calendar's changed signal then brings a
 * fresh set of widgets. Because a rebuild replaces the very block or slot acted on, the menu,
 * click and drop handlers copy what they need and do the work on a later turn of the event loop.
 */
#include "features/planning/screens/week_calendar_view.h"

#include "features/planning/screens/manual_session_linking_dialog.h"
#include "features/planning/screens/planned_session_hover_overlay.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/state/planning_state.h"
#include "features/tags/template_tags.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/training_session_calendar/training_session_calendar_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/week_calendar/components/week_calendar_day_header_row.h"
#include "vadavuv_ui_library/vadavuv_widgets/week_calendar/components/week_calendar_time_labels_column.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"

namespace vadavuv::planning {

// Either layout covers the whole day of 1440 minutes: 48 slots of 30 minutes or 24 of 60. The
// finer one is taken once all of it fits without scrolling, since 48 slots of 80 px are exactly
// 3840 px; the hourly one needs 1440 px.
TimeSlotInfo TimeSlotInfo::forAvailableHeight(double height) {
  if (height >= 3840) return {48, 30, 80};
  return {24, 60, 60};
}

// The time is converted to local time while the slot start is read as it stands, so slotStart must
// already be local. Date and hour have to match, which means a slot may not reach across an hour.
// With 30-minute slots 09:45 belongs to the 09:30 slot (45 >= 30 and 45 < 60) and not to the 09:00
// one.
bool fallsInSlot(const QDateTime& time, const QDateTime& slotStart, int slotMinutes) {
  const QDateTime t = time.toLocalTime();
  if (t.date() != slotStart.date() || t.time().hour() != slotStart.time().hour()) return false;
  if (slotMinutes >= 60) return true;
  const int m = t.time().minute();
  return m >= slotStart.time().minute() && m < slotStart.time().minute() + slotMinutes;
}

// ---- HoverableSessionWidget ----

HoverableSessionWidget::HoverableSessionWidget(PlannedTrainingSession session, TrainingSessionTemplate t, bool linked,
                                               double fontSize, const TimeSlotInfo& slot, const PlanningScreenContext& ctx,
                                               QWidget* parent)
    : QWidget(parent), session_(std::move(session)), template_(std::move(t)), linked_(linked), fontSize_(fontSize), ctx_(ctx) {
  slotHeight_ = slot.slotHeight;
  setObjectName(QStringLiteral("plannedBlock_") + session_.id);
  setAccessibleName(template_.title);
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  // With this policy Qt delivers the right button to the mouse handlers, and mousePressEvent opens
  // the menu from there.
  setContextMenuPolicy(Qt::PreventContextMenu);
  hoverTimer_ = new QTimer(this);
  hoverTimer_->setObjectName(QStringLiteral("hoverRest"));
  hoverTimer_->setSingleShot(true);
  // The pointer has to rest on the block for 400 ms before its card opens; leaving, dragging or
  // opening the menu stops the timer.
  hoverTimer_->setInterval(400);
  // Not while the button is held: the press may become a drag.
  connect(hoverTimer_, &QTimer::timeout, this, [this] {
    if (hovered_ && !card_ && !pressed_) showHoverCard();
  });
  scaleAnimation_ = new QVariantAnimation(this);
  scaleAnimation_->setObjectName(QStringLiteral("hoverScale"));
  scaleAnimation_->setDuration(kScaleMs);
  // The animation just feeds scale_; paintEvent applies it, so the block's geometry and its place
  // in the slot's layout stay unchanged.
  connect(scaleAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    scale_ = v.toReal();
    update();
  });
  // The tag row needs a slot of at least 60 px to fit under the title. A template without tag ids
  // skips the database read.
  if (slotHeight_ >= 60 && !template_.tagIds.empty() && ctx_.database) buildTagRow();
}

void HoverableSessionWidget::buildTagRow() {
  std::vector<tags::TemplateTagWithAbstractTag> found;
  // A failed read is logged and leaves the list empty, so the block still appears, without a tag
  // row.
  try {
    found = tags::getTemplateTagsWithAbstractTag(*ctx_.database, template_.id);
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Failed to load template tags"), QString::fromUtf8(e.what()));
  }
  if (found.empty()) return;
  // The first two tags, then how many more.
  tagRow_ = new QWidget(this);
  tagRow_->setObjectName(QStringLiteral("plannedBlockTags"));
  // The row lies on top of the block, so presses and moves on the tags must fall through to it for
  // clicks, drags and the menu to work there.
  tagRow_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(tagRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (std::size_t i = 0; i < std::min<std::size_t>(2, found.size()); ++i)
    row->addWidget(new ui::TagChipSquared(found[i].color(), found[i].displayName(), 0.5, {}, tagRow_));
  // Five tags, for example, show as two chips and "+3".
  if (found.size() > 2) {
    const auto& cs = ui::currentTheme().colorScheme;
    auto* more = new QLabel(QStringLiteral("+%1").arg(found.size() - 2), tagRow_);
    more->setObjectName(QStringLiteral("plannedBlockMoreTags"));
    QFont f = more->font();
    f.setPixelSize(9);
    f.setWeight(QFont::Bold);
    more->setFont(f);
    // HexArgb keeps the alpha in the colour's name; the plain form would drop the opacities set
    // here.
    more->setStyleSheet(QStringLiteral("color:%1; background:%2; border:0.8px solid %3; border-radius:3px; padding:1px 4px;")
                            .arg(ui::withOpacity(cs.onSurface, 0.75).name(QColor::HexArgb),
                                 ui::withOpacity(cs.onSurface, 0.06).name(QColor::HexArgb),
                                 ui::withOpacity(cs.outlineVariant, 0.25).name(QColor::HexArgb)));
    row->addWidget(more);
  }
  // No layout of the block manages this row, so it takes its own size here and resizeEvent puts it
  // in place.
  tagRow_->adjustSize();
}

void HoverableSessionWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!tagRow_) return;
  QFont f = font();
  f.setPixelSize(static_cast<int>(fontSize_));
  // Under the title's line, 2 px apart.
  tagRow_->move(fontSize_ >= 12 ? 8 : 6, 3 + QFontMetrics(f).height() + 2);
  // The row runs to 4 px before the block's right edge; the clamp keeps the width from going
  // negative on a very narrow block.
  tagRow_->resize(std::max(0, width() - tagRow_->x() - 4), tagRow_->sizeHint().height());
}

// Starts from the current scale rather than from an end value, so a pointer that leaves halfway
// through the growth shrinks the block without a jump. The running animation is stopped first,
// otherwise it could carry the scale past a target that has already been reached.
void HoverableSessionWidget::animateScaleTo(qreal target) {
  scaleAnimation_->stop();
  if (qFuzzyCompare(scale_, target)) return;
  scaleAnimation_->setStartValue(scale_);
  scaleAnimation_->setEndValue(target);
  scaleAnimation_->start();
}

// Looks the record up by id on each call, because the planning state may have changed it since the
// block was built. The copy taken at construction serves when there is no planning state or it no
// longer lists the id.
PlannedTrainingSession HoverableSessionWidget::session() const {
  if (ctx_.planning)
    for (const auto& s : ctx_.planning->plannedSessions())
      if (s.id == session_.id) return s;
  return session_;
}

// The card is closed along with its block, through the path that does not start a new hover rest.
HoverableSessionWidget::~HoverableSessionWidget() { removeHoverCard(); }

// Has two looks: a plain outlined box in the link status colour while the block is dragged, and
// otherwise the normal card with its type-coloured border, status stripe and hover effects.
void HoverableSessionWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& cs = ui::currentTheme().colorScheme;
  if (dragging_) {
    const QColor status = linked_ ? kLinkedColor : kUnlinkedColor;
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setBrush(ui::withOpacity(cs.surface, 0.3));
    p.setPen(QPen(ui::withOpacity(status, 0.5), 2));
    p.drawRoundedRect(box, 4, 4);
    QFont f = font();
    f.setPixelSize(static_cast<int>(fontSize_));
    f.setWeight(QFont::Medium);
    p.setFont(f);
    p.setPen(cs.onSurface);
    const QRectF textRect = box.adjusted(fontSize_ >= 12 ? 4 : 2, fontSize_ >= 12 ? 2 : 1, -(fontSize_ >= 12 ? 4 : 2), -1);
    const QFontMetrics fm(f);
    // Two lines need both a slot of at least 40 px and a box tall enough for two lines of this
    // font; otherwise the title is one elided line.
    const bool twoLines = slotHeight_ >= 40 && textRect.height() >= 2 * fm.height();
    if (!twoLines) {
      p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(template_.title, Qt::ElideRight, int(textRect.width())));
      return;
    }
    // Up to two lines: the first breaks at a word, the second is cut with an ellipsis.
    int cut = template_.title.size();
    // Each pass cuts back to the previous space, or by one character when there is none, so cut
    // shrinks until the text fits or is empty. If only "Long easy" of "Long easy run" fits, cut
    // goes from 13 to 9, leaving "run" for the second line.
    while (cut > 0 && fm.horizontalAdvance(template_.title.left(cut)) > textRect.width()) {
      const int space = template_.title.lastIndexOf(QLatin1Char(' '), cut - 1);
      cut = space > 0 ? space : cut - 1;
    }
    const QString line1 = template_.title.left(cut).trimmed();
    const QString line2 = fm.elidedText(template_.title.mid(cut).trimmed(), Qt::ElideRight, int(textRect.width()));
    p.drawText(QRectF(textRect.left(), textRect.top(), textRect.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, line1);
    if (!line2.isEmpty())
      p.drawText(QRectF(textRect.left(), textRect.top() + fm.height(), textRect.width(), fm.height()),
                 Qt::AlignLeft | Qt::AlignVCenter, line2);
    return;
  }
  const QColor border = weekWorkoutTypeColor(template_.workoutType);
  // Slightly larger while hovered, about the block's centre.
  if (!qFuzzyCompare(scale_, 1.0)) {
    // Scaling works about the painter's origin, so the centre is moved there and back again;
    // without this the block would grow away from its top left corner.
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(scale_, scale_);
    p.translate(-centre);
  }
  QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  QPainterPath path;
  path.addRoundedRect(r, 4, 4);
  p.fillPath(path, hovered_ ? ui::withOpacity(cs.primary, 0.1) : ui::withOpacity(cs.surface, 0.9));
  p.setPen(QPen(ui::withOpacity(border, 0.55), 1));
  p.drawPath(path);
  // The 3 px stripe tells linked from unlinked, while the border shows the workout type. The
  // title's left inset below leaves room for the stripe.
  p.fillRect(QRectF(r.left(), r.top() + 2, 3, r.height() - 4), linked_ ? kLinkedColor : kUnlinkedColor);
  QFont f = font();
  f.setPixelSize(static_cast<int>(fontSize_));
  f.setWeight(QFont::Medium);
  p.setFont(f);
  p.setPen(cs.onSurface);
  const QRectF textRect = r.adjusted(fontSize_ >= 12 ? 7 : 5, fontSize_ >= 12 ? 2 : 1, -4, -2);
  // With a tag row the title keeps to the top line.
  p.drawText(textRect, Qt::AlignLeft | (tagRow_ ? Qt::AlignTop : Qt::AlignVCenter),
             QFontMetrics(f).elidedText(template_.title, Qt::ElideRight, static_cast<int>(textRect.width())));
}

void HoverableSessionWidget::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
  animateScaleTo(kHoverScale);
  hoverTimer_->start();
}

// Cancels a card that is still pending and shrinks the block; a card already open is not closed
// here.
void HoverableSessionWidget::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
  animateScaleTo(1.0);
  hoverTimer_->stop();
}

// Does nothing while a card is open, so a block has at most one. The card gets the session's
// current record, not the one the block was built with.
void HoverableSessionWidget::showHoverCard() {
  if (card_ || !window()) return;
  card_ = new PlannedSessionHoverOverlay(this, session(), template_, ctx_.database, window());
  // However it closes, a later rest opens a fresh card: one that closed by itself with the
  // pointer still resting here (it never covered the block) starts that rest.
  connect(card_, &PlannedSessionHoverOverlay::closed, this, [this] {
    // Cleared before the timer starts, as the timeout opens a card only while card_ is empty.
    card_.clear();
    if (!closingOwnCard_ && hovered_ && !pressed_) hoverTimer_->start();
  });
}

// The flag is up during close(), so a closed signal emitted by that call does not start another
// rest. Callers use this when the card must stay away: before a drag, a menu or the block's end.
// Calling it without a card does no harm.
void HoverableSessionWidget::removeHoverCard() {
  closingOwnCard_ = true;
  if (card_) card_->close();
  closingOwnCard_ = false;
  card_.clear();
}

void HoverableSessionWidget::mousePressEvent(QMouseEvent* event) {
  // The menu opens on the secondary press itself.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return showContextMenu(event->globalPosition().toPoint());
  }
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // From here the press may become a click or a drag: mouseMoveEvent decides by distance,
  // mouseReleaseEvent ends it. While the flag is set the hover timer opens no card.
  pressed_ = true;
  pressPos_ = event->position().toPoint();
  event->accept();
}

void HoverableSessionWidget::mouseMoveEvent(QMouseEvent* event) {
  // After its card closed (a tap outside it) the pointer may still be on the block: a new rest
  // there opens a fresh card.
  if (!pressed_ && hovered_ && !card_ && !hoverTimer_->isActive() && !event->buttons()) hoverTimer_->start();
  if (!pressed_ || (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;
  // Cleared before the drag so that no later move starts a second one and a release is not taken
  // for the end of a click.
  pressed_ = false;
  hoverTimer_->stop();
  removeHoverCard();
  auto* drag = new QDrag(this);
  // The payload carries just the session's id; the receiver of the drop has to look the session
  // up.
  drag->setMimeData(PlanningDragPayload{PlanningDragPayload::Kind::plannedSessionId, session_.id}.toMime());
  const PlanningDragFeedback feedback = dragFeedback(pressPos_);
  drag->setPixmap(feedback.pixmap);
  drag->setHotSpot(feedback.hotSpot);
  // exec() runs its own event loop, in which a rebuild may destroy this block; the guard keeps the
  // code after it from touching a deleted object.
  QPointer<HoverableSessionWidget> self = this;
  setDragging(true);
  drag->exec(Qt::MoveAction);
  if (self) setDragging(false);
}

PlanningDragFeedback HoverableSessionWidget::dragFeedback(const QPoint& grab) const {
  return plannedBlockDragFeedback(template_.title, linked_, fontSize_, size(), grab);
}

// Fades the block to 0.3 through a graphics effect and switches paintEvent to the drag look. The
// widget owns its effect, so setting null both removes and deletes it.
void HoverableSessionWidget::setDragging(bool dragging) {
  if (dragging_ == dragging) return;
  dragging_ = dragging;
  if (dragging) {
    auto* faded = new QGraphicsOpacityEffect(this);
    faded->setOpacity(0.3);
    setGraphicsEffect(faded);
  } else {
    setGraphicsEffect(nullptr);
  }
  update();
}

qreal HoverableSessionWidget::dragOpacity() const {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  return effect ? effect->opacity() : 1.0;
}

// A left press released without a drag closes the hover card and does nothing more. Other releases
// go to the base class.
void HoverableSessionWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && pressed_) {
    pressed_ = false;
    removeHoverCard();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

namespace {

// The block's actions work on copies: a change they make rebuilds the week, block included.
void linkSessionFrom(QWidget* anchor, const PlanningScreenContext& ctx, const PlannedTrainingSession& session) {
  if (!ctx.planning || !ctx.planning->services().linking) return;
  // The dialog runs its own loop, during which the calendar may go away, hence the guarded
  // pointer. The view is reloaded whatever the dialog's result.
  QPointer<CalendarState> calendar = ctx.calendar;
  ManualSessionLinkingDialog dialog(session, *ctx.planning, *ctx.planning->services().linking, anchor);
  ui::VadavuvDialog::runOpenHook(&dialog);
  dialog.exec();
  if (calendar) calendar->reloadCurrentView();
}

void deleteSessionFrom(QWidget* window, const PlanningScreenContext& ctx, const PlannedTrainingSession& session,
                       const TrainingSessionTemplate& t) {
  // Window and calendar are held through guarded pointers because the confirmation runs before
  // they are used again.
  QPointer<QWidget> anchor = window;
  QPointer<CalendarState> calendar = ctx.calendar;
  const auto confirmed = ui::VadavuvDialog::confirmDestructive(
      anchor, l10n::uiText(l10n::PlanningText::planningDeletePlannedQuestion).arg(t.title),
      l10n::uiText(l10n::PlanningText::planningDeletePlannedSession));
  // Both an empty answer and an explicit no leave the session untouched.
  if (!confirmed || !*confirmed || !ctx.planning) return;
  // The calendar drops its entry only after the planning state reports the deletion as done, so a
  // failure keeps the session on view and shows the error instead.
  if (ctx.planning->deletePlannedSession(session.id)) {
    if (calendar) calendar->removePlannedSession(session.id);
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::PlanningText::planningPlannedDeleted).arg(t.title),
                            ui::SnackbarType::success);
  } else {
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::PlanningText::planningDeleteSessionFailed),
                            ui::SnackbarType::error);
  }
}

}  // namespace

void HoverableSessionWidget::showContextMenu(const QPoint& globalPos) {
  hoverTimer_->stop();
  // The card would stand over the menu.
  removeHoverCard();
  // Opened on the next turn of the loop, from copies: nothing of this block is on the stack
  // while the menu and its dialogs run.
  QPointer<QWidget> anchor = window();
  const PlanningScreenContext ctx = ctx_;
  // Taken now, while the block still exists, so that the menu works on the current record even if
  // the week is rebuilt before it opens.
  const PlannedTrainingSession session = this->session();
  const TrainingSessionTemplate t = template_;
  // The application is the timer's context, not the block: with the block as context its deletion
  // would cancel the call.
  QTimer::singleShot(0, qApp, [anchor, ctx, session, t, globalPos] {
    if (!anchor) return;
    QMenu menu;
    menu.setObjectName(QStringLiteral("sessionBlockMenu"));
    // The actions only note the choice, and the work starts after the menu has closed. Dismissing
    // it leaves -1, which matches no branch.
    int chosen = -1;
    menu.addAction(planningMenuIcon(static_cast<int>(ui::LucideIcon::link)), l10n::uiText(l10n::PlanningText::planningLinkSession), [&] { chosen = 0; });
    menu.addAction(planningMenuIcon(static_cast<int>(ui::LucideIcon::clock)), l10n::uiText(l10n::PlanningText::planningEditTime), [&] { chosen = 1; });
    menu.addAction(planningMenuIcon(static_cast<int>(ui::LucideIcon::trash)), l10n::uiText(l10n::CommonText::commonDelete), [&] { chosen = 2; });
    menu.exec(globalPos);
    // The window may have been closed while the menu was running.
    if (!anchor) return;
    if (chosen == 0) linkSessionFrom(anchor, ctx, session);
    // Converted because slot times are local; the dialog gets the same kind of time here as from a
    // click on an empty slot.
    if (chosen == 1) openTemplateAssignment(anchor, ctx, session.scheduledDate.toLocalTime(), t, session);
    if (chosen == 2) deleteSessionFrom(anchor, ctx, session, t);
  });
}

void HoverableSessionWidget::deleteSession() { deleteSessionFrom(window(), ctx_, session(), template_); }

// ---- WeekSlot ----

namespace {
// The one slot that shows the pointer's "+": a leave that never came (the timeline scrolled
// under a resting pointer, a window over it) cannot leave a second one lit.
QPointer<WeekSlot>& litSlot() {
  // Guarded, so it turns null by itself when a rebuild deletes the lit slot.
  static QPointer<WeekSlot> slot;
  return slot;
}
}  // namespace

// Keeps litSlot() and hovered_ in step. Lighting a slot first puts out the previous one, whose own
// call clears litSlot() before this slot takes it. The check for an unchanged state comes after
// that bookkeeping, so it skips no more than the repaint.
void WeekSlot::setHovered(bool hovered) {
  if (hovered) {
    if (litSlot() && litSlot() != this) litSlot()->setHovered(false);
    litSlot() = this;
  } else if (litSlot() == this) {
    litSlot() = nullptr;
  }
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  update();
}

// Sets the lit slot from the real cursor position, for cases where the slots move and the pointer
// does not. The search climbs from the deepest child under the cursor to a WeekSlot, so a pointer
// on a session block finds the slot around it. If there is none within the area, or the area is
// hidden, the area's lit slot goes dark; slots elsewhere are left alone.
void WeekSlot::followPointer(QWidget* area) {
  QWidget* window = area ? area->window() : nullptr;
  if (!window) return;
  WeekSlot* under = nullptr;
  if (area->isVisible()) {
    const QPoint at = window->mapFromGlobal(QCursor::pos());
    for (QWidget* w = window->rect().contains(at) ? window->childAt(at) : nullptr; w && !under; w = w->parentWidget())
      under = qobject_cast<WeekSlot*>(w);
  }
  if (under && area->isAncestorOf(under)) {
    under->setHovered(true);
  } else if (litSlot() && area->isAncestorOf(litSlot())) {
    litSlot()->setHovered(false);
  }
}

WeekSlot::WeekSlot(const QDateTime& slotTime, const TimeSlotInfo& info, const PlanningScreenContext& ctx, bool reportHover,
                   QWidget* parent)
    : QWidget(parent), slotTime_(slotTime), info_(info), ctx_(ctx), reportHover_(reportHover) {
  setObjectName(QStringLiteral("weekSlot_") + slotTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm")));
  setFixedHeight(static_cast<int>(info.slotHeight));
  setAcceptDrops(true);
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  // The sessions of a slot share its full width, 1 px apart.
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
}

// May be called several times for one slot; the blocks then stand side by side and the first one
// sets the tint. Must run before addPerformed, which checks hasPlanned_.
void WeekSlot::addPlanned(const CalendarPlannedSessionItem& item) {
  const PlannedTrainingSession session = plannedSessionFor(ctx_, item.id, item.templateId, item.scheduledDate);
  const TrainingSessionTemplate t = templateOrPlaceholder(ctx_, item.templateId);
  // The block also picks its text insets by this size, with 12 as the limit between wide and
  // narrow ones.
  const double fontSize = info_.slotHeight >= 40 ? 12 : 10;
  auto* block = new HoverableSessionWidget(session, t, item.isLinked, fontSize, info_, ctx_, this);
  layout()->addWidget(block);
  if (!hasSession_) sessionColor_ = weekWorkoutTypeColor(t.workoutType);
  hasSession_ = true;
  hasPlanned_ = true;
  setCursor(Qt::ArrowCursor);
}

void WeekSlot::addPerformed(const CalendarTrainingSessionItem& item) {
  // A planned session stands for the slot; performed ones share it side by side.
  if (hasPlanned_) return;
  ui::TrainingSessionCalendarCardData data;
  data.type = item.type;
  data.start = item.startTime;
  data.durationSeconds = item.durationSeconds;
  data.averageHeartRate = item.hrAverage;
  // The range query is asked in metres.
  if (item.distance) data.distance = *item.distance / 1000.0;
  // The unit has to match the division above: 10500 m is passed on as 10.5. An item without a
  // distance leaves that field as it was.
  data.distanceUnit = QStringLiteral("km");
  auto* label = new ui::TrainingSessionCalendarWidget(data, {}, this);
  label->setObjectName(QStringLiteral("performedBlock_") + item.id);
  layout()->addWidget(label);
  if (!hasSession_) sessionColor_ = weekTrainingTypeColor(item.type);
  hasSession_ = true;
  setCursor(Qt::ArrowCursor);
}

void WeekSlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const auto& cs = ui::currentTheme().colorScheme;
  // The first match wins: a drag over the slot covers the session tint, and the tint covers the
  // hover colour.
  if (dragOver_) {
    p.fillRect(rect(), ui::withOpacity(cs.primary, 0.3));
  } else if (hasSession_) {
    p.fillRect(rect(), ui::withOpacity(sessionColor_, 0.3));
  } else if (hovered_) {
    p.fillRect(rect(), ui::withOpacity(cs.primary, 0.1));
  }
  p.setPen(QPen(ui::withOpacity(cs.outlineVariant, 0.2), 0.5));
  p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
  // The plus marks a free slot, so one that holds a session does not show it even during a drag.
  if (!hasSession_ && (dragOver_ || hovered_)) {
    const QRectF icon(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
    ui::paintLucideIcon(p, icon, ui::LucideIcon::plus, cs.primary, 16);
  }
}

void WeekSlot::mouseReleaseEvent(QMouseEvent* event) {
  // Requires the release to lie inside the slot, so moving off it before letting go cancels the
  // click.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // After this handler: a session scheduled from the dialog rebuilds this column.
  QPointer<QWidget> anchor = window();
  const PlanningScreenContext ctx = ctx_;
  const QDateTime at = slotTime_;
  QTimer::singleShot(0, qApp, [anchor, ctx, at] {
    if (anchor) openTemplateAssignment(anchor, ctx, at, std::nullopt);
  });
}

// Handles the payload at once with this slot as the anchor, whereas dropEvent queues the same work
// with the window as the anchor.
void WeekSlot::dropPayload(const PlanningDragPayload& payload) { handlePlanningDrop(this, ctx_, payload, slotTime_); }

void WeekSlot::dragEnterEvent(QDragEnterEvent* event) {
  // An enter event left unaccepted tells Qt that this slot takes no drop, so drags without a
  // planning payload pass over it unlit.
  if (PlanningDragPayload::fromMime(event->mimeData()).kind == PlanningDragPayload::Kind::none) return;
  dragOver_ = true;
  update();
  event->acceptProposedAction();
}

void WeekSlot::dragLeaveEvent(QDragLeaveEvent*) {
  dragOver_ = false;
  update();
}

void WeekSlot::dropEvent(QDropEvent* event) {
  dragOver_ = false;
  update();
  // Read here and copied into the queued call, because the event's mime data belongs to the drag
  // and cannot be relied on after this handler.
  const auto payload = PlanningDragPayload::fromMime(event->mimeData());
  if (payload.kind == PlanningDragPayload::Kind::none) return;
  event->acceptProposedAction();
  // After the drag has ended: the dialog runs its own loop, and a move rebuilds this column.
  QPointer<WeekSlot> self = this;
  const PlanningScreenContext ctx = ctx_;
  const QDateTime at = slotTime_;
  QPointer<QWidget> anchor = window();
  // Queued on the application rather than on the slot, so the call still comes if the slot is
  // deleted first.
  QMetaObject::invokeMethod(qApp, [anchor, ctx, payload, at] {
    if (anchor) handlePlanningDrop(anchor, ctx, payload, at);
  }, Qt::QueuedConnection);
}

void WeekSlot::enterEvent(QEnterEvent*) {
  setHovered(true);
  if (reportHover_ && ctx_.hover) ctx_.hover->onCalendarDayHover(slotTime_.date());
}

void WeekSlot::leaveEvent(QEvent*) {
  setHovered(false);
  // Qt sends the leave of the old slot before the enter of the new one, so moving between slots
  // ends with the new day reported and not with none.
  if (reportHover_ && ctx_.hover) ctx_.hover->onCalendarDayHover(std::nullopt);
}

void WeekSlot::mouseMoveEvent(QMouseEvent* event) {
  // A slot built under a resting pointer got no enter.
  if (!hovered_ && !event->buttons()) setHovered(true);
  QWidget::mouseMoveEvent(event);
}

// A slot that is hidden while lit gives up its mark here, without waiting for a leave event.
void WeekSlot::hideEvent(QHideEvent* event) {
  setHovered(false);
  QWidget::hideEvent(event);
}

// ---- WeekDayColumn ----

WeekDayColumn::WeekDayColumn(const QDate& date, const TimeSlotInfo& info, const PlanningScreenContext& ctx,
                             const std::vector<CalendarPlannedSessionItem>& planned,
                             const std::vector<CalendarTrainingSessionItem>& performed, bool reportHover, QWidget* parent)
    : QWidget(parent), date_(date) {
  setObjectName(QStringLiteral("weekDayColumn_") + date.toString(Qt::ISODate));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 0, 0, 0);
  column->setSpacing(0);
  for (int i = 0; i < info.slotCount; ++i) {
    // Slot 19 of a half-hour layout starts at 570 minutes, which is 09:30. Count times minutes
    // must not exceed 1440, or the last slots would get an invalid QTime.
    const int minutes = i * info.slotMinutes;
    const QDateTime slotTime(date, QTime(minutes / 60, minutes % 60));
    auto* slot = new WeekSlot(slotTime, info, ctx, reportHover, this);
    for (const auto& item : planned)
      if (fallsInSlot(item.scheduledDate, slotTime, info.slotMinutes)) slot->addPlanned(item);
    // Planned sessions go in first and performed ones only into slots left without any, so a
    // performed session is not drawn in a slot that holds a plan.
    if (!slot->hasSession()) {
      for (const auto& item : performed)
        if (fallsInSlot(item.startTime, slotTime, info.slotMinutes)) slot->addPerformed(item);
    }
    slots_.push_back(slot);
    column->addWidget(slot);
  }
  // Equals the sum of the slots' fixed heights, 3840 or 1440 px, so the layout has no spare room
  // to spread between them and the hours line up across the days.
  setFixedHeight(static_cast<int>(info.slotCount * info.slotHeight));
  setStyleSheet(QString());
}

// ---- WeekCalendarView ----

WeekCalendarView::WeekCalendarView(const PlanningScreenContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("weekCalendarView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);
  header_ = new ui::WeekCalendarDayHeaderRow(60, this);
  header_->setObjectName(QStringLiteral("weekHeader"));
  column->addWidget(header_);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("weekTimeline"));
  // Lets the body follow the viewport's width, so the day columns stretch with the window while
  // the fixed height keeps the vertical scrolling.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  column->addWidget(scroll_, 1);
  // Scrolled under a resting pointer, another hour lies under it.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { WeekSlot::followPointer(scroll_->viewport()); });
  // A changed calendar replaces all columns rather than patching single slots.
  connect(ctx_.calendar, &CalendarState::changed, this, [this] { rebuild(); });
  // Blocks read their session's record when acted on, so only a change of templates (titles,
  // colours) redraws the week here; moved sessions arrive through the calendar's reload.
  connect(ctx_.planning, &PlanningState::changed, this, [this] {
    if (templatesRevision_ != ctx_.planning->templatesRevision()) rebuild();
  });
  rebuild();
}

void WeekCalendarView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Leaves the room for the timeline: the height less two margins of 16, the 60 px header and the
  // spacing of 8. These numbers must agree with the constructor and with rebuild(). A view 1000 px
  // high has 900 left and gets hourly slots; half-hour ones start at 3940.
  const TimeSlotInfo wanted = TimeSlotInfo::forAvailableHeight(height() - 32 - 60 - 8);
  // Most of the resizing is left to the layouts; the widgets are made anew only when the slot
  // layout itself changes.
  if (!(wanted == info_)) rebuild();
}

// Builds a whole new body for the current week, swaps it into the scroll area and restores the
// position. It records what was shown, so that the next call can tell a new or moved plan from a
// known one.
void WeekCalendarView::rebuild() {
  // Noted so that the planning state's next signal causes a rebuild only if the templates have
  // changed again.
  templatesRevision_ = ctx_.planning->templatesRevision();
  info_ = TimeSlotInfo::forAvailableHeight(height() - 32 - 60 - 8);
  const QDate monday = ctx_.calendar->currentWeek().date();
  const QDate today = QDate::currentDate();
  std::vector<ui::WeekCalendarDayHeaderData> days;
  for (int i = 0; i < 7; ++i) days.push_back({monday.addDays(i), monday.addDays(i) == today});
  static_cast<ui::WeekCalendarDayHeaderRow*>(header_)->setDays(days);
  // Read before the old body is taken out, since removing it changes the bar's range and with it
  // the value.
  const int scrollValue = scroll_->verticalScrollBar()->value();
  auto* body = new QWidget();
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(new ui::WeekCalendarTimeLabelsColumn(info_.slotMinutes, info_.slotHeight, info_.slotHeight >= 30 ? 12 : 10,
                                                      60, 0.5, body),
                 0, Qt::AlignTop);
  // These pointers lead into the old body, which is about to be given up.
  columns_.clear();
  QSet<QString> plans;
  std::optional<QTime> fresh;
  for (int i = 0; i < 7; ++i) {
    const QDate day = monday.addDays(i);
    const auto planned = ctx_.calendar->getPlannedSessionsForDate(day);
    for (const auto& item : planned) {
      // The key joins id and time, so a session moved to another hour counts as new and is
      // scrolled to like one just added.
      const QString key = item.id + QLatin1Char('@') + item.scheduledDate.toString(Qt::ISODate);
      // Skipped on the first build, where every plan would look new. With several new plans the
      // last one met decides the scroll position. Plans are compared with the previous rebuild's
      // only, so those of a week just opened count as new too.
      if (scrolledOnce_ && !shownPlans_.contains(key)) fresh = item.scheduledDate.toLocalTime().time();
      plans.insert(key);
    }
    auto* c = new WeekDayColumn(day, info_, ctx_, planned, ctx_.calendar->getTrainingSessionsForDate(day), true, body);
    columns_.push_back(c);
    row->addWidget(c, 1, Qt::AlignTop);
  }
  body->setFixedHeight(static_cast<int>(info_.slotCount * info_.slotHeight));
  // Taken out first because setWidget would delete the old body at once, and this rebuild may have
  // been set off from inside one of its widgets.
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  // The scroll area now owns the body. The bar must serve it before a position is set: 07:00 lies
  // 420 px down with hourly slots and 1120 px with half-hour ones.
  scroll_->setWidget(body);
  // The working day in view the first time; afterwards where the user left it.
  scroll_->verticalScrollBar()->setValue(scrolledOnce_ ? scrollValue : static_cast<int>(7 * info_.slotHeight * 60 / info_.slotMinutes));
  // A session just scheduled (or moved) out of view is brought into it, a slot from the top.
  if (fresh) {
    // For 18:30 in half-hour slots, 1110 / 30 gives slot 37 and y = 2960. If that slot is not
    // wholly in view, the timeline scrolls to 2880, one slot above it.
    const int y = static_cast<int>((fresh->hour() * 60 + fresh->minute()) / info_.slotMinutes * info_.slotHeight);
    const int top = scroll_->verticalScrollBar()->value();
    if (y < top || y + info_.slotHeight > top + scroll_->viewport()->height())
      scroll_->verticalScrollBar()->setValue(y - static_cast<int>(info_.slotHeight));
  }
  // Replaced rather than added to, so a plan that disappears and later returns is treated as new.
  shownPlans_ = plans;
  scrolledOnce_ = true;
}

}  // namespace vadavuv::planning

#include "moc_week_calendar_view.cpp"
