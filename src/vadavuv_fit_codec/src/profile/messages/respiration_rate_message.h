/*
 * Types the respiration_rate message over DataMessage; the timestamp has a getter, while the rate
 * itself is reached through the base class as field 0.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// respiration_rate (global 297).
class RespirationRateMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 297;
  static const MessageDescriptor& descriptor();

  explicit RespirationRateMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
