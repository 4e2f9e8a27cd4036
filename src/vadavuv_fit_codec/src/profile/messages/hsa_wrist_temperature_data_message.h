#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hsa_wrist_temperature_data (global 409).
class HsaWristTemperatureDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 409;
  static const MessageDescriptor& descriptor();

  explicit HsaWristTemperatureDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // Every stored value, invalid ones included; null when the field is missing or empty.
  std::optional<std::vector<double>> value() const;
};

}  // namespace vadavuv::fit
