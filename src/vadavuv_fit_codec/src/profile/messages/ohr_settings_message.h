/*
 * Types the ohr_settings message over DataMessage; the timestamp is read through the base by field
 * number 253, and the class adds no data members.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// ohr_settings (global 188).
class OhrSettingsMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 188;
  static const MessageDescriptor& descriptor();

  explicit OhrSettingsMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
