/*
 * Declares the message type for global number 275, with a getter for the time; the level itself is
 * reached through DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// sleep_level (global 275).
class SleepLevelMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 275;
  static const MessageDescriptor& descriptor();

  explicit SleepLevelMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
