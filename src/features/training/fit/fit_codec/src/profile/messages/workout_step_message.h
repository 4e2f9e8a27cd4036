#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/profile/messages/workout_step_message.h"

namespace vadavuv::fit::codec {

// workout_step as the planned-workout export builds it. Each value goes through the sub-field
// that the fields set before it select, so duration_type is set before duration_value and
// target_type before the target values.
class WorkoutStepMessage : public fit::WorkoutStepMessage {
 public:
  explicit WorkoutStepMessage(MessageInit init = {}) : fit::WorkoutStepMessage(std::move(init)) {}

  void setMessageIndex(std::optional<std::int64_t> value);
  void setWorkoutStepName(std::optional<std::string> value);
  void setDurationType(std::optional<std::int64_t> value);
  void setDurationValue(std::optional<std::int64_t> value);
  void setTargetType(std::optional<std::int64_t> value);
  void setTargetValue(std::optional<std::int64_t> value);
  void setCustomTargetValueLow(std::optional<std::int64_t> value);
  void setCustomTargetValueHigh(std::optional<std::int64_t> value);
  // A real through the same sub-fields: a speed in m/s stored at the speed scale of 1000.
  void setCustomTargetValueLowReal(double value);
  void setCustomTargetValueHighReal(double value);
  void setIntensity(std::optional<std::int64_t> value);
  void setNotes(std::optional<std::string> value);
};

}  // namespace vadavuv::fit::codec
