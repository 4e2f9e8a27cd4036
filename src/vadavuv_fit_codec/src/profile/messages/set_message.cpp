/*
 * Defines the set message's field table and supplies it to the base class through a single
 * descriptor.
 */
#include "vadavuv_fit_codec/src/profile/messages/set_message.h"

namespace vadavuv::fit {

namespace set_table {

// Here 254 is the timestamp and message_index is 10, so the shared field constants don't fit. Date
// scaling turns FIT seconds into Unix milliseconds: raw 1000000000 becomes 1000000000000 +
// 631065600000 = 1631065600000.
constexpr FieldDescriptor kFields[] = {
    {254, "timestamp", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time"},
    {0, "duration", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {3, "repetitions", BaseType::UINT16},
    {4, "weight", BaseType::UINT16, 16, 0, "kg", "uint16"},
    {5, "set_type", BaseType::UINT8},
    {6, "start_time", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time"},
    {7, "category", BaseType::UINT16},
    {8, "category_subtype", BaseType::UINT16},
    {9, "weight_display_unit", BaseType::UINT16},
    {10, "message_index", BaseType::UINT16},
    {11, "wkt_step_index", BaseType::UINT16},
};

constexpr MessageDescriptor kDescriptor{SetMessage::kGlobalId, "set", kFields};

}  // namespace set_table

const MessageDescriptor& SetMessage::descriptor() { return set_table::kDescriptor; }

SetMessage::SetMessage(MessageInit init) : DataMessage(set_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
