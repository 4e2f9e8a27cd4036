/*
 * Types the raw_bbi message over DataMessage; timestamp() reads field 253 alone and does not add
 * the separate timestamp_ms field.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// raw_bbi (global 372).
class RawBbiMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 372;
  static const MessageDescriptor& descriptor();

  explicit RawBbiMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
