#pragma once

#include "features/assistant/api/sse_events.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::http {
class HttpTimer;
class HttpTimers;
}  // namespace vadavuv::http

namespace vadavuv::assistant {

// The wait a 429's Retry-After asked one chat for, on that chat's clock: what it sends next
// (a turn, a new session) goes out only once the wait has passed.
class RateLimitGate {
 public:
  // `timers`: null for QTimer.
  explicit RateLimitGate(std::shared_ptr<http::HttpTimers> timers);

  // Takes the wait an error event of a 429 names (seconds or an HTTP date); others change nothing.
  void note(const SSEEvent& event);
  // What is left of it; zero when none.
  std::chrono::milliseconds wait() const;
  // Runs `go` on `context` once the wait has passed (at once when there is none). `slot` holds
  // the wait: dropping it drops `go`, and a new wait in it takes the old one's place.
  void after(std::unique_ptr<http::HttpTimer>& slot, QObject* context, std::function<void()> go) const;

 private:
  std::shared_ptr<http::HttpTimers> timers_;
  std::optional<std::chrono::milliseconds> until_;
};

}  // namespace vadavuv::assistant
