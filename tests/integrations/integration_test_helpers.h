#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace vadavuv::integrations::testing {

// Delivers events until `done` holds (the worker threads and the loopback server answer through
// the event loop); false when it still does not hold after a generous bound.
inline bool runEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer bound;
  bound.start();
  while (!done()) {
    if (bound.elapsed() > 60'000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QCoreApplication::processEvents();
  return true;
}

}  // namespace vadavuv::integrations::testing
