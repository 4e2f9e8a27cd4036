#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// goal (global 15).
class GoalMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 15;
  static const MessageDescriptor& descriptor();

  explicit GoalMessage(MessageInit init = {});

  std::optional<std::int64_t> type() const { return intValue(4); }
  std::optional<std::int64_t> value() const { return intValue(5); }
};

}  // namespace vadavuv::fit
