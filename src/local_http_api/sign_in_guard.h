#pragma once

#include "local_http_api/refusal_log.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace vadavuv::local_http_api {

// Failed sign-ins, counted for each caller apart: every client comes from this machine, so the
// caller is the user id that owns the client's socket (none when the kernel does not say, all
// such callers counted as one). The first `kFreeFailures` are answered and logged one by one;
// each further failure locks that caller's sign-ins, for twice as long as its lock before, from
// 1 s up to 5 minutes. While locked every request of that caller that brings credentials is
// refused before they are compared, the right ones too, so a guess costs a lock and says
// nothing; the refusals are counted and logged as one line when the lock ends. Another user's
// guesses never lock the owner out. The count falls by one every `kForgetAfter`, so a guess now
// and then never adds up to a lock; a success ends it.
class SignInGuard {
 public:
  using Clock = std::chrono::steady_clock;
  using Caller = std::optional<std::uint32_t>;
  static constexpr int kFreeFailures = 5;
  static constexpr std::chrono::seconds kFirstLock{1};
  static constexpr std::chrono::seconds kLongestLock{300};
  static constexpr std::chrono::seconds kForgetAfter{60};

  // `clock` none: the steady clock (tests move their own).
  explicit SignInGuard(std::function<Clock::time_point()> clock = {});

  // Whole seconds left of the caller's lock (at least 1); none: credentials may be tried.
  // Counts the request as refused while locked.
  std::optional<std::chrono::seconds> lockedFor(Caller caller = std::nullopt);
  // Whether this failure is to be logged on its own (one of the first in a row).
  bool failed(Caller caller = std::nullopt);
  void succeeded(Caller caller = std::nullopt);
  // A request refused before its credentials could be read (no header, bad encoding).
  void refused(const QString& warning) { refusals_.note(warning); }

 private:
  struct Count {
    int failures = 0;
    Clock::time_point counted;  // when `failures` last fell or rose
    std::chrono::seconds lastLock{0};
    std::optional<Clock::time_point> lockedUntil;
    int refusedInLock = 0;
  };
  Clock::time_point now() const;
  // Under the lock: the caller's count with what time has forgotten of it, and a lock that has
  // run out ended (its refusals told in one line).
  Count& countOf(Caller caller);

  std::function<Clock::time_point()> clock_;
  std::mutex mutex_;
  std::map<std::int64_t, Count> counts_;
  RefusalLog refusals_;
};

// The user id owning the client's end of a loopback TCP connection to `serverPort` from
// `clientPort`, from the kernel's tables (/proc/net/tcp and tcp6); none when no row says.
std::optional<std::uint32_t> loopbackClientUid(int serverPort, int clientPort);

}  // namespace vadavuv::local_http_api
