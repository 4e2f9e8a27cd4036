#pragma once

#include <cstddef>
#include <functional>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#else
#include <thread>
#endif

namespace vadavuv {

// A worker's stack: an export import's parse, unpack and column-building workers reach less than
// 100 kB deep. The default (the stack limit, 8 MB) is address space reserved per thread, kept in
// the stacks glibc caches after the threads end, which an address-space limit (a container,
// `ulimit -v`) meets long before the memory in use.
inline constexpr std::size_t kWorkerStackBytes = 1024 * 1024;

// A thread as std::thread runs one, on a stack of `stackBytes`, raised to the system's least
// (PTHREAD_STACK_MIN) where it asks for less.
// It must be joined before it goes, as a std::thread must; an exception out of `run` ends the
// program, as there.
class WorkerThread {
 public:
  WorkerThread(std::size_t stackBytes, std::function<void()> run);
  WorkerThread(WorkerThread&& other) noexcept;
  WorkerThread& operator=(WorkerThread&&) = delete;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread();

  bool joinable() const { return joinable_; }
  void join();

 private:
#if defined(__unix__) || defined(__APPLE__)
  pthread_t thread_{};
#else
  std::thread thread_;
#endif
  bool joinable_ = false;
};

// The size of the calling thread's stack in bytes (0 where the system does not say).
std::size_t currentThreadStackBytes();

}  // namespace vadavuv
