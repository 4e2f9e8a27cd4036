/*
 * Hands a job to the work pool and queues its follow-up to the application object's thread, where
 * it runs once that thread's event loop gets to it.
 */
#include "features/assistant_tools/off_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <memory>

#include "utils/work_pool.h"

namespace vadavuv::assistant_tools {

void runOffThread(std::function<void()> work, std::function<void()> then) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    work();
    then();
    return;
  }
  workPool()->start([work = std::move(work), then = std::move(then), app]() mutable {
    work();
    QMetaObject::invokeMethod(app, std::move(then), Qt::QueuedConnection);
  });
}

}  // namespace vadavuv::assistant_tools
