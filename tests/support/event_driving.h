#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>

namespace vadavuv::test {

// Drive a widget's own animations and timers to their end, so that no test waits for the
// clock: a loaded machine gives the same result as an idle one.

// Ends every animation of `root` and its descendants that is running now, as if its time had
// run out: the value reaches its end (its start when running backwards) and `finished` is
// emitted. Animations started by those endings, endless ones and those inside a group (driven
// by the group) are left alone.
void finishAnimations(QObject* root);

// Fires every active timer of `root` and its descendants once, now; a single-shot timer stops
// first, as it would on its own.
void fireTimers(QObject* root);

// Delivers the events already posted (layout requests, queued calls, zero timers), without
// waiting for anything new.
void processPendingEvents();

// Serves this thread's events (loopback servers, answers of work on other threads) until `done`
// holds; false when a generous guard (three minutes) runs out first, which only a hang reaches.
bool pumpUntil(const std::function<bool()>& done);

// The child of `root` named `name` that is in use: a widget hidden on its way out (replaced,
// its deletion posted) is passed over for the one that took its place. Null when none is.
template <class T>
T* namedChild(const QObject* root, const QString& name) {
  for (T* child : root->findChildren<T*>(name)) {
    if constexpr (std::is_base_of_v<QWidget, T>) {
      if (child->isHidden()) continue;
    }
    return child;
  }
  return nullptr;
}

// While one is alive, the clock the animation framework reads stands still: a started animation
// stays at its start until the test moves it (setCurrentTime, finishAnimations, or advance()
// here), however long the machine takes between two checks. Timers are not affected.
class FrozenAnimationClock {
 public:
  FrozenAnimationClock();
  ~FrozenAnimationClock();
  FrozenAnimationClock(const FrozenAnimationClock&) = delete;
  FrozenAnimationClock& operator=(const FrozenAnimationClock&) = delete;

  // Moves every running animation on by `milliseconds`.
  void advance(int milliseconds);

 private:
  class Driver;
  std::unique_ptr<Driver> driver_;
};

}  // namespace vadavuv::test
