/*
 * Declares the auxiliary battery message type; the time has a getter, while the voltage and status
 * are only described in the .cpp table.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// device_aux_battery_info (global 375).
class DeviceAuxBatteryInfoMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 375;
  static const MessageDescriptor& descriptor();

  explicit DeviceAuxBatteryInfoMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
