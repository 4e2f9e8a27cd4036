/*
 * Runs jobs on a private Qt thread pool with a fixed number of threads, so waiting here covers
 * only this pool's jobs. Jobs can be queued before start(), which only keeps idle threads from
 * expiring.
 */
#include "vadavuv_app/worker_pool.h"

#include <QThreadPool>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {

WorkerPool::WorkerPool() : pool_(std::make_unique<QThreadPool>()) {
  pool_->setMaxThreadCount(kWorkerCount);
  pool_->setObjectName(QStringLiteral("vadavuv-workers"));
}

// Blocks until queued jobs finish, so their captures must stay valid until then.
WorkerPool::~WorkerPool() { pool_->waitForDone(); }

void WorkerPool::start() {
  if (started_) return;
  started_ = true;
  // Threads come up when the first jobs arrive; keeping them alive avoids restarts per job.
  pool_->setExpiryTimeout(-1);
}

int WorkerPool::workerCount() const { return pool_->maxThreadCount(); }

void WorkerPool::run(std::function<void()> job) {
  pool_->start([job = std::move(job)] {
    // An exception escaping a pool thread would end the process.
    try {
      job();
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Worker job failed"), QString::fromUtf8(e.what()));
    } catch (...) {
      getLogger().error(QStringLiteral("Worker job failed"), QStringLiteral("unknown error"));
    }
  });
}

void WorkerPool::waitForDone() { pool_->waitForDone(); }

}  // namespace vadavuv::app
