/*
 * Declares the session-level shot message; it shares field number 253 for its time with
 * ChronoShotDataMessage but has its own global id.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// chrono_shot_session (global 387).
class ChronoShotSessionMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 387;
  static const MessageDescriptor& descriptor();

  explicit ChronoShotSessionMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
