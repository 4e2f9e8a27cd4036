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

  // Setters for the writers; a null value clears the field. manufacturer goes before product,
  // whose sub-field it selects.
  void setManufacturer(std::optional<std::int64_t> value);
  void setProduct(std::optional<std::int64_t> value);
  void setSerialNumber(std::optional<std::int64_t> value);
  // Unix milliseconds.
  void setTimeCreated(std::optional<std::int64_t> value);
  void setType(std::optional<std::int64_t> value);
  // Stored as given: the field has no date conversion.
  void setScheduledTime(std::optional<std::int64_t> value);
};

}  // namespace vadavuv::fit
