/*
 * Declares hsa_heart_rate_data with getters for the time and the status; the heart rate itself is
 * in the table but has no named getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hsa_heart_rate_data (global 308).
class HsaHeartRateDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 308;
  static const MessageDescriptor& descriptor();

  explicit HsaHeartRateDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // The status number as stored, with no unit.
  std::optional<std::int64_t> status() const { return intValue(1); }
};

}  // namespace vadavuv::fit
