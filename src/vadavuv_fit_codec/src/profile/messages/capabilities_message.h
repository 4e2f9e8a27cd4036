/*
 * Declares the capabilities message type, which adds an id, a descriptor and a constructor to
 * DataMessage but no getters.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// capabilities (global 1).
class CapabilitiesMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 1;
  static const MessageDescriptor& descriptor();

  explicit CapabilitiesMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
