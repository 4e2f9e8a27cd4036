#include "features/planning/state/planning_page_hover_state.h"

#include "dependency_injection/service_registry.h"

#include <memory>

namespace vadavuv::planning {

PlanningPageHoverState::PlanningPageHoverState(std::function<QDateTime()> now, PlanningHoverRegistration registration,
                                               QObject* parent)
    : QObject(parent), now_(std::move(now)), registry_(registration.registry) {
  if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
  if (registration.lookUpHomeController) registration.lookUpHomeController();
  // The page owns the state; the registry only points at it until dispose.
  if (registry_) registry_->replace(std::shared_ptr<PlanningPageHoverState>(this, [](PlanningPageHoverState*) {}));
}

PlanningPageHoverState::~PlanningPageHoverState() { dispose(); }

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

void PlanningPageHoverState::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // A page closed after a newer one opened leaves the newer page's state registered.
  if (registry_ && registry_->isRegistered<PlanningPageHoverState>() && registry_->find<PlanningPageHoverState>().get() == this)
    registry_->remove<PlanningPageHoverState>();
  registry_ = nullptr;
}

}  // namespace vadavuv::planning
