/*
 * Declares hrv_value, a time and one scaled reading, both read by field number through
 * DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hrv_value (global 371).
class HrvValueMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 371;
  static const MessageDescriptor& descriptor();

  explicit HrvValueMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // Uses realValue because the scale of 128 gives fractions that an integer would lose.
  std::optional<double> value() const { return realValue(0); }
};

}  // namespace vadavuv::fit
