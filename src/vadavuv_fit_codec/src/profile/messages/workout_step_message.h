#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// workout_step (global 27).
class WorkoutStepMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 27;
  static const MessageDescriptor& descriptor();

  explicit WorkoutStepMessage(MessageInit init = {});

  std::optional<std::string> notes() const { return textValue(8); }
  std::optional<std::int64_t> messageIndex() const { return intValue(254); }
  std::optional<std::int64_t> targetType() const { return intValue(3); }
  // The three target values read as their valid sub-field decodes them, not truncated to
  // integers: a custom speed target of raw 3500 reads 3.5 m/s.
  std::optional<double> targetValue() const { return realValue(4); }
  std::optional<double> customTargetValueLow() const { return realValue(5); }
  std::optional<double> customTargetValueHigh() const { return realValue(6); }
  std::optional<std::int64_t> intensity() const { return intValue(7); }

  // Setters for the writers; a null value clears the field. Each value goes through the sub-field
  // that the fields set before it select, so duration_type is set before duration_value and
  // target_type before the target values.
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

}  // namespace vadavuv::fit
