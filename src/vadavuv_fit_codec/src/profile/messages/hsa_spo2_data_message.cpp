/*
 * Defines the field table of hsa_spo2_data and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_spo2_data_message.h"

namespace vadavuv::fit {

namespace hsa_spo2_data_table {

// reading_spo2 is a whole percent, so raw 97 means 97 percent with no scaling. confidence has no
// unit, so it must not be read as a percent.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "processing_interval", BaseType::UINT16, 1, 0, "s", "uint16"},
    {1, "reading_spo2", BaseType::UINT8, 1, 0, "percent", "uint8"},
    {2, "confidence", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{HsaSpo2DataMessage::kGlobalId, "hsa_spo2_data", kFields};

}  // namespace hsa_spo2_data_table

const MessageDescriptor& HsaSpo2DataMessage::descriptor() { return hsa_spo2_data_table::kDescriptor; }

HsaSpo2DataMessage::HsaSpo2DataMessage(MessageInit init)
    : DataMessage(hsa_spo2_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
