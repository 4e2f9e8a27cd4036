/*
 * Defines the ant_rx field table and feeds its descriptor to both the base constructor and
 * descriptor().
 */
#include "vadavuv_fit_codec/src/profile/messages/ant_rx_message.h"

namespace vadavuv::fit {

namespace ant_rx_table {

// fractional_timestamp counts 1/32768 s steps: raw 16384 means 0.5 s, and the fraction stays below
// 2 s.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "fractional_timestamp", BaseType::UINT16, 32768, 0, "s", "uint16"},
    {1, "mesg_id", BaseType::BYTE},
    {2, "mesg_data", BaseType::BYTE},
    {3, "channel_number", BaseType::UINT8},
    {4, "data", BaseType::BYTE},
};

constexpr MessageDescriptor kDescriptor{AntRxMessage::kGlobalId, "ant_rx", kFields};

}  // namespace ant_rx_table

const MessageDescriptor& AntRxMessage::descriptor() { return ant_rx_table::kDescriptor; }

AntRxMessage::AntRxMessage(MessageInit init) : DataMessage(ant_rx_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
