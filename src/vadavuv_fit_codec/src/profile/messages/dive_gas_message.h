/*
 * Declares the dive_gas message type; status has a getter, but the gas contents and mode do not.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// dive_gas (global 259).
class DiveGasMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 259;
  static const MessageDescriptor& descriptor();

  explicit DiveGasMessage(MessageInit init = {});

  std::optional<std::int64_t> status() const { return intValue(2); }
};

}  // namespace vadavuv::fit
