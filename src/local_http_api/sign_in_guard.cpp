#include "local_http_api/sign_in_guard.h"

#include "vadavuv_logger/log_manager.h"

#include <QString>

#include <algorithm>

namespace vadavuv::local_http_api {

SignInGuard::SignInGuard(std::function<Clock::time_point()> clock) : clock_(std::move(clock)) {}

SignInGuard::Clock::time_point SignInGuard::now() const { return clock_ ? clock_() : Clock::now(); }

// Under the lock: a lock that has run out, with its refusals told in one line.
void SignInGuard::endLockLocked() {
  if (!lockedUntil_ || now() < *lockedUntil_) return;
  lockedUntil_.reset();
  if (refusedInLock_ > 0)
    getLogger().warning(QStringLiteral("HTTP API: %1 sign-ins refused while sign-ins were locked").arg(refusedInLock_));
  refusedInLock_ = 0;
}

std::optional<std::chrono::seconds> SignInGuard::lockedFor() {
  std::lock_guard lock(mutex_);
  endLockLocked();
  if (!lockedUntil_) return std::nullopt;
  ++refusedInLock_;
  const auto left = std::chrono::ceil<std::chrono::seconds>(*lockedUntil_ - now());
  return std::max(left, std::chrono::seconds(1));
}

bool SignInGuard::failed() {
  std::lock_guard lock(mutex_);
  endLockLocked();
  ++failures_;
  if (failures_ <= kFreeFailures) return true;
  lastLock_ = lastLock_.count() == 0 ? kFirstLock : std::min(lastLock_ * 2, kLongestLock);
  lockedUntil_ = now() + lastLock_;
  getLogger().warning(QStringLiteral("HTTP API: %1 failed sign-ins in a row; sign-ins refused for %2 s")
                          .arg(failures_)
                          .arg(lastLock_.count()));
  return false;
}

void SignInGuard::succeeded() {
  std::lock_guard lock(mutex_);
  endLockLocked();
  failures_ = 0;
  lastLock_ = std::chrono::seconds(0);
}

}  // namespace vadavuv::local_http_api
