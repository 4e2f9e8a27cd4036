/*
 * Remembers until when a chat has to hold its requests after a 429 and runs work once that time
 * has passed. note() sets the deadline, wait() turns it into the time left, and after() starts a
 * timer for the rest and checks again when it fires.
 */
#include "features/assistant/engine/rate_limit_gate.h"

#include "http/http_timers.h"
#include "http/retry_after.h"
#include "vadavuv_logger/log_manager.h"

#include <algorithm>

namespace vadavuv::assistant {

RateLimitGate::RateLimitGate(std::shared_ptr<http::HttpTimers> timers)
    : timers_(timers ? std::move(timers) : http::realHttpTimers()) {}

void RateLimitGate::note(const SSEEvent& event) {
  const Json& raw = event.rawSseEventData;
  const auto status = raw.find("statusCode");
  if (status == raw.end() || *status != 429) return;
  const auto headers = raw.find("headers");
  if (headers == raw.end() || !headers->is_object()) return;
  const auto values = headers->find("retry-after");
  // Only the first value counts; a missing or unreadable one leaves an earlier deadline standing.
  if (values == headers->end() || !values->is_array() || values->empty() || !values->front().is_string()) return;
  const auto delay = http::parseRetryAfter(QByteArray::fromStdString(values->front().get<std::string>()));
  if (!delay) return;
  getLogger().info(QStringLiteral("Rate limited: the next request waits %1 s").arg(delay->count() / 1000.0));
  // A point in time, not a length: at 1000 ms a delay of 5 s gives 6000, so wait() at 4000 returns
  // 2000 and from 6000 on zero.
  until_ = timers_->now() + *delay;
}

std::chrono::milliseconds RateLimitGate::wait() const {
  if (!until_) return std::chrono::milliseconds(0);
  return std::max(std::chrono::milliseconds(0), *until_ - timers_->now());
}

void RateLimitGate::after(std::unique_ptr<http::HttpTimer>& slot, QObject* context, std::function<void()> go) const {
  // Dropped first, so the old work cannot still run when the new work goes at once.
  slot.reset();
  const auto left = wait();
  if (left.count() <= 0) {
    go();
    return;
  }
  // The slot's owner drops it (and so this timer) before the gate and the context go.
  slot = timers_->start(left, context, [this, &slot, context, go = std::move(go)] {
    // A timer may fire a little early: the rest is waited for again.
    after(slot, context, go);
  });
}

}  // namespace vadavuv::assistant
