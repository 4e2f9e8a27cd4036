/*
 * Keeps a failure count for each caller in a map under one mutex and turns it into locks that
 * grow. No timer runs: lockedFor, failed and succeeded all go through countOf first, which ends a
 * lock that has run out and forgets old failures, so a caller's state is brought up to date when
 * that caller next appears. The socket lookup at the end touches none of this state; it reads the
 * kernel's tables afresh on each call.
 */
#include "local_http_api/sign_in_guard.h"

#include "vadavuv_logger/log_manager.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vadavuv::local_http_api {

SignInGuard::SignInGuard(std::function<Clock::time_point()> clock) : clock_(clock), refusals_(clock) {}

SignInGuard::Clock::time_point SignInGuard::now() const { return clock_ ? clock_() : Clock::now(); }

SignInGuard::Count& SignInGuard::countOf(Caller caller) {
  const auto t = now();
  // A user id is 32 bits and unsigned, so -1 in the 64-bit key cannot meet a real one.
  auto [it, fresh] = counts_.try_emplace(caller ? static_cast<std::int64_t>(*caller) : -1);
  Count& c = it->second;
  if (fresh) c.counted = t;
  if (c.lockedUntil && t >= *c.lockedUntil) {
    c.lockedUntil.reset();
    if (c.refusedInLock > 0)
      getLogger().warning(QStringLiteral("HTTP API: %1 sign-ins refused while sign-ins were locked").arg(c.refusedInLock));
    c.refusedInLock = 0;
  }
  if (!c.lockedUntil && c.failures > 0 && t > c.counted) {
    const auto forgotten = (t - c.counted) / kForgetAfter;
    if (forgotten > 0) {
      c.failures = static_cast<int>(std::max<std::int64_t>(0, c.failures - forgotten));
      // Moves on by whole periods, not to now, so the remainder still counts: with 4 failures and
      // 150 s gone, 2 are forgotten and the last 30 s go towards the next.
      c.counted += forgotten * kForgetAfter;
      if (c.failures == 0) c.lastLock = std::chrono::seconds(0);
    }
  }
  return c;
}

std::optional<std::chrono::seconds> SignInGuard::lockedFor(Caller caller) {
  std::lock_guard lock(mutex_);
  Count& c = countOf(caller);
  if (!c.lockedUntil) return std::nullopt;
  ++c.refusedInLock;
  const auto left = std::chrono::ceil<std::chrono::seconds>(*c.lockedUntil - now());
  // The clock is read again after countOf, so the lock may have just run out; the floor of 1 keeps
  // the answer from being zero or negative.
  return std::max(left, std::chrono::seconds(1));
}

bool SignInGuard::failed(Caller caller) {
  std::lock_guard lock(mutex_);
  Count& c = countOf(caller);
  // countOf leaves `counted` alone while there are no failures, so a first failure must restart
  // it, or the idle time before it would be forgotten from it at once.
  if (c.failures == 0) c.counted = now();
  ++c.failures;
  if (c.failures <= kFreeFailures) return true;
  // The sixth failure locks for 1 s, the next ones for 2, 4, 8 and so on to 256, then 300 s.
  c.lastLock = c.lastLock.count() == 0 ? kFirstLock : std::min(c.lastLock * 2, kLongestLock);
  c.lockedUntil = now() + c.lastLock;
  // Forgetting starts when the lock ends: time spent locked is no time without failures.
  c.counted = *c.lockedUntil;
  getLogger().warning(QStringLiteral("HTTP API: %1 failed sign-ins in a row; sign-ins refused for %2 s")
                          .arg(c.failures)
                          .arg(c.lastLock.count()));
  return false;
}

void SignInGuard::succeeded(Caller caller) {
  std::lock_guard lock(mutex_);
  Count& c = countOf(caller);
  c.failures = 0;
  c.lastLock = std::chrono::seconds(0);
}

namespace {

// The uid column of the row whose local port is the client's and whose remote port is the
// server's: the client's own socket.
std::optional<std::uint32_t> uidIn(const char* table, int serverPort, int clientPort) {
  std::FILE* f = std::fopen(table, "re");
  if (!f) return std::nullopt;
  std::optional<std::uint32_t> out;
  char line[512];
  std::fgets(line, sizeof line, f);  // the column names
  while (!out && std::fgets(line, sizeof line, f)) {
    char local[64] = {};
    char remote[64] = {};
    unsigned state = 0;
    unsigned long uid = 0;
    // Skipped fields (%*) do not count as conversions, so a full row gives 4; shorter rows are
    // passed over.
    if (std::sscanf(line, " %*d: %63s %63s %x %*s %*s %*s %lu", local, remote, &state, &uid) != 4) continue;
    const char* localPort = std::strrchr(local, ':');
    const char* remotePort = std::strrchr(remote, ':');
    if (!localPort || !remotePort) continue;
    // Ports stand in hexadecimal after the last colon: 1F90 is 8080.
    if (std::strtol(localPort + 1, nullptr, 16) == clientPort && std::strtol(remotePort + 1, nullptr, 16) == serverPort)
      out = static_cast<std::uint32_t>(uid);
  }
  std::fclose(f);
  return out;
}

}  // namespace

std::optional<std::uint32_t> loopbackClientUid(int serverPort, int clientPort) {
  if (auto uid = uidIn("/proc/net/tcp", serverPort, clientPort)) return uid;
  return uidIn("/proc/net/tcp6", serverPort, clientPort);
}

}  // namespace vadavuv::local_http_api
