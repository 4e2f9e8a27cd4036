/*
 * Declares hsa_gyroscope_data with a getter for the time only; the axis samples and tick counts
 * are in the table but have no named getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hsa_gyroscope_data (global 376).
class HsaGyroscopeDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 376;
  static const MessageDescriptor& descriptor();

  explicit HsaGyroscopeDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
