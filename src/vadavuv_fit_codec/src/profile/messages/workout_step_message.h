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
};

}  // namespace vadavuv::fit
