/*
 * Defines the course message layout and shares it between descriptor() and the constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/course_message.h"

namespace vadavuv::fit {

namespace course_table {

// Numbering starts at 4 because rows carry FIT field numbers, not positions. A raw capabilities of
// 0 means no value.
constexpr FieldDescriptor kFields[] = {
    {4, "sport", BaseType::ENUM},
    {5, "name", BaseType::STRING},
    {6, "capabilities", BaseType::UINT32Z},
    {7, "sub_sport", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{CourseMessage::kGlobalId, "course", kFields};

}  // namespace course_table

const MessageDescriptor& CourseMessage::descriptor() { return course_table::kDescriptor; }

CourseMessage::CourseMessage(MessageInit init) : DataMessage(course_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
