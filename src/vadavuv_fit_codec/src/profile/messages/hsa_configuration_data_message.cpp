/*
 * Defines the field table of hsa_configuration_data and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_configuration_data_message.h"

namespace vadavuv::fit {

namespace hsa_configuration_data_table {

// data is raw bytes, so it has no scale or unit. data_size is one byte wide, and as FIT takes 255
// as invalid for UINT8, it can state at most 254.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "data", BaseType::BYTE},
    {1, "data_size", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{HsaConfigurationDataMessage::kGlobalId, "hsa_configuration_data", kFields};

}  // namespace hsa_configuration_data_table

const MessageDescriptor& HsaConfigurationDataMessage::descriptor() { return hsa_configuration_data_table::kDescriptor; }

HsaConfigurationDataMessage::HsaConfigurationDataMessage(MessageInit init)
    : DataMessage(hsa_configuration_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
