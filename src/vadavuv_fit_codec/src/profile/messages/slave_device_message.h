/*
 * Declares the message type for global number 106; it adds no getters of its own to DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// slave_device (global 106).
class SlaveDeviceMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 106;
  static const MessageDescriptor& descriptor();

  explicit SlaveDeviceMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
