/*
 * Tracks the hovered calendar day and signals changes, rate-limited by a replaceable clock. It
 * publishes itself on construction and withdraws once.
 */
#include "features/planning/state/planning_page_hover_state.h"

#include <utility>

namespace vadavuv::planning {

PlanningPageHoverState::PlanningPageHoverState(std::function<QDateTime()> now, PlanningHoverRegistration registration,
                                               QObject* parent)
    : QObject(parent), now_(std::move(now)), withdraw_(std::move(registration.withdraw)) {
  if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
  if (registration.makeHomeController) registration.makeHomeController();
  if (registration.publish) registration.publish(this);
}

PlanningPageHoverState::~PlanningPageHoverState() { dispose(); }

void PlanningPageHoverState::onCalendarDayHover(const std::optional<QDate>& date) {
  if (disposed_) return;
  const QDateTime now = now_();
  // Updates up to 15 ms after the last accepted one are dropped: after one at 100 ms, 115 is
  // ignored and 116 passes.
  if (lastHoverUpdate_ && lastHoverUpdate_->msecsTo(now) <= 15) return;
  // Repeats return before the time is stored, so they don't extend the wait.
  if (date == hoveredDate_) return;
  lastHoverUpdate_ = now;
  hoveredDate_ = date;
  Q_EMIT changed();
}

void PlanningPageHoverState::clearHover() {
  hoveredDate_.reset();
  Q_EMIT changed();
}

void PlanningPageHoverState::dispose() {
  if (disposed_) return;
  // Set before the callback runs, so a nested call returns at once.
  disposed_ = true;
  if (withdraw_) std::exchange(withdraw_, {})(this);
}

}  // namespace vadavuv::planning

#include "moc_planning_page_hover_state.cpp"
