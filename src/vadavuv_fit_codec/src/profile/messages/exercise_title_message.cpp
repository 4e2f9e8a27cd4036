#include "vadavuv_fit_codec/src/profile/messages/exercise_title_message.h"

namespace vadavuv::fit {

namespace exercise_title_table {

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "exercise_category", BaseType::UINT16},
    {1, "exercise_name", BaseType::UINT16},
    {2, "wkt_step_name", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{ExerciseTitleMessage::kGlobalId, "exercise_title", kFields};

}  // namespace exercise_title_table

const MessageDescriptor& ExerciseTitleMessage::descriptor() { return exercise_title_table::kDescriptor; }

ExerciseTitleMessage::ExerciseTitleMessage(MessageInit init)
    : DataMessage(exercise_title_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
