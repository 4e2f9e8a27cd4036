/*
 * Declares the device_settings message type; it adds no getters for the many fields in its table.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// device_settings (global 2).
class DeviceSettingsMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 2;
  static const MessageDescriptor& descriptor();

  explicit DeviceSettingsMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
