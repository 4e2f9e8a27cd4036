#pragma once

#include <functional>
#include <memory>

class QThreadPool;

namespace vadavuv::app {

// The pool of worker threads for heavy mappings. Jobs share nothing but the values they are
// given; work queued before a worker is up waits in the pool's queue.
class WorkerPool {
 public:
  static constexpr int kWorkerCount = 4;

  WorkerPool();
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Brings the workers up in the background; returns at once.
  void start();
  int workerCount() const;

  // Queues `job` on a worker.
  void run(std::function<void()> job);
  // Waits for every queued job (for tests and shutdown).
  void waitForDone();

 private:
  std::unique_ptr<QThreadPool> pool_;
  bool started_ = false;
};

}  // namespace vadavuv::app
