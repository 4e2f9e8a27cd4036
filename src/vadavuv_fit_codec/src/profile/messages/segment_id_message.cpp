/*
 * Supplies the constant field table of segment_id, shared by descriptor() and the constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/segment_id_message.h"

namespace vadavuv::fit {

namespace segment_id_table {

// The table has neither the message index row nor the timestamp row. No row gives a scale, offset
// or unit, so numbers such as device_id stand for themselves and need no conversion.
constexpr FieldDescriptor kFields[] = {
    {0, "name", BaseType::STRING},
    {1, "uuid", BaseType::STRING},
    {2, "sport", BaseType::ENUM},
    {3, "enabled", BaseType::UINT8},
    {4, "user_profile_primary_key", BaseType::UINT32},
    {5, "device_id", BaseType::UINT32},
    {6, "default_race_leader", BaseType::UINT8},
    {7, "delete_status", BaseType::ENUM},
    {8, "selection_type", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{SegmentIdMessage::kGlobalId, "segment_id", kFields};

}  // namespace segment_id_table

const MessageDescriptor& SegmentIdMessage::descriptor() { return segment_id_table::kDescriptor; }

SegmentIdMessage::SegmentIdMessage(MessageInit init) : DataMessage(segment_id_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
