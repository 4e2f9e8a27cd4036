#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

namespace vadavuv::http {

// Shared between a caller and its running requests: `cancel` (any thread) ends them; a request
// started after it fails at once.
class CancelToken {
 public:
  void cancel();
  bool isCancelled() const { return cancelled_.load(); }

  // `onCancel` runs once, on the cancelling thread (at once when already cancelled). Returns an
  // id for `unsubscribe`.
  int subscribe(std::function<void()> onCancel);
  void unsubscribe(int id);

 private:
  std::atomic_bool cancelled_{false};
  std::mutex mutex_;
  std::map<int, std::function<void()>> listeners_;
  int nextId_ = 1;
};

}  // namespace vadavuv::http
