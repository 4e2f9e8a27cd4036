#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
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

// The token of the work running on this thread (a provider's sync run): while it is set, every
// request sent from the thread ends when it is cancelled, besides the request's own token.
class ScopedThreadCancel {
 public:
  explicit ScopedThreadCancel(std::shared_ptr<CancelToken> token);
  ~ScopedThreadCancel();
  ScopedThreadCancel(const ScopedThreadCancel&) = delete;
  ScopedThreadCancel& operator=(const ScopedThreadCancel&) = delete;

 private:
  std::shared_ptr<CancelToken> previous_;
};

// The token set on this thread, or null.
std::shared_ptr<CancelToken> threadCancelToken();

}  // namespace vadavuv::http
