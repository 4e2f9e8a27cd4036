/*
 * Declares hsa_accelerometer_data with a getter for the time only; the samples and their intervals
 * are described by the table behind descriptor() and have no named getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hsa_accelerometer_data (global 302).
class HsaAccelerometerDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 302;
  static const MessageDescriptor& descriptor();

  explicit HsaAccelerometerDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
