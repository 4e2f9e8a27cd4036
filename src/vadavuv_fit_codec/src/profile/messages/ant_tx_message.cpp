/*
 * Defines the ant_tx field table and feeds its descriptor to both the base constructor and
 * descriptor().
 */
#include "vadavuv_fit_codec/src/profile/messages/ant_tx_message.h"

namespace vadavuv::fit {

namespace ant_tx_table {

// These rows match ant_rx one for one, so code that reads by field number works on either message.
// Raw fractional_timestamp 8192 means 0.25 s.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "fractional_timestamp", BaseType::UINT16, 32768, 0, "s", "uint16"},
    {1, "mesg_id", BaseType::BYTE},
    {2, "mesg_data", BaseType::BYTE},
    {3, "channel_number", BaseType::UINT8},
    {4, "data", BaseType::BYTE},
};

constexpr MessageDescriptor kDescriptor{AntTxMessage::kGlobalId, "ant_tx", kFields};

}  // namespace ant_tx_table

const MessageDescriptor& AntTxMessage::descriptor() { return ant_tx_table::kDescriptor; }

AntTxMessage::AntTxMessage(MessageInit init) : DataMessage(ant_tx_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
