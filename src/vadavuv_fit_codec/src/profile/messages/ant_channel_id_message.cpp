/*
 * Describes the ant_channel_id fields and connects them to the message class. Unlike most tables
 * here, this one has no timestamp row.
 */
#include "vadavuv_fit_codec/src/profile/messages/ant_channel_id_message.h"

namespace vadavuv::fit {

namespace ant_channel_id_table {

// The Z base types treat 0 as invalid in FIT, whereas plain UINT8 uses 255, so channel_number 0 is
// a real value.
constexpr FieldDescriptor kFields[] = {
    {0, "channel_number", BaseType::UINT8},
    {1, "device_type", BaseType::UINT8Z},
    {2, "device_number", BaseType::UINT16Z},
    {3, "transmission_type", BaseType::UINT8Z},
    {4, "device_index", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{AntChannelIdMessage::kGlobalId, "ant_channel_id", kFields};

}  // namespace ant_channel_id_table

const MessageDescriptor& AntChannelIdMessage::descriptor() { return ant_channel_id_table::kDescriptor; }

AntChannelIdMessage::AntChannelIdMessage(MessageInit init)
    : DataMessage(ant_channel_id_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
