/*
 * Declares the course_point message type with getters for its time and kind.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// course_point (global 32).
class CoursePointMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 32;
  static const MessageDescriptor& descriptor();

  explicit CoursePointMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(1); }
  // Returns the bare enum number from field 5, so the caller has to interpret it.
  std::optional<std::int64_t> type() const { return intValue(5); }
};

}  // namespace vadavuv::fit
