#include "local_http_api/serial_worker.h"

#include "utils/process_memory.h"

#include <exception>
#include <future>

namespace vadavuv::local_http_api {

SerialWorker::SerialWorker() : thread_([this] { loop(); }) {}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SerialWorker::run(const std::function<bool()>& work) {
  std::promise<void> done;
  auto finished = done.get_future();
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back([&] {
      bool large = true;  // what threw may have been large
      try {
        large = work();
        done.set_value();
      } catch (...) {
        done.set_exception(std::current_exception());
      }
      return large;
    });
  }
  wake_.notify_one();
  finished.get();
}

void SerialWorker::loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    auto job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    const bool large = job();
    job = nullptr;
    // What a large request freed goes back to the system, not to this thread's heap; a small
    // one's pages stay for the next, which would otherwise fault them in again.
    if (large) returnFreedMemory();
    else collectFreedMemory();
    lock.lock();
  }
}

}  // namespace vadavuv::local_http_api
