/*
 * Gives typed, named access to the numbered fields of one FIT split message. The class holds no
 * data of its own: each getter passes a fixed field number to intValue or realValue, inherited
 * from DataMessage, and returns the optional it gets back.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// split (global 312): 19 fields. Getters give null for a missing, empty or invalid field.
class SplitMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 312;
  static const MessageDescriptor& descriptor();

  // Explicit, so a MessageInit is not silently converted to a SplitMessage; the default argument
  // lets a message start without any input.
  explicit SplitMessage(MessageInit init = {});

  std::optional<std::int64_t> messageIndex() const { return intValue(254); }
  std::optional<std::int64_t> splitType() const { return intValue(0); }
  std::optional<double> totalElapsedTime() const { return realValue(1); }
  std::optional<double> totalTimerTime() const { return realValue(2); }
  std::optional<double> totalDistance() const { return realValue(3); }
  std::optional<double> avgSpeed() const { return realValue(4); }
  std::optional<std::int64_t> startTime() const { return intValue(9); }
  // Field numbers belong to one message type: 13 is the ascent here but the calories in
  // SplitSummaryMessage, so a getter can't be copied between the two unchanged.
  std::optional<std::int64_t> totalAscent() const { return intValue(13); }
  std::optional<std::int64_t> totalDescent() const { return intValue(14); }
  std::optional<double> startPositionLat() const { return realValue(21); }
  std::optional<double> startPositionLong() const { return realValue(22); }
  std::optional<double> endPositionLat() const { return realValue(23); }
  std::optional<double> endPositionLong() const { return realValue(24); }
  std::optional<double> maxSpeed() const { return realValue(25); }
  std::optional<double> avgVertSpeed() const { return realValue(26); }
  std::optional<std::int64_t> endTime() const { return intValue(27); }
  std::optional<std::int64_t> totalCalories() const { return intValue(28); }
  std::optional<double> startElevation() const { return realValue(74); }
  std::optional<double> totalMovingTime() const { return realValue(110); }
};

}  // namespace vadavuv::fit
