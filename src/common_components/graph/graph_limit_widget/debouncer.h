#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace vadavuv::ui::components {

// Of a burst of run() calls only the last action runs, `delayMs` after the last call. The timer
// belongs to the owner: when the owner goes, a pending action goes with it.
class Debouncer : public QObject {
  Q_OBJECT

 public:
  Debouncer(int delayMs, QObject* owner);

  void run(std::function<void()> action);
  bool isPending() const;
  // Runs the pending action now (nothing when none is pending).
  void flush();
  QTimer* timer() const { return timer_; }

 private:
  QTimer* timer_;
  std::function<void()> action_;
};

}  // namespace vadavuv::ui::components
