#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace vadavuv::http {

// A started timer; `cancel` before it fires stops it (from the context's thread).
class HttpTimer {
 public:
  virtual ~HttpTimer() = default;
  virtual void cancel() = 0;
};

// The clock and timers of the client (connect time, transfer time, waits before a retry).
// Injected so tests drive them instead of waiting.
class HttpTimers {
 public:
  virtual ~HttpTimers() = default;
  // Runs `fire` on `context`'s thread after `delay`, unless cancelled first.
  virtual std::unique_ptr<HttpTimer> start(std::chrono::milliseconds delay, QObject* context,
                                           std::function<void()> fire) = 0;
  // A monotonic clock: a timer may fire a little early (a coarse timer up to 5 %), so waits that
  // must not end before their time check it.
  virtual std::chrono::milliseconds now() const = 0;
};

// QTimer on the context's thread.
std::shared_ptr<HttpTimers> realHttpTimers();

}  // namespace vadavuv::http
