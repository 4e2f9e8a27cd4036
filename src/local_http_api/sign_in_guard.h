#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace vadavuv::local_http_api {

// Failed sign-ins, counted for every client at once: they all come from this machine, so an
// address tells nothing apart. The first `kFreeFailures` in a row are answered and logged one by
// one; each further failure locks sign-ins, for twice as long as the lock before it, from 1 s up
// to 5 minutes. While locked every request that brings credentials is refused before they are
// compared, the right ones too, so a guess costs a lock and says nothing; the refusals are
// counted and logged as one line when the lock ends. A success ends the count.
class SignInGuard {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFreeFailures = 5;
  static constexpr std::chrono::seconds kFirstLock{1};
  static constexpr std::chrono::seconds kLongestLock{300};

  // `clock` none: the steady clock (tests move their own).
  explicit SignInGuard(std::function<Clock::time_point()> clock = {});

  // Whole seconds left of the lock (at least 1); none: credentials may be tried. Counts the
  // request as refused while locked.
  std::optional<std::chrono::seconds> lockedFor();
  // Whether this failure is to be logged on its own (one of the first in a row).
  bool failed();
  void succeeded();

 private:
  Clock::time_point now() const;
  void endLockLocked();

  std::function<Clock::time_point()> clock_;
  std::mutex mutex_;
  int failures_ = 0;  // in a row
  std::chrono::seconds lastLock_{0};
  std::optional<Clock::time_point> lockedUntil_;
  int refusedInLock_ = 0;
};

}  // namespace vadavuv::local_http_api
