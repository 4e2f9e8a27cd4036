/*
 * Holds the activity field table and passes its descriptor to DataMessage, which the typed getters
 * in the header then read through.
 */
#include "vadavuv_fit_codec/src/profile/messages/activity_message.h"

namespace vadavuv::fit {

namespace activity_table {

// total_timer_time is stored in thousandths: raw 90500 means 90.5 s. The numbers in the first
// column must match those used by the getters.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "total_timer_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {1, "num_sessions", BaseType::UINT16},
    {2, "type", BaseType::ENUM},
    {3, "event", BaseType::ENUM},
    {4, "event_type", BaseType::ENUM},
    {5, "local_timestamp", BaseType::UINT32},
    {6, "event_group", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{ActivityMessage::kGlobalId, "activity", kFields};

}  // namespace activity_table

const MessageDescriptor& ActivityMessage::descriptor() { return activity_table::kDescriptor; }

ActivityMessage::ActivityMessage(MessageInit init) : DataMessage(activity_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
