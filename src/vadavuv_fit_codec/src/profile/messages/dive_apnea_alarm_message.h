/*
 * Declares the dive_apnea_alarm message type, a separate class from DiveAlarmMessage with its own
 * global id, though both read id from field 6.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// dive_apnea_alarm (global 393).
class DiveApneaAlarmMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 393;
  static const MessageDescriptor& descriptor();

  explicit DiveApneaAlarmMessage(MessageInit init = {});

  std::optional<std::int64_t> id() const { return intValue(6); }
};

}  // namespace vadavuv::fit
