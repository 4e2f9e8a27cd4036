/*
 * Defines the layout of the message that identifies a source of developer data, and supplies it to
 * the class.
 */
#include "vadavuv_fit_codec/src/profile/messages/developer_data_id_message.h"

namespace vadavuv::fit {

namespace developer_data_id_table {

// The two ids are raw bytes, not numbers to scale. In FIT, developer_data_index is the key by
// which field descriptions point back to this message.
constexpr FieldDescriptor kFields[] = {
    {0, "developer_id", BaseType::BYTE},
    {1, "application_id", BaseType::BYTE},
    {2, "manufacturer_id", BaseType::UINT16},
    {3, "developer_data_index", BaseType::UINT8},
    {4, "application_version", BaseType::UINT32},
};

constexpr MessageDescriptor kDescriptor{DeveloperDataIdMessage::kGlobalId, "developer_data_id", kFields};

}  // namespace developer_data_id_table

const MessageDescriptor& DeveloperDataIdMessage::descriptor() { return developer_data_id_table::kDescriptor; }

DeveloperDataIdMessage::DeveloperDataIdMessage(MessageInit init)
    : DataMessage(developer_data_id_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
