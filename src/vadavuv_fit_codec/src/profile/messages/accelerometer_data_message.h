/*
 * Declares the accelerometer_data message; apart from the timestamp, its samples have no named
 * getters here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// accelerometer_data (global 165).
class AccelerometerDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 165;
  static const MessageDescriptor& descriptor();

  // Being explicit, it stops a bare MessageInit from converting silently into a message.
  explicit AccelerometerDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
