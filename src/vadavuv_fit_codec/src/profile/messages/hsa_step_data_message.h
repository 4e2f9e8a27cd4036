/*
 * Declares hsa_step_data with a getter for the time only; the step count and its interval are in
 * the table but have no named getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hsa_step_data (global 304).
class HsaStepDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 304;
  static const MessageDescriptor& descriptor();

  explicit HsaStepDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
