/*
 * Types the power_zone message over DataMessage; it has no getters, so values are reached through
 * the base class.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// power_zone (global 9).
class PowerZoneMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 9;
  static const MessageDescriptor& descriptor();

  explicit PowerZoneMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
