/*
 * Supplies the constant field table of segment_file, shared by descriptor() and the constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/segment_file_message.h"

namespace vadavuv::fit {

namespace segment_file_table {

// The first number in a row is the field number used in the file, not a position: the list skips
// 2, 5 and 6. Renumbering rows to close the gaps would attach stored data to the wrong names.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {1, "file_uuid", BaseType::STRING},
    {3, "enabled", BaseType::UINT8},
    {4, "user_profile_primary_key", BaseType::UINT32},
    {7, "leader_type", BaseType::ENUM},
    {8, "leader_group_primary_key", BaseType::UINT32},
    {9, "leader_activity_id", BaseType::UINT32},
    {10, "leader_activity_id_string", BaseType::STRING},
    {11, "default_race_leader", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{SegmentFileMessage::kGlobalId, "segment_file", kFields};

}  // namespace segment_file_table

const MessageDescriptor& SegmentFileMessage::descriptor() { return segment_file_table::kDescriptor; }

SegmentFileMessage::SegmentFileMessage(MessageInit init)
    : DataMessage(segment_file_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
