#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vadavuv::duck {

// The one thread on which every analytical statement runs. Jobs run one at a time in the
// order they were posted; `run` waits for its job and rethrows what it threw.
class DuckDBWorker {
 public:
  DuckDBWorker();
  ~DuckDBWorker();
  DuckDBWorker(const DuckDBWorker&) = delete;
  DuckDBWorker& operator=(const DuckDBWorker&) = delete;

  // A job posted from the worker itself (a statement inside a running action) runs at once,
  // so an action never waits for itself.
  void run(const std::function<void()>& job);
  // Queues `job` and returns: work no caller waits for (it runs before any job posted after
  // it). It must not throw.
  void post(std::function<void()> job);
  bool onWorkerThread() const;

  // `job` runs on the worker once no job has been posted for `quiet` since the last one: upkeep
  // that should never hold up a caller's statements. A job posted meanwhile postpones it; it
  // runs at most once per burst of jobs. An empty `job` removes it (after one that is running).
  void setIdleJob(std::chrono::milliseconds quiet, std::function<void()> job);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::function<void()> idleJob_;
  std::chrono::milliseconds idleQuiet_{0};
  bool idleDue_ = false;
  std::thread thread_;
};

// While one lives on a thread, that thread's analytical calls raise DuckDBStateError instead of
// queueing: a job of its own waits on the worker for this thread, so they would never run.
class WorkerAwaitsThisThread {
 public:
  WorkerAwaitsThisThread();
  ~WorkerAwaitsThisThread();
  WorkerAwaitsThisThread(const WorkerAwaitsThisThread&) = delete;
  WorkerAwaitsThisThread& operator=(const WorkerAwaitsThisThread&) = delete;
};

}  // namespace vadavuv::duck
