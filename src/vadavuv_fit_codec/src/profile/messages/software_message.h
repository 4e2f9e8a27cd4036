/*
 * Declares the message type for global number 35; it adds no getters of its own to DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// software (global 35).
class SoftwareMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 35;
  static const MessageDescriptor& descriptor();

  explicit SoftwareMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
