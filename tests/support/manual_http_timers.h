#pragma once

// Header-only: its users link the http library themselves.

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "http/http_timers.h"

namespace vadavuv::test {

// The backend client's timers on a virtual clock that the test moves. A timer that `fireAtOnce`
// accepts fires as soon as it is started (its delay is added to the clock); the others wait for
// `advance`. Thread-safe: a test may move the clock while requests run on other threads.
class ManualHttpTimers : public http::HttpTimers {
 public:
  using Delay = std::chrono::milliseconds;

  // Which started timers fire at once (none unless set).
  void setFireAtOnce(std::function<bool(Delay)> predicate) {
    std::lock_guard lock(mutex_);
    fireAtOnce_ = std::move(predicate);
  }

  std::unique_ptr<http::HttpTimer> start(Delay delay, QObject* context, std::function<void()> fire) override {
    auto entry = std::make_shared<Entry>();
    entry->context = context;
    entry->fire = std::move(fire);
    std::lock_guard lock(mutex_);
    entry->startedAt = now_;
    entry->due = now_ + delay;
    started_.push_back(delay);
    if (fireAtOnce_ && fireAtOnce_(delay)) {
      now_ = std::max(now_, entry->due);
      post(entry);
    } else {
      pending_.push_back(entry);
    }
    return std::make_unique<Handle>(entry, this);
  }

  // Moves the clock on and fires what has come due, in order.
  void advance(Delay by) {
    std::lock_guard lock(mutex_);
    now_ += by;
    std::vector<std::shared_ptr<Entry>> keep;
    for (auto& e : pending_) {
      if (e->cancelled) continue;
      if (e->due <= now_) {
        post(e);
      } else {
        keep.push_back(e);
      }
    }
    pending_ = std::move(keep);
  }

  // Timers started and neither fired nor cancelled.
  int pendingCount(Delay delay) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& e : pending_) {
      if (!e->cancelled && e->delay() == delay) ++n;
    }
    return n;
  }
  // Timers of that delay started so far.
  int startedCount(Delay delay) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(started_.begin(), started_.end(), delay));
  }
  // Every delay asked for, in order.
  std::vector<Delay> started() const {
    std::lock_guard lock(mutex_);
    return started_;
  }
  Delay now() const override {
    std::lock_guard lock(mutex_);
    return now_;
  }

 private:
  struct Entry {
    QObject* context = nullptr;
    std::function<void()> fire;
    Delay due{0};
    Delay startedAt{0};
    bool cancelled = false;
    bool fired = false;
    Delay delay() const { return due - startedAt; }
  };

  class Handle : public http::HttpTimer {
   public:
    Handle(std::shared_ptr<Entry> entry, ManualHttpTimers* owner) : entry_(std::move(entry)), owner_(owner) {}
    ~Handle() override { cancel(); }
    void cancel() override {
      std::lock_guard lock(owner_->mutex_);
      entry_->cancelled = true;
    }

   private:
    std::shared_ptr<Entry> entry_;
    ManualHttpTimers* owner_;
  };

  // Under the lock: the entry's owner cancels under the same lock before its context goes, so
  // the context is alive here; a queued call to a context deleted later is dropped with it. A
  // timer cancelled between now and the call does not fire, as with a stopped QTimer.
  void post(const std::shared_ptr<Entry>& e) {
    if (e->cancelled || e->fired) return;
    e->fired = true;
    QMetaObject::invokeMethod(
        e->context,
        [this, e] {
          {
            std::lock_guard lock(mutex_);
            if (e->cancelled) return;
          }
          e->fire();
        },
        Qt::QueuedConnection);
  }

  mutable std::mutex mutex_;
  Delay now_{0};
  std::function<bool(Delay)> fireAtOnce_;
  std::vector<std::shared_ptr<Entry>> pending_;
  std::vector<Delay> started_;
};

}  // namespace vadavuv::test
