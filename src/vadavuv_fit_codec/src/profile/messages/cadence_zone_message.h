/*
 * Declares the cadence_zone message, which adds no named getters to DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// cadence_zone (global 131).
class CadenceZoneMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 131;
  static const MessageDescriptor& descriptor();

  explicit CadenceZoneMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
