/*
 * Defines the field table of hsa_stress_data and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_stress_data_message.h"

namespace vadavuv::fit {

namespace hsa_stress_data_table {

// stress_level is a signed byte, so negative values can be stored, from -128 to 126; 127 is the
// FIT invalid marker.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "processing_interval", BaseType::UINT16, 1, 0, "s", "uint16"},
    {1, "stress_level", BaseType::SINT8, 1, 0, "s", "sint8"},
};

constexpr MessageDescriptor kDescriptor{HsaStressDataMessage::kGlobalId, "hsa_stress_data", kFields};

}  // namespace hsa_stress_data_table

const MessageDescriptor& HsaStressDataMessage::descriptor() { return hsa_stress_data_table::kDescriptor; }

HsaStressDataMessage::HsaStressDataMessage(MessageInit init)
    : DataMessage(hsa_stress_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
