#pragma once

#include <cstdint>
#include <optional>

namespace vadavuv::fit {

// The times of monitoring messages in file order. A message with a full timestamp sets the
// clock; one with only the 16-bit timestamp is placed after the last full one, rolling over
// every 65,536 s as compressed timestamps do. Before any full timestamp a 16-bit one has no time.
class MonitoringClock {
 public:
  // fullMs: the message's full timestamp (Unix ms), timestamp16: its 16-bit seconds.
  std::optional<std::int64_t> timeOf(std::optional<std::int64_t> fullMs, std::optional<std::int64_t> timestamp16) {
    if (fullMs) {
      lastFullMs_ = fullMs;
      return fullMs;
    }
    if (!timestamp16 || !lastFullMs_) return std::nullopt;
    const std::int64_t last = (*lastFullMs_ - kFitEpochMs) / 1000;
    const std::int64_t full = last + ((*timestamp16 - (last & 0xFFFF)) & 0xFFFF);
    return full * 1000 + kFitEpochMs;
  }

  static constexpr int kTimestamp16Field = 26;

 private:
  static constexpr std::int64_t kFitEpochMs = 631065600000;
  std::optional<std::int64_t> lastFullMs_;
};

}  // namespace vadavuv::fit
