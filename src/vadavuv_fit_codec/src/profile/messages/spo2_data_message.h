/*
 * Declares the spo2_data message, with the timestamp as its one named getter and the field lookup
 * left to the DataMessage base.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// spo2_data (global 269).
class Spo2DataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 269;
  static const MessageDescriptor& descriptor();

  explicit Spo2DataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
