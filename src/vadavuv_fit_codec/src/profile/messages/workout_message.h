#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// workout (global 26).
class WorkoutMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 26;
  static const MessageDescriptor& descriptor();

  explicit WorkoutMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
