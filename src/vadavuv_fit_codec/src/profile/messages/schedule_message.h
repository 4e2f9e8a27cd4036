#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// schedule (global 28).
class ScheduleMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 28;
  static const MessageDescriptor& descriptor();

  explicit ScheduleMessage(MessageInit init = {});

  std::optional<std::int64_t> type() const { return intValue(5); }
};

}  // namespace vadavuv::fit
