/*
 * Declares the dive_settings message type; of the many fields in its table, only the timestamp has
 * a getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// dive_settings (global 258).
class DiveSettingsMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 258;
  static const MessageDescriptor& descriptor();

  explicit DiveSettingsMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
