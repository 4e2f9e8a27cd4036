#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// length (global 101): 22 fields. Getters give null for a missing, empty or invalid field.
class LengthMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 101;
  static const MessageDescriptor& descriptor();

  explicit LengthMessage(MessageInit init = {});

  std::optional<std::int64_t> messageIndex() const { return intValue(254); }
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<std::int64_t> event() const { return intValue(0); }
  std::optional<std::int64_t> eventType() const { return intValue(1); }
  std::optional<std::int64_t> startTime() const { return intValue(2); }
  std::optional<double> totalElapsedTime() const { return realValue(3); }
  std::optional<double> totalTimerTime() const { return realValue(4); }
  std::optional<std::int64_t> totalStrokes() const { return intValue(5); }
  std::optional<double> avgSpeed() const { return realValue(6); }
  std::optional<std::int64_t> swimStroke() const { return intValue(7); }
  std::optional<std::int64_t> avgSwimmingCadence() const { return intValue(9); }
  std::optional<std::int64_t> eventGroup() const { return intValue(10); }
  std::optional<std::int64_t> totalCalories() const { return intValue(11); }
  std::optional<std::int64_t> lengthType() const { return intValue(12); }
  std::optional<std::int64_t> playerScore() const { return intValue(18); }
  std::optional<std::int64_t> opponentScore() const { return intValue(19); }
  std::optional<std::int64_t> strokeCount() const { return intValue(20); }
  std::optional<std::int64_t> zoneCount() const { return intValue(21); }
  std::optional<double> enhancedAvgRespirationRate() const { return realValue(22); }
  std::optional<double> enhancedMaxRespirationRate() const { return realValue(23); }
  std::optional<std::int64_t> avgRespirationRate() const { return intValue(24); }
  std::optional<std::int64_t> maxRespirationRate() const { return intValue(25); }
};

}  // namespace vadavuv::fit
