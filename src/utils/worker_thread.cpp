/*
 * Runs a function on a thread of its own, through pthreads where a stack size can be set and
 * through std::thread elsewhere. In the pthread branch the function travels to the new thread as a
 * heap object, which that thread frees. Both branches track joinable_ themselves: a move hands it
 * over, join clears it, and the destructor ends the program while it is still set.
 */
#include "utils/worker_thread.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <climits>
#endif

namespace vadavuv {

#if defined(__unix__) || defined(__APPLE__)
namespace {

// Takes ownership of the function and deletes it on this thread once it has run; noexcept turns an
// escaping exception into std::terminate.
void* runWorker(void* started) noexcept {
  const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(started));
  (*run)();
  return nullptr;
}

}  // namespace

WorkerThread::WorkerThread(std::size_t stackBytes, std::function<void()> run) {
  pthread_attr_t attr;
  if (const int e = pthread_attr_init(&attr)) throw std::system_error(e, std::generic_category(), "pthread_attr_init");
  // A size_t copy gives std::max two arguments of one type, whatever type the macro has.
  const std::size_t least = PTHREAD_STACK_MIN;
  if (const int e = pthread_attr_setstacksize(&attr, std::max(stackBytes, least))) {
    pthread_attr_destroy(&attr);
    throw std::system_error(e, std::generic_category(), "pthread_attr_setstacksize");
  }
  // On the heap because the new thread may still need the function after this constructor has
  // returned.
  auto started = std::make_unique<std::function<void()>>(std::move(run));
  const int e = pthread_create(&thread_, &attr, runWorker, started.get());
  pthread_attr_destroy(&attr);
  if (e != 0) throw std::system_error(e, std::generic_category(), "pthread_create");
  // Given up only once the thread exists, so a failed start still frees the function. The thread
  // may already have deleted it by now, so it must not be used here.
  started.release();
  joinable_ = true;
}

WorkerThread::WorkerThread(WorkerThread&& other) noexcept : thread_(other.thread_), joinable_(other.joinable_) {
  other.joinable_ = false;
}

WorkerThread::~WorkerThread() {
  if (joinable_) std::terminate();
}

void WorkerThread::join() {
  // Checked first because pthread_join on a thread that was already joined or never started is
  // undefined.
  if (!joinable_) throw std::system_error(EINVAL, std::generic_category(), "join of a thread not running");
  if (const int e = pthread_join(thread_, nullptr)) throw std::system_error(e, std::generic_category(), "pthread_join");
  joinable_ = false;
}

std::size_t currentThreadStackBytes() {
#if defined(__GLIBC__)
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  std::size_t size = 0;
  pthread_attr_getstacksize(&attr, &size);
  // pthread_getattr_np may allocate memory inside the attributes, so they are destroyed after
  // reading.
  pthread_attr_destroy(&attr);
  return size;
#elif defined(__APPLE__)
  return pthread_get_stacksize_np(pthread_self());
#else
  return 0;
#endif
}

#else

// The stack size is ignored here, as std::thread has no way to set one.
WorkerThread::WorkerThread(std::size_t, std::function<void()> run) : thread_(std::move(run)), joinable_(true) {}

WorkerThread::WorkerThread(WorkerThread&& other) noexcept : thread_(std::move(other.thread_)), joinable_(other.joinable_) {
  other.joinable_ = false;
}

WorkerThread::~WorkerThread() {
  if (joinable_) std::terminate();
}

void WorkerThread::join() {
  // std::thread itself throws std::system_error when there is nothing to join, and joinable_ then
  // stays as it was.
  thread_.join();
  joinable_ = false;
}

std::size_t currentThreadStackBytes() { return 0; }

#endif

}  // namespace vadavuv
