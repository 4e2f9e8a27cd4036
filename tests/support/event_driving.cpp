#include "support/event_driving.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace vadavuv::test {
namespace {

template <typename T>
QList<QPointer<T>> selfAndDescendants(QObject* root) {
  QList<QPointer<T>> out;
  if (auto* self = qobject_cast<T*>(root)) out << self;
  for (T* child : root->findChildren<T*>()) out << child;
  return out;
}

}  // namespace

void finishAnimations(QObject* root) {
  const auto animations = selfAndDescendants<QAbstractAnimation>(root);
  QList<QPointer<QAbstractAnimation>> running;
  for (const auto& a : animations) {
    if (a && a->state() == QAbstractAnimation::Running && a->totalDuration() >= 0 && !a->group()) running << a;
  }
  for (const auto& a : running) {
    if (!a || a->state() != QAbstractAnimation::Running) continue;  // ended by an earlier one
    a->setCurrentTime(a->direction() == QAbstractAnimation::Forward ? a->totalDuration() : 0);
  }
}

void fireTimers(QObject* root) {
  QList<QPointer<QTimer>> active;
  for (const auto& t : selfAndDescendants<QTimer>(root)) {
    if (t && t->isActive()) active << t;
  }
  for (const auto& t : active) {
    if (!t) continue;
    if (t->isSingleShot()) t->stop();
    QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection);
  }
}

bool pumpUntil(const std::function<bool()>& done) {
  // Three minutes: an import on a machine busy with other builds can take more than one.
  QDeadlineTimer guard(180000);
  // Between events the test sleeps instead of spinning a core that a worker, or a test beside
  // it, needs; the timer wakes it for what changes without an event (a worker's flag).
  QTimer wake;
  wake.start(5);
  while (!done()) {
    if (guard.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

class FrozenAnimationClock::Driver : public QAnimationDriver {
 public:
  qint64 elapsed() const override { return now_; }
  void step(int milliseconds) {
    now_ += milliseconds;
    advance();
  }

 private:
  qint64 now_ = 0;
};

FrozenAnimationClock::FrozenAnimationClock() : driver_(std::make_unique<Driver>()) { driver_->install(); }

FrozenAnimationClock::~FrozenAnimationClock() { driver_->uninstall(); }

void FrozenAnimationClock::advance(int milliseconds) { driver_->step(milliseconds); }

void processPendingEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

}  // namespace vadavuv::test
