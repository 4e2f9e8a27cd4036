#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// mesg_capabilities (global 38).
class MesgCapabilitiesMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 38;
  static const MessageDescriptor& descriptor();

  explicit MesgCapabilitiesMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
