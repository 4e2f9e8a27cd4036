/*
 * Declares the message type for global number 398 and exposes its timestamp through the base
 * class's integer reader, with other fields reached through DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// skin_temp_overnight (global 398).
class SkinTempOvernightMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 398;
  static const MessageDescriptor& descriptor();

  explicit SkinTempOvernightMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
