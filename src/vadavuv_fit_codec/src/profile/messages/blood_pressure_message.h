/*
 * Declares the blood_pressure message, naming getters for the timestamp and status only.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// blood_pressure (global 51).
class BloodPressureMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 51;
  static const MessageDescriptor& descriptor();

  explicit BloodPressureMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // Gives the enum's number, leaving its meaning to the caller.
  std::optional<std::int64_t> status() const { return intValue(8); }
};

}  // namespace vadavuv::fit
