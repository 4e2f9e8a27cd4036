/*
 * Writes the fields of a workout_step message by field number through setFieldValue. The setters
 * taking an optional wrap it with optionalValue, while the two taking a real pass a plain Value.
 * The order of calls matters, since type fields decide how later values are stored.
 */
#include "features/training/fit/fit_codec/src/profile/messages/workout_step_message.h"

#include "features/training/fit/fit_codec/src/field_encoder.h"

namespace vadavuv::fit::codec {

void WorkoutStepMessage::setMessageIndex(std::optional<std::int64_t> value) {
  setFieldValue(*this, 254, optionalValue(value));
}
void WorkoutStepMessage::setWorkoutStepName(std::optional<std::string> value) {
  setFieldValue(*this, 0, optionalValue(value));
}
void WorkoutStepMessage::setDurationType(std::optional<std::int64_t> value) {
  setFieldValue(*this, 1, optionalValue(value));
}
void WorkoutStepMessage::setDurationValue(std::optional<std::int64_t> value) {
  setFieldValue(*this, 2, optionalValue(value));
}
void WorkoutStepMessage::setTargetType(std::optional<std::int64_t> value) {
  setFieldValue(*this, 3, optionalValue(value));
}
void WorkoutStepMessage::setTargetValue(std::optional<std::int64_t> value) {
  setFieldValue(*this, 4, optionalValue(value));
}
// Fields 5 and 6 each have two setters, this integer one and a real one, so for one message the
// later call decides the value.
void WorkoutStepMessage::setCustomTargetValueLow(std::optional<std::int64_t> value) {
  setFieldValue(*this, 5, optionalValue(value));
}
void WorkoutStepMessage::setCustomTargetValueHigh(std::optional<std::int64_t> value) {
  setFieldValue(*this, 6, optionalValue(value));
}
// Takes a plain double, so unlike the optional setters it has no way to pass a null.
void WorkoutStepMessage::setCustomTargetValueLowReal(double value) { setFieldValue(*this, 5, Value(value)); }
void WorkoutStepMessage::setCustomTargetValueHighReal(double value) { setFieldValue(*this, 6, Value(value)); }
void WorkoutStepMessage::setIntensity(std::optional<std::int64_t> value) {
  setFieldValue(*this, 7, optionalValue(value));
}
void WorkoutStepMessage::setNotes(std::optional<std::string> value) { setFieldValue(*this, 8, optionalValue(value)); }

}  // namespace vadavuv::fit::codec
