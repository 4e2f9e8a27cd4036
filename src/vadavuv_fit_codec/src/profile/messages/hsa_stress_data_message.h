/*
 * Declares hsa_stress_data with a getter for the time only; the stress level and its interval are
 * in the table but have no named getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hsa_stress_data (global 306).
class HsaStressDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 306;
  static const MessageDescriptor& descriptor();

  explicit HsaStressDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
