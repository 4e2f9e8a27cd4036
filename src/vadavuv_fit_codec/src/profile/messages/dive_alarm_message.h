/*
 * Declares the dive_alarm message type, with a getter for the alarm's id, stored in field 6 of its
 * table.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// dive_alarm (global 262).
class DiveAlarmMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 262;
  static const MessageDescriptor& descriptor();

  explicit DiveAlarmMessage(MessageInit init = {});

  std::optional<std::int64_t> id() const { return intValue(6); }
};

}  // namespace vadavuv::fit
