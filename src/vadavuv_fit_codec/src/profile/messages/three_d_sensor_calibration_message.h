/*
 * Declares the three_d_sensor_calibration message; the timestamp has a getter, while the
 * calibration fields, one of them with subfields, are described in the .cpp table.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// three_d_sensor_calibration (global 167).
class ThreeDSensorCalibrationMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 167;
  static const MessageDescriptor& descriptor();

  explicit ThreeDSensorCalibrationMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
