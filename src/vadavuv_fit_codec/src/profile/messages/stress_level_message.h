/*
 * Declares the stress_level message, whose time is field 1 of its own table rather than the common
 * field 253.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// stress_level (global 227).
class StressLevelMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 227;
  static const MessageDescriptor& descriptor();

  explicit StressLevelMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
