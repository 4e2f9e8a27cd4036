#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// exercise_title (global 264).
class ExerciseTitleMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 264;
  static const MessageDescriptor& descriptor();

  explicit ExerciseTitleMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
