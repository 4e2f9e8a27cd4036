/*
 * Runs queued jobs on one thread, in order, and fills quiet spells with an optional upkeep job.
 * Callers add work under the mutex and wake the loop, which takes one job at a time and runs it
 * with the mutex released. A waiting caller gets its result or exception through a promise.
 */
#include "data/duckdb/duckdb_worker.h"

#include "data/duckdb/duckdb_value.h"

#include <exception>
#include <future>

namespace vadavuv::duck {

namespace {
// A count rather than a flag, so nested guards on one thread keep blocking until the outermost is
// gone.
thread_local int awaitedBy = 0;
}

WorkerAwaitsThisThread::WorkerAwaitsThisThread() { ++awaitedBy; }
WorkerAwaitsThisThread::~WorkerAwaitsThisThread() { --awaitedBy; }

// The thread is the last member declared, so the mutex, queue and flags exist before loop touches
// them.
DuckDBWorker::DuckDBWorker() : thread_([this] { loop(); }) {}

DuckDBWorker::~DuckDBWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Jobs still queued run before the join returns, because loop ends only once the queue is empty.
  if (thread_.joinable()) thread_.join();
}

bool DuckDBWorker::onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

void DuckDBWorker::run(const std::function<void()>& job) {
  if (onWorkerThread()) {
    job();
    return;
  }
  if (awaitedBy > 0) throw DuckDBStateError("The analytical database is waiting for this thread to decide its transaction");
  std::promise<void> done;
  auto finished = done.get_future();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    idleDue_ = true;
    // Capturing by reference works because run blocks on the future until this job has finished.
    jobs_.push_back([&job, &done] {
      try {
        job();
        done.set_value();
      } catch (...) {
        done.set_exception(std::current_exception());
      }
    });
  }
  wake_.notify_one();
  finished.get();
}

void DuckDBWorker::post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    idleDue_ = true;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void DuckDBWorker::setIdleJob(std::chrono::milliseconds quiet, std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    idleQuiet_ = quiet;
    idleJob_ = std::move(job);
  }
  wake_.notify_one();
}

void DuckDBWorker::loop() {
  auto hasWork = [this] { return stopping_ || !jobs_.empty(); };
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      while (!hasWork()) {
        if (!idleDue_ || !idleJob_) {
          wake_.wait(lock);
          continue;
        }
        // Each wake-up of a job posted meanwhile starts the quiet period again.
        if (wake_.wait_for(lock, idleQuiet_, hasWork)) break;
        if (!idleDue_ || !idleJob_) continue;  // removed or changed while waiting
        // Cleared before the upkeep runs, so it does not repeat until run or post sets it again.
        idleDue_ = false;
        job = idleJob_;
        break;
      }
      if (!job) {
        if (jobs_.empty()) return;  // stopping with nothing left
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
    }
    job();
  }
}

}  // namespace vadavuv::duck
