#include "vadavuv_fit_codec/src/profile/messages/workout_session_message.h"

namespace vadavuv::fit {

namespace workout_session_table {

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "sport", BaseType::ENUM},
    {1, "sub_sport", BaseType::ENUM},
    {2, "num_valid_steps", BaseType::UINT16},
    {3, "first_step_index", BaseType::UINT16},
    {4, "pool_length", BaseType::UINT16, 100, 0, "m", "uint16"},
    {5, "pool_length_unit", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{WorkoutSessionMessage::kGlobalId, "workout_session", kFields};

}  // namespace workout_session_table

const MessageDescriptor& WorkoutSessionMessage::descriptor() { return workout_session_table::kDescriptor; }

WorkoutSessionMessage::WorkoutSessionMessage(MessageInit init)
    : DataMessage(workout_session_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
