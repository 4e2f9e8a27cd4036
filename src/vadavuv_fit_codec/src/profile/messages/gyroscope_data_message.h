#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// gyroscope_data (global 164).
class GyroscopeDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 164;
  static const MessageDescriptor& descriptor();

  explicit GyroscopeDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
