/*
 * Declares hsa_spo2_data with a getter for the time only; the reading and its confidence are in
 * the table but have no named getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hsa_spo2_data (global 305).
class HsaSpo2DataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 305;
  static const MessageDescriptor& descriptor();

  explicit HsaSpo2DataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
