/*
 * Declares the message type for a single measured shot; only the timestamp has a getter here,
 * while shot_speed and shot_num have none.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// chrono_shot_data (global 388).
class ChronoShotDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 388;
  static const MessageDescriptor& descriptor();

  explicit ChronoShotDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
