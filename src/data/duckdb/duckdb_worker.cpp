#include "data/duckdb/duckdb_worker.h"

#include "data/duckdb/duckdb_value.h"

#include <exception>
#include <future>

namespace vadavuv::duck {

namespace {
thread_local int awaitedBy = 0;
}

WorkerAwaitsThisThread::WorkerAwaitsThisThread() { ++awaitedBy; }
WorkerAwaitsThisThread::~WorkerAwaitsThisThread() { --awaitedBy; }

DuckDBWorker::DuckDBWorker() : thread_([this] { loop(); }) {}

DuckDBWorker::~DuckDBWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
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

void DuckDBWorker::loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping with nothing left
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace vadavuv::duck
