#include "vadavuv_fit_codec/src/profile/messages/workout_step_message.h"

#include "vadavuv_fit_codec/src/field_encoder.h"

namespace vadavuv::fit {

namespace workout_step_table {

constexpr std::int64_t kDurationTimeValues[] = {0, 28};
constexpr SubFieldReference kDurationTimeRefs[] = {{1, kDurationTimeValues}};
constexpr std::int64_t kDurationDistanceValues[] = {1};
constexpr SubFieldReference kDurationDistanceRefs[] = {{1, kDurationDistanceValues}};
constexpr std::int64_t kDurationHrValues[] = {2, 3};
constexpr SubFieldReference kDurationHrRefs[] = {{1, kDurationHrValues}};
constexpr std::int64_t kDurationCaloriesValues[] = {4};
constexpr SubFieldReference kDurationCaloriesRefs[] = {{1, kDurationCaloriesValues}};
constexpr std::int64_t kDurationStepValues[] = {6, 7, 8, 9, 10, 11, 12, 13};
constexpr SubFieldReference kDurationStepRefs[] = {{1, kDurationStepValues}};
constexpr std::int64_t kDurationPowerValues[] = {14, 15};
constexpr SubFieldReference kDurationPowerRefs[] = {{1, kDurationPowerValues}};
constexpr std::int64_t kDurationRepsValues[] = {29};
constexpr SubFieldReference kDurationRepsRefs[] = {{1, kDurationRepsValues}};
constexpr SubField kDurationValueSubFields[] = {
    {"duration_time", BaseType::UINT32, 1000, 0, kDurationTimeRefs},
    {"duration_distance", BaseType::UINT32, 100, 0, kDurationDistanceRefs},
    {"duration_hr", BaseType::UINT32, 1, 0, kDurationHrRefs},
    {"duration_calories", BaseType::UINT32, 1, 0, kDurationCaloriesRefs},
    {"duration_step", BaseType::UINT32, 1, 0, kDurationStepRefs},
    {"duration_power", BaseType::UINT32, 1, 0, kDurationPowerRefs},
    {"duration_reps", BaseType::UINT32, 1, 0, kDurationRepsRefs},
};
constexpr std::int64_t kTargetSpeedZoneValues[] = {0};
constexpr SubFieldReference kTargetSpeedZoneRefs[] = {{3, kTargetSpeedZoneValues}};
constexpr std::int64_t kTargetHrZoneValues[] = {1};
constexpr SubFieldReference kTargetHrZoneRefs[] = {{3, kTargetHrZoneValues}};
constexpr std::int64_t kTargetCadenceZoneValues[] = {3};
constexpr SubFieldReference kTargetCadenceZoneRefs[] = {{3, kTargetCadenceZoneValues}};
constexpr std::int64_t kTargetPowerZoneValues[] = {4};
constexpr SubFieldReference kTargetPowerZoneRefs[] = {{3, kTargetPowerZoneValues}};
constexpr std::int64_t kRepeatStepsValues[] = {6};
constexpr SubFieldReference kRepeatStepsRefs[] = {{1, kRepeatStepsValues}};
constexpr std::int64_t kRepeatTimeValues[] = {7};
constexpr SubFieldReference kRepeatTimeRefs[] = {{1, kRepeatTimeValues}};
constexpr std::int64_t kRepeatDistanceValues[] = {8};
constexpr SubFieldReference kRepeatDistanceRefs[] = {{1, kRepeatDistanceValues}};
constexpr std::int64_t kRepeatCaloriesValues[] = {9};
constexpr SubFieldReference kRepeatCaloriesRefs[] = {{1, kRepeatCaloriesValues}};
constexpr std::int64_t kRepeatHrValues[] = {10, 11};
constexpr SubFieldReference kRepeatHrRefs[] = {{1, kRepeatHrValues}};
constexpr std::int64_t kRepeatPowerValues[] = {12, 13};
constexpr SubFieldReference kRepeatPowerRefs[] = {{1, kRepeatPowerValues}};
constexpr std::int64_t kTargetStrokeTypeValues[] = {11};
constexpr SubFieldReference kTargetStrokeTypeRefs[] = {{3, kTargetStrokeTypeValues}};
constexpr SubField kTargetValueSubFields[] = {
    {"target_speed_zone", BaseType::UINT32, 1, 0, kTargetSpeedZoneRefs},
    {"target_hr_zone", BaseType::UINT32, 1, 0, kTargetHrZoneRefs},
    {"target_cadence_zone", BaseType::UINT32, 1, 0, kTargetCadenceZoneRefs},
    {"target_power_zone", BaseType::UINT32, 1, 0, kTargetPowerZoneRefs},
    {"repeat_steps", BaseType::UINT32, 1, 0, kRepeatStepsRefs},
    {"repeat_time", BaseType::UINT32, 1000, 0, kRepeatTimeRefs},
    {"repeat_distance", BaseType::UINT32, 100, 0, kRepeatDistanceRefs},
    {"repeat_calories", BaseType::UINT32, 1, 0, kRepeatCaloriesRefs},
    {"repeat_hr", BaseType::UINT32, 1, 0, kRepeatHrRefs},
    {"repeat_power", BaseType::UINT32, 1, 0, kRepeatPowerRefs},
    {"target_stroke_type", BaseType::ENUM, 1, 0, kTargetStrokeTypeRefs},
};
constexpr std::int64_t kCustomTargetSpeedLowValues[] = {0, 12};
constexpr SubFieldReference kCustomTargetSpeedLowRefs[] = {{3, kCustomTargetSpeedLowValues}};
constexpr std::int64_t kCustomTargetHeartRateLowValues[] = {1, 13};
constexpr SubFieldReference kCustomTargetHeartRateLowRefs[] = {{3, kCustomTargetHeartRateLowValues}};
constexpr std::int64_t kCustomTargetCadenceLowValues[] = {3};
constexpr SubFieldReference kCustomTargetCadenceLowRefs[] = {{3, kCustomTargetCadenceLowValues}};
constexpr std::int64_t kCustomTargetPowerLowValues[] = {4, 7, 8, 9, 10};
constexpr SubFieldReference kCustomTargetPowerLowRefs[] = {{3, kCustomTargetPowerLowValues}};
constexpr SubField kCustomTargetValueLowSubFields[] = {
    {"custom_target_speed_low", BaseType::UINT32, 1000, 0, kCustomTargetSpeedLowRefs},
    {"custom_target_heart_rate_low", BaseType::UINT32, 1, 0, kCustomTargetHeartRateLowRefs},
    {"custom_target_cadence_low", BaseType::UINT32, 1, 0, kCustomTargetCadenceLowRefs},
    {"custom_target_power_low", BaseType::UINT32, 1, 0, kCustomTargetPowerLowRefs},
};
constexpr std::int64_t kCustomTargetSpeedHighValues[] = {0, 12};
constexpr SubFieldReference kCustomTargetSpeedHighRefs[] = {{3, kCustomTargetSpeedHighValues}};
constexpr std::int64_t kCustomTargetHeartRateHighValues[] = {1, 13};
constexpr SubFieldReference kCustomTargetHeartRateHighRefs[] = {{3, kCustomTargetHeartRateHighValues}};
constexpr std::int64_t kCustomTargetCadenceHighValues[] = {3};
constexpr SubFieldReference kCustomTargetCadenceHighRefs[] = {{3, kCustomTargetCadenceHighValues}};
constexpr std::int64_t kCustomTargetPowerHighValues[] = {4, 7, 8, 9, 10};
constexpr SubFieldReference kCustomTargetPowerHighRefs[] = {{3, kCustomTargetPowerHighValues}};
constexpr SubField kCustomTargetValueHighSubFields[] = {
    {"custom_target_speed_high", BaseType::UINT32, 1000, 0, kCustomTargetSpeedHighRefs},
    {"custom_target_heart_rate_high", BaseType::UINT32, 1, 0, kCustomTargetHeartRateHighRefs},
    {"custom_target_cadence_high", BaseType::UINT32, 1, 0, kCustomTargetCadenceHighRefs},
    {"custom_target_power_high", BaseType::UINT32, 1, 0, kCustomTargetPowerHighRefs},
};
constexpr std::int64_t kSecondaryTargetSpeedZoneValues[] = {0};
constexpr SubFieldReference kSecondaryTargetSpeedZoneRefs[] = {{19, kSecondaryTargetSpeedZoneValues}};
constexpr std::int64_t kSecondaryTargetHrZoneValues[] = {1};
constexpr SubFieldReference kSecondaryTargetHrZoneRefs[] = {{19, kSecondaryTargetHrZoneValues}};
constexpr std::int64_t kSecondaryTargetCadenceZoneValues[] = {3};
constexpr SubFieldReference kSecondaryTargetCadenceZoneRefs[] = {{19, kSecondaryTargetCadenceZoneValues}};
constexpr std::int64_t kSecondaryTargetPowerZoneValues[] = {4};
constexpr SubFieldReference kSecondaryTargetPowerZoneRefs[] = {{19, kSecondaryTargetPowerZoneValues}};
constexpr std::int64_t kSecondaryTargetStrokeTypeValues[] = {11};
constexpr SubFieldReference kSecondaryTargetStrokeTypeRefs[] = {{19, kSecondaryTargetStrokeTypeValues}};
constexpr SubField kSecondaryTargetValueSubFields[] = {
    {"secondary_target_speed_zone", BaseType::UINT32, 1, 0, kSecondaryTargetSpeedZoneRefs},
    {"secondary_target_hr_zone", BaseType::UINT32, 1, 0, kSecondaryTargetHrZoneRefs},
    {"secondary_target_cadence_zone", BaseType::UINT32, 1, 0, kSecondaryTargetCadenceZoneRefs},
    {"secondary_target_power_zone", BaseType::UINT32, 1, 0, kSecondaryTargetPowerZoneRefs},
    {"secondary_target_stroke_type", BaseType::ENUM, 1, 0, kSecondaryTargetStrokeTypeRefs},
};
constexpr std::int64_t kSecondaryCustomTargetSpeedLowValues[] = {0};
constexpr SubFieldReference kSecondaryCustomTargetSpeedLowRefs[] = {{19, kSecondaryCustomTargetSpeedLowValues}};
constexpr std::int64_t kSecondaryCustomTargetHeartRateLowValues[] = {1};
constexpr SubFieldReference kSecondaryCustomTargetHeartRateLowRefs[] = {{19, kSecondaryCustomTargetHeartRateLowValues}};
constexpr std::int64_t kSecondaryCustomTargetCadenceLowValues[] = {3};
constexpr SubFieldReference kSecondaryCustomTargetCadenceLowRefs[] = {{19, kSecondaryCustomTargetCadenceLowValues}};
constexpr std::int64_t kSecondaryCustomTargetPowerLowValues[] = {4};
constexpr SubFieldReference kSecondaryCustomTargetPowerLowRefs[] = {{19, kSecondaryCustomTargetPowerLowValues}};
constexpr SubField kSecondaryCustomTargetValueLowSubFields[] = {
    {"secondary_custom_target_speed_low", BaseType::UINT32, 1000, 0, kSecondaryCustomTargetSpeedLowRefs},
    {"secondary_custom_target_heart_rate_low", BaseType::UINT32, 1, 0, kSecondaryCustomTargetHeartRateLowRefs},
    {"secondary_custom_target_cadence_low", BaseType::UINT32, 1, 0, kSecondaryCustomTargetCadenceLowRefs},
    {"secondary_custom_target_power_low", BaseType::UINT32, 1, 0, kSecondaryCustomTargetPowerLowRefs},
};
constexpr std::int64_t kSecondaryCustomTargetSpeedHighValues[] = {0};
constexpr SubFieldReference kSecondaryCustomTargetSpeedHighRefs[] = {{19, kSecondaryCustomTargetSpeedHighValues}};
constexpr std::int64_t kSecondaryCustomTargetHeartRateHighValues[] = {1};
constexpr SubFieldReference kSecondaryCustomTargetHeartRateHighRefs[] = {
    {19, kSecondaryCustomTargetHeartRateHighValues}};
constexpr std::int64_t kSecondaryCustomTargetCadenceHighValues[] = {3};
constexpr SubFieldReference kSecondaryCustomTargetCadenceHighRefs[] = {{19, kSecondaryCustomTargetCadenceHighValues}};
constexpr std::int64_t kSecondaryCustomTargetPowerHighValues[] = {4};
constexpr SubFieldReference kSecondaryCustomTargetPowerHighRefs[] = {{19, kSecondaryCustomTargetPowerHighValues}};
constexpr SubField kSecondaryCustomTargetValueHighSubFields[] = {
    {"secondary_custom_target_speed_high", BaseType::UINT32, 1000, 0, kSecondaryCustomTargetSpeedHighRefs},
    {"secondary_custom_target_heart_rate_high", BaseType::UINT32, 1, 0, kSecondaryCustomTargetHeartRateHighRefs},
    {"secondary_custom_target_cadence_high", BaseType::UINT32, 1, 0, kSecondaryCustomTargetCadenceHighRefs},
    {"secondary_custom_target_power_high", BaseType::UINT32, 1, 0, kSecondaryCustomTargetPowerHighRefs},
};

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "wkt_step_name", BaseType::STRING},
    {1, "duration_type", BaseType::ENUM},
    {2, "duration_value", BaseType::UINT32, 1, 0, "", "", kDurationValueSubFields},
    {3, "target_type", BaseType::ENUM},
    {4, "target_value", BaseType::UINT32, 1, 0, "", "", kTargetValueSubFields},
    {5, "custom_target_value_low", BaseType::UINT32, 1, 0, "", "", kCustomTargetValueLowSubFields},
    {6, "custom_target_value_high", BaseType::UINT32, 1, 0, "", "", kCustomTargetValueHighSubFields},
    {7, "intensity", BaseType::ENUM},
    {8, "notes", BaseType::STRING},
    {9, "equipment", BaseType::ENUM},
    {10, "exercise_category", BaseType::UINT16},
    {11, "exercise_name", BaseType::UINT16},
    {12, "exercise_weight", BaseType::UINT16, 100, 0, "kg", "uint16"},
    {13, "weight_display_unit", BaseType::UINT16},
    {19, "secondary_target_type", BaseType::ENUM},
    {20, "secondary_target_value", BaseType::UINT32, 1, 0, "", "", kSecondaryTargetValueSubFields},
    {21, "secondary_custom_target_value_low", BaseType::UINT32, 1, 0, "", "", kSecondaryCustomTargetValueLowSubFields},
    {22,
     "secondary_custom_target_value_high",
     BaseType::UINT32,
     1,
     0,
     "",
     "",
     kSecondaryCustomTargetValueHighSubFields},
};

constexpr MessageDescriptor kDescriptor{WorkoutStepMessage::kGlobalId, "workout_step", kFields};

}  // namespace workout_step_table

const MessageDescriptor& WorkoutStepMessage::descriptor() { return workout_step_table::kDescriptor; }

WorkoutStepMessage::WorkoutStepMessage(MessageInit init)
    : DataMessage(workout_step_table::kDescriptor, std::move(init)) {}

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
void WorkoutStepMessage::setCustomTargetValueLow(std::optional<std::int64_t> value) {
  setFieldValue(*this, 5, optionalValue(value));
}
void WorkoutStepMessage::setCustomTargetValueHigh(std::optional<std::int64_t> value) {
  setFieldValue(*this, 6, optionalValue(value));
}
void WorkoutStepMessage::setCustomTargetValueLowReal(double value) { setFieldValue(*this, 5, Value(value)); }
void WorkoutStepMessage::setCustomTargetValueHighReal(double value) { setFieldValue(*this, 6, Value(value)); }
void WorkoutStepMessage::setIntensity(std::optional<std::int64_t> value) {
  setFieldValue(*this, 7, optionalValue(value));
}
void WorkoutStepMessage::setNotes(std::optional<std::string> value) { setFieldValue(*this, 8, optionalValue(value)); }

}  // namespace vadavuv::fit
