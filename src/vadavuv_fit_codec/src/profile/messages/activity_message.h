/*
 * Declares the activity message with a named getter for each field in its table. Each getter
 * passes a fixed field number to a DataMessage lookup and stores nothing itself.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// activity (global 34): 8 fields. Getters give null for a missing, empty or invalid field.
class ActivityMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 34;
  static const MessageDescriptor& descriptor();

  explicit ActivityMessage(MessageInit init = {});

  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // Read as a double because the field has a scale of 1000, so whole seconds would lose the
  // fraction.
  std::optional<double> totalTimerTime() const { return realValue(0); }
  std::optional<std::int64_t> numSessions() const { return intValue(1); }
  // Enum fields come back as their numbers, not as names.
  std::optional<std::int64_t> type() const { return intValue(2); }
  std::optional<std::int64_t> event() const { return intValue(3); }
  std::optional<std::int64_t> eventType() const { return intValue(4); }
  std::optional<std::int64_t> localTimestamp() const { return intValue(5); }
  std::optional<std::int64_t> eventGroup() const { return intValue(6); }
};

}  // namespace vadavuv::fit
