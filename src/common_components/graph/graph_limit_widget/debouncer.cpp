/*
 * Restarts a single-shot timer on each run() and calls the stored action when it fires or on
 * flush().
 */
#include "common_components/graph/graph_limit_widget/debouncer.h"

#include <QTimer>

namespace vadavuv::ui::components {

Debouncer::Debouncer(int delayMs, QObject* owner) : QObject(owner), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(delayMs);
  connect(timer_, &QTimer::timeout, this, &Debouncer::flush);
}

void Debouncer::flush() {
  timer_->stop();
  // Emptied before the call, so an action that itself calls run() keeps its new action pending.
  auto action = std::move(action_);
  action_ = nullptr;
  if (action) action();
}

void Debouncer::run(std::function<void()> action) {
  action_ = std::move(action);
  timer_->start();
}

bool Debouncer::isPending() const { return timer_->isActive(); }

}  // namespace vadavuv::ui::components

#include "moc_debouncer.cpp"
