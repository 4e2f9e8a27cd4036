#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include "utils/work_pool.h"

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace vadavuv::http {

// Runs `work` (a blocking call such as BackendClient::send) on the global thread pool and
// delivers its result, or the exception it threw, to `done` on `receiver`'s thread. Nothing is
// delivered when the receiver is gone by then.
template <class T>
void callInBackground(QObject* receiver, std::function<T()> work,
                      std::function<void(T)> done, std::function<void(std::exception_ptr)> failed) {
  QPointer<QObject> guard(receiver);
  workPool()->start([guard, work = std::move(work), done = std::move(done),
                     failed = std::move(failed)]() mutable {
    std::exception_ptr error;
    std::optional<T> value;
    try {
      value.emplace(work());
    } catch (...) {
      error = std::current_exception();
    }
    if (!guard) return;
    QMetaObject::invokeMethod(
        guard.data(),
        [guard, value = std::move(value), error, done = std::move(done), failed = std::move(failed)]() mutable {
          if (!guard) return;
          if (error) {
            if (failed) failed(error);
          } else if (done) {
            done(std::move(*value));
          }
        },
        Qt::QueuedConnection);
  });
}

}  // namespace vadavuv::http
