/*
 * Declares a DataMessage subclass whose timestamp getter looks a value up by FIT field number.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// aad_accel_features (global 289).
class AadAccelFeaturesMessage : public DataMessage {
 public:
  // The .cpp builds its descriptor from this constant, so the number is set here only.
  static constexpr std::uint16_t kGlobalId = 289;
  static const MessageDescriptor& descriptor();

  explicit AadAccelFeaturesMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
