#include "vadavuv_fit_codec/src/profile/messages/workout_message.h"

#include "vadavuv_fit_codec/src/field_encoder.h"

namespace vadavuv::fit {

namespace workout_table {

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {4, "sport", BaseType::ENUM},
    {5, "capabilities", BaseType::UINT32Z},
    {6, "num_valid_steps", BaseType::UINT16},
    {8, "wkt_name", BaseType::STRING},
    {11, "sub_sport", BaseType::ENUM},
    {14, "pool_length", BaseType::UINT16, 100, 0, "m", "uint16"},
    {15, "pool_length_unit", BaseType::ENUM},
    {17, "wkt_description", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{WorkoutMessage::kGlobalId, "workout", kFields};

}  // namespace workout_table

const MessageDescriptor& WorkoutMessage::descriptor() { return workout_table::kDescriptor; }

WorkoutMessage::WorkoutMessage(MessageInit init) : DataMessage(workout_table::kDescriptor, std::move(init)) {}

void WorkoutMessage::setSport(std::optional<std::int64_t> value) { setFieldValue(*this, 4, optionalValue(value)); }
void WorkoutMessage::setNumValidSteps(std::optional<std::int64_t> value) {
  setFieldValue(*this, 6, optionalValue(value));
}
void WorkoutMessage::setWorkoutName(std::optional<std::string> value) { setFieldValue(*this, 8, optionalValue(value)); }
void WorkoutMessage::setWorkoutDescription(std::optional<std::string> value) {
  setFieldValue(*this, 17, optionalValue(value));
}

}  // namespace vadavuv::fit
