/*
 * Exposes a night's sleep scores as optionals, each getter passing its fixed field number to a
 * DataMessage reader.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// sleep_assessment (global 346).
class SleepAssessmentMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 346;
  static const MessageDescriptor& descriptor();

  explicit SleepAssessmentMessage(MessageInit init = {});

  // A score of 0 and an absent score are different results; value_or(0) would merge them.
  std::optional<std::int64_t> combinedAwakeScore() const { return intValue(0); }
  std::optional<std::int64_t> awakeTimeScore() const { return intValue(1); }
  std::optional<std::int64_t> awakeningsCountScore() const { return intValue(2); }
  std::optional<std::int64_t> deepSleepScore() const { return intValue(3); }
  std::optional<std::int64_t> sleepDurationScore() const { return intValue(4); }
  std::optional<std::int64_t> lightSleepScore() const { return intValue(5); }
  std::optional<std::int64_t> overallSleepScore() const { return intValue(6); }
  std::optional<std::int64_t> sleepQualityScore() const { return intValue(7); }
  std::optional<std::int64_t> sleepRecoveryScore() const { return intValue(8); }
  std::optional<std::int64_t> remSleepScore() const { return intValue(9); }
  std::optional<std::int64_t> sleepRestlessnessScore() const { return intValue(10); }
  // This is the number of awakenings itself, whereas awakeningsCountScore() in field 2 is the
  // rating given for it.
  std::optional<std::int64_t> awakeningsCount() const { return intValue(11); }
  std::optional<std::int64_t> interruptionsScore() const { return intValue(14); }
  // Uses realValue because the table scales this field by 100; an integer result couldn't carry
  // the two decimals.
  std::optional<double> averageStressDuringSleep() const { return realValue(15); }
};

}  // namespace vadavuv::fit
