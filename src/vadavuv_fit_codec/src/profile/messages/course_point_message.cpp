/*
 * Defines the layout of course_point messages, the single points along a course, and binds it to
 * the class.
 */
#include "vadavuv_fit_codec/src/profile/messages/course_point_message.h"

namespace vadavuv::fit {

namespace course_point_table {

// Time is field 1 here, so its scaling is written out: value = raw / 0.001 + 631065600000. A raw
// 1000000000 becomes 1631065600000 Unix milliseconds.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {1, "timestamp", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {2, "position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {3, "position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {4, "distance", BaseType::UINT32, 100, 0, "m", "uint32"},
    {5, "type", BaseType::ENUM},
    {6, "name", BaseType::STRING},
    {8, "favorite", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{CoursePointMessage::kGlobalId, "course_point", kFields};

}  // namespace course_point_table

const MessageDescriptor& CoursePointMessage::descriptor() { return course_point_table::kDescriptor; }

CoursePointMessage::CoursePointMessage(MessageInit init)
    : DataMessage(course_point_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
