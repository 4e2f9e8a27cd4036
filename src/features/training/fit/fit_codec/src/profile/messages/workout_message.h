#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/profile/messages/workout_message.h"

namespace vadavuv::fit::codec {

// workout as the planned-workout export builds it: the shared class plus setters (a null value
// clears the field).
class WorkoutMessage : public fit::WorkoutMessage {
 public:
  explicit WorkoutMessage(MessageInit init = {}) : fit::WorkoutMessage(std::move(init)) {}

  void setSport(std::optional<std::int64_t> value);
  void setNumValidSteps(std::optional<std::int64_t> value);
  void setWorkoutName(std::optional<std::string> value);
  void setWorkoutDescription(std::optional<std::string> value);
};

}  // namespace vadavuv::fit::codec
