/*
 * Declares hsa_body_battery_data with a getter for the time only; the level and the charge figures
 * are in the table but have no named getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hsa_body_battery_data (global 314).
class HsaBodyBatteryDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 314;
  static const MessageDescriptor& descriptor();

  explicit HsaBodyBatteryDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
