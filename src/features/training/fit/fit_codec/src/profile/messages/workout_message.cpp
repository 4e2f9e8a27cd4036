/*
 * Writes four fields of a workout message through setFieldValue; the field numbers (4, 6, 8 and
 * 17) are not consecutive, so a new setter needs its own number rather than the next one.
 */
#include "features/training/fit/fit_codec/src/profile/messages/workout_message.h"

#include "features/training/fit/fit_codec/src/field_encoder.h"

namespace vadavuv::fit::codec {

void WorkoutMessage::setSport(std::optional<std::int64_t> value) { setFieldValue(*this, 4, optionalValue(value)); }
void WorkoutMessage::setNumValidSteps(std::optional<std::int64_t> value) {
  setFieldValue(*this, 6, optionalValue(value));
}
void WorkoutMessage::setWorkoutName(std::optional<std::string> value) { setFieldValue(*this, 8, optionalValue(value)); }
void WorkoutMessage::setWorkoutDescription(std::optional<std::string> value) {
  setFieldValue(*this, 17, optionalValue(value));
}

}  // namespace vadavuv::fit::codec
