/*
 * Passes a change on to the callback at once, after a timer's delay, or when the page is next
 * shown. While hidden, a change only sets a flag, which setShown() turns into one refresh.
 */
#include "utils/store_change_gate.h"

#include <QElapsedTimer>
#include <QTimer>

namespace vadavuv {

StoreChangeGate::StoreChangeGate(QObject* owner, std::function<void()> refresh, Clock clock)
    : refresh_(std::move(refresh)), clock_(std::move(clock)), timer_(new QTimer(owner)) {
  timer_->setSingleShot(true);
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
    if (!shown_) {
      stale_ = true;
      return;
    }
    this->refresh();
  });
}

// The timer goes with the gate, so it never calls a gate that is gone.
StoreChangeGate::~StoreChangeGate() { delete timer_.data(); }

qint64 StoreChangeGate::now() const {
  if (clock_) return clock_();
  static const QElapsedTimer steady = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return steady.elapsed();
}

void StoreChangeGate::changed() {
  if (!shown_) {
    stale_ = true;
    return;
  }
  if (!timer_ || timer_->isActive()) return;  // the burst's refresh at the second's end takes it
  const qint64 since = now() - lastRefresh_;
  // The steady clock starts near 0, like lastRefresh_, so without refreshed_ the very first change
  // would wait. After a refresh at 5000, a change at 5300 starts a 700 ms timer.
  if (!refreshed_ || since >= kIntervalMs) {
    refresh();
    return;
  }
  timer_->start(static_cast<int>(kIntervalMs - since));
}

void StoreChangeGate::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (!shown) {
    if (timer_ && timer_->isActive()) {
      timer_->stop();
      stale_ = true;
    }
    return;
  }
  if (stale_) refresh();
}

bool StoreChangeGate::waiting() const { return stale_ || (timer_ && timer_->isActive()); }

void StoreChangeGate::refresh() {
  // State is updated before the callback runs, so a changed() call made from inside it starts the
  // timer instead of recursing.
  stale_ = false;
  refreshed_ = true;
  lastRefresh_ = now();
  if (refresh_) refresh_();
}

}  // namespace vadavuv
