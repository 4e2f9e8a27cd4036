#pragma once

#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <functional>


namespace vadavuv {

// Turns a page's store changes into the refreshes it can afford while an import commits again
// and again: at most one a second (the first change after a quiet second at once, the rest of a
// burst once at the second's end), and none while the page is out of sight, where the changes
// wait for it to show again and then refresh it once.
class StoreChangeGate {
 public:
  static constexpr int kIntervalMs = 1000;
  // Monotonic milliseconds; empty: the steady clock.
  using Clock = std::function<qint64()>;

  // The timer is a child of `owner`; `refresh` runs on owner's thread.
  StoreChangeGate(QObject* owner, std::function<void()> refresh, Clock clock = {});
  ~StoreChangeGate();
  StoreChangeGate(const StoreChangeGate&) = delete;
  StoreChangeGate& operator=(const StoreChangeGate&) = delete;

  void changed();
  // Out of sight changes wait; shown again, what waited refreshes at once.
  void setShown(bool shown);
  bool isShown() const { return shown_; }
  // A change waits for the end of the second or for the page to show.
  bool waiting() const;
  // Runs while a burst's refresh waits for the end of its second.
  QTimer* timer() const { return timer_; }

 private:
  qint64 now() const;
  void refresh();

  std::function<void()> refresh_;
  Clock clock_;
  QPointer<QTimer> timer_;
  bool shown_ = true;
  bool stale_ = false;
  bool refreshed_ = false;
  qint64 lastRefresh_ = 0;
};

}  // namespace vadavuv
