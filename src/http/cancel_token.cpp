#include "http/cancel_token.h"

#include <vector>

namespace vadavuv::http {

void CancelToken::cancel() {
  std::vector<std::function<void()>> toRun;
  {
    std::lock_guard lock(mutex_);
    if (cancelled_.exchange(true)) return;
    for (auto& [id, fn] : listeners_) toRun.push_back(std::move(fn));
    listeners_.clear();
  }
  for (auto& fn : toRun) fn();
}

int CancelToken::subscribe(std::function<void()> onCancel) {
  {
    std::lock_guard lock(mutex_);
    if (!cancelled_.load()) {
      const int id = nextId_++;
      listeners_.emplace(id, std::move(onCancel));
      return id;
    }
  }
  onCancel();
  return 0;
}

void CancelToken::unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

namespace {
thread_local std::shared_ptr<CancelToken> t_threadToken;
}

ScopedThreadCancel::ScopedThreadCancel(std::shared_ptr<CancelToken> token) : previous_(std::move(t_threadToken)) {
  t_threadToken = std::move(token);
}

ScopedThreadCancel::~ScopedThreadCancel() { t_threadToken = std::move(previous_); }

std::shared_ptr<CancelToken> threadCancelToken() { return t_threadToken; }

}  // namespace vadavuv::http
