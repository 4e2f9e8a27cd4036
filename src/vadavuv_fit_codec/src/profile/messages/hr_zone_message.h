/*
 * Declares hr_zone as a DataMessage with no named getters, so its fields are described only by the
 * table behind descriptor().
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hr_zone (global 8).
class HrZoneMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 8;
  static const MessageDescriptor& descriptor();

  explicit HrZoneMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
