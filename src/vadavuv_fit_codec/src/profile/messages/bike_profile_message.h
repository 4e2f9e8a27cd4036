/*
 * Declares the bike_profile message, with a single named getter.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// bike_profile (global 6).
class BikeProfileMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 6;
  static const MessageDescriptor& descriptor();

  explicit BikeProfileMessage(MessageInit init = {});

  // The argument is the FIT field number 14, not the row's position in the table.
  std::optional<std::int64_t> id() const { return intValue(14); }
};

}  // namespace vadavuv::fit
