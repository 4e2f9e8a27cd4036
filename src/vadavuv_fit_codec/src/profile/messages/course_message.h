/*
 * Declares the course message type, with an id, a descriptor and a constructor but no field
 * getters.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// course (global 31).
class CourseMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 31;
  static const MessageDescriptor& descriptor();

  explicit CourseMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
