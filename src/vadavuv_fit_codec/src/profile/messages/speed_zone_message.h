/*
 * Declares the message type for global number 53; it adds no getters of its own to DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// speed_zone (global 53).
class SpeedZoneMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 53;
  static const MessageDescriptor& descriptor();

  explicit SpeedZoneMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
