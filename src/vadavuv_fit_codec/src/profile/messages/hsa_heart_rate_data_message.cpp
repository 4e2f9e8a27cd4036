/*
 * Defines the field table of hsa_heart_rate_data and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_heart_rate_data_message.h"

namespace vadavuv::fit {

namespace hsa_heart_rate_data_table {

// heart_rate is stored unscaled in one byte, so it spans 0 to 254 bpm, with 255 as the FIT invalid
// marker. The number of status here must match the one its getter uses.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "processing_interval", BaseType::UINT16, 1, 0, "s", "uint16"},
    {1, "status", BaseType::UINT8},
    {2, "heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
};

constexpr MessageDescriptor kDescriptor{HsaHeartRateDataMessage::kGlobalId, "hsa_heart_rate_data", kFields};

}  // namespace hsa_heart_rate_data_table

const MessageDescriptor& HsaHeartRateDataMessage::descriptor() { return hsa_heart_rate_data_table::kDescriptor; }

HsaHeartRateDataMessage::HsaHeartRateDataMessage(MessageInit init)
    : DataMessage(hsa_heart_rate_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
