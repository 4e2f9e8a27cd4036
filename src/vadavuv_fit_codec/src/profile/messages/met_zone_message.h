#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// met_zone (global 10).
class MetZoneMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 10;
  static const MessageDescriptor& descriptor();

  explicit MetZoneMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
