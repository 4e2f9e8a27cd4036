#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// workout_session (global 158).
class WorkoutSessionMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 158;
  static const MessageDescriptor& descriptor();

  explicit WorkoutSessionMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
