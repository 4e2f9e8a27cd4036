#include "features/planning/state/planning_page_hover_state.h"

namespace vadavuv::planning {

PlanningPageHoverState::PlanningPageHoverState(std::function<QDateTime()> now, QObject* parent)
    : QObject(parent), now_(std::move(now)) {
  if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
}

void PlanningPageHoverState::onCalendarDayHover(const std::optional<QDate>& date) {
  if (disposed_) return;
  const QDateTime now = now_();
  if (lastHoverUpdate_ && lastHoverUpdate_->msecsTo(now) <= 15) return;
  if (date == hoveredDate_) return;
  lastHoverUpdate_ = now;
  hoveredDate_ = date;
  Q_EMIT changed();
}

void PlanningPageHoverState::clearHover() {
  hoveredDate_.reset();
  Q_EMIT changed();
}

}  // namespace vadavuv::planning
