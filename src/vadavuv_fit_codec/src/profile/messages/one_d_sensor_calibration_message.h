/*
 * Types the one_d_sensor_calibration message over DataMessage; only the timestamp has a getter of
 * its own, and it asks the base for field 253.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// one_d_sensor_calibration (global 210).
class OneDSensorCalibrationMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 210;
  static const MessageDescriptor& descriptor();

  explicit OneDSensorCalibrationMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
