#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// field_capabilities (global 39).
class FieldCapabilitiesMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 39;
  static const MessageDescriptor& descriptor();

  explicit FieldCapabilitiesMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
