/*
 * Defines the climb_pro field table and passes it to DataMessage, so the typed getters in the
 * header can look up fields by number.
 */
#include "vadavuv_fit_codec/src/profile/messages/climb_pro_message.h"

namespace vadavuv::fit {

namespace climb_pro_table {

// The position scale is 2^31 / 180, which turns FIT semicircles into degrees: raw 1073741824
// (2^30) gives 90. SINT32 keeps southern and western positions negative.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {1, "position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {2, "climb_pro_event", BaseType::ENUM},
    {3, "climb_number", BaseType::UINT16},
    {4, "climb_category", BaseType::UINT8},
    {5, "current_dist", BaseType::FLOAT32, 1, 0, "m", "float32"},
};

constexpr MessageDescriptor kDescriptor{ClimbProMessage::kGlobalId, "climb_pro", kFields};

}  // namespace climb_pro_table

const MessageDescriptor& ClimbProMessage::descriptor() { return climb_pro_table::kDescriptor; }

ClimbProMessage::ClimbProMessage(MessageInit init) : DataMessage(climb_pro_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
