#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/profile/messages/schedule_message.h"

namespace vadavuv::fit::codec {

// schedule as the planned-workout export builds it: the shared class plus setters (a null value
// clears the field). manufacturer goes before product, whose sub-field it selects.
class ScheduleMessage : public fit::ScheduleMessage {
 public:
  explicit ScheduleMessage(MessageInit init = {}) : fit::ScheduleMessage(std::move(init)) {}

  void setManufacturer(std::optional<std::int64_t> value);
  void setProduct(std::optional<std::int64_t> value);
  void setSerialNumber(std::optional<std::int64_t> value);
  // Unix milliseconds.
  void setTimeCreated(std::optional<std::int64_t> value);
  void setType(std::optional<std::int64_t> value);
  // Stored as given: the field has no date conversion.
  void setScheduledTime(std::optional<std::int64_t> value);
};

}  // namespace vadavuv::fit::codec
