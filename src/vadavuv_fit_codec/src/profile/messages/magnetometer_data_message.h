#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// magnetometer_data (global 208).
class MagnetometerDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 208;
  static const MessageDescriptor& descriptor();

  explicit MagnetometerDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
