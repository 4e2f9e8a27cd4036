/*
 * Brings a widget into view by waiting briefly, computing a target offset for the dashboard's
 * layout and animating the vertical scroll bar to it. Both public scroll calls end in scrollNow,
 * which reads the scroll area and the dashboard only then, so a change during the wait is taken
 * into account.
 */
#include "features/home/controllers/home_widget_scroller.h"

#include "features/home/layout/scroll_handoff_to_primary.h"
#include "vadavuv_logger/log_manager.h"

#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vadavuv::home {

HomeWidgetScroller::HomeWidgetScroller(const SelectedDashboard& dashboard,
                                       QObject* parent)
    : QObject(parent), dashboard_(dashboard) {
  copySourceTimer_ = new QTimer(this);
  copySourceTimer_->setSingleShot(true);
  copySourceTimer_->setInterval(120);
}

void HomeWidgetScroller::setScrollArea(QScrollArea* area) {
  scrollArea_ = area;
  ScrollHandoffToPrimary::markPrimary(area);
}

void HomeWidgetScroller::scrollToWidget(const ui::VadavuvWidgetSpecV2& spec, bool phone) {
  QPointer<HomeWidgetScroller> self(this);
  QTimer::singleShot(50, this, [self, spec, phone] {
    if (self) self->scrollNow(spec, phone);
  });
}

void HomeWidgetScroller::scrollToCopySource(const ui::VadavuvWidgetSpecV2& spec, bool phone) {
  // Drops the connection of the previous call; otherwise one timeout would also scroll to the
  // earlier widgets. Starting a running timer restarts it, so scrolling begins 120 + 50 = 170 ms
  // after the last call.
  copySourceTimer_->disconnect();
  connect(copySourceTimer_, &QTimer::timeout, this, [this, spec, phone] { scrollToWidget(spec, phone); });
  copySourceTimer_->start();
}

void HomeWidgetScroller::stop() {
  copySourceTimer_->stop();
  if (animation_) animation_->stop();
}

void HomeWidgetScroller::scrollNow(const ui::VadavuvWidgetSpecV2& spec, bool phone) {
  if (!scrollArea_) {
    getLogger().warning(QStringLiteral("❌ scrollToWidget: gridScrollController has no clients, skipping scroll"));
    return;
  }
  QScrollBar* bar = scrollArea_->verticalScrollBar();
  const double viewport = scrollArea_->viewport()->height();
  const auto& shown = dashboard_();
  const bool lanes = shown && shown->layoutType == dashboard::DashboardLayoutType::lane;
  double target = lanes ? positions_.calculateLaneScrollOffset(spec, shown->widgets, phone, viewport)
                        : positions_.calculateGridScrollOffset(spec, phone, viewport);
  // With a bar range of 0 to 800, a computed 950 becomes 800; a bar already standing there ends
  // the call below.
  target = std::clamp(target, double(bar->minimum()), double(bar->maximum()));
  if (std::abs(target - bar->value()) < 1) {
    getLogger().debug(
        QStringLiteral("✅ scrollToWidget: target already visible (current=%1, target=%2)").arg(bar->value()).arg(target));
    return;
  }
  if (!animation_) {
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(400);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      if (scrollArea_) scrollArea_->verticalScrollBar()->setValue(int(std::lround(v.toDouble())));
    });
  }
  // A new request takes over from wherever the running animation has brought the bar, because the
  // start value is read from the bar itself.
  animation_->stop();
  animation_->setStartValue(double(bar->value()));
  animation_->setEndValue(target);
  animation_->start();
}

}  // namespace vadavuv::home

#include "moc_home_widget_scroller.cpp"
