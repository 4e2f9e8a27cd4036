/*
 * Declares hsa_configuration_data with a getter for the time only; the bytes and their size are in
 * the table but have no named getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hsa_configuration_data (global 389).
class HsaConfigurationDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 389;
  static const MessageDescriptor& descriptor();

  explicit HsaConfigurationDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
