/*
 * Turns the numbered fields of a split_summary message into named getters on top of DataMessage.
 * The numbers must stay equal to the ids in the kFields table of the .cpp file.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// split_summary (global 313): 14 fields. Getters give null for a missing, empty or invalid field.
class SplitSummaryMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 313;
  static const MessageDescriptor& descriptor();

  explicit SplitSummaryMessage(MessageInit init = {});

  std::optional<std::int64_t> messageIndex() const { return intValue(254); }
  std::optional<std::int64_t> splitType() const { return intValue(0); }
  std::optional<std::int64_t> numSplits() const { return intValue(3); }
  // Scaled fields go through realValue because the division can leave a fraction: a raw timer time
  // of 1500 is 1.5 s. Fields with scale 1, such as the ascent, use intValue.
  std::optional<double> totalTimerTime() const { return realValue(4); }
  std::optional<double> totalDistance() const { return realValue(5); }
  std::optional<double> avgSpeed() const { return realValue(6); }
  std::optional<double> maxSpeed() const { return realValue(7); }
  std::optional<std::int64_t> totalAscent() const { return intValue(8); }
  std::optional<std::int64_t> totalDescent() const { return intValue(9); }
  std::optional<std::int64_t> avgHeartRate() const { return intValue(10); }
  std::optional<std::int64_t> maxHeartRate() const { return intValue(11); }
  std::optional<double> avgVertSpeed() const { return realValue(12); }
  std::optional<std::int64_t> totalCalories() const { return intValue(13); }
  // Field 77 here, whereas SplitMessage reads its moving time from field 110.
  std::optional<double> totalMovingTime() const { return realValue(77); }
};

}  // namespace vadavuv::fit
