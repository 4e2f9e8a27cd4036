#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// zones_target (global 7).
class ZonesTargetMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 7;
  static const MessageDescriptor& descriptor();

  explicit ZonesTargetMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
