#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vadavuv::local_http_api {

// One thread that runs what it is given, one at a time, while the caller waits. The planning
// files are read, changed and written whole: on one thread, one request's copies of them are in
// memory at a time, from one heap that is handed back after each.
class SerialWorker {
 public:
  SerialWorker();
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Runs `work` on the worker and returns when it has; what it throws is thrown here. When
  // `work` says it was large (true), the worker hands what it freed back to the system at once;
  // after the others it keeps it for the next, as the allocator does.
  void run(const std::function<bool()>& work);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<bool()>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vadavuv::local_http_api
