/*
 * Declares the beat_intervals message; the interval field itself has no named getter here, only
 * the timestamp does.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// beat_intervals (global 290).
class BeatIntervalsMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 290;
  static const MessageDescriptor& descriptor();

  explicit BeatIntervalsMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
