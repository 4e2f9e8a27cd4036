/*
 * Defines the field table of hsa_step_data and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_step_data_message.h"

namespace vadavuv::fit {

namespace hsa_step_data_table {

// steps is 32 bits wide, so counts above the 65534 that a UINT16 could hold still fit; it is a
// whole number with no scale.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "processing_interval", BaseType::UINT16, 1, 0, "s", "uint16"},
    {1, "steps", BaseType::UINT32, 1, 0, "steps", "uint32"},
};

constexpr MessageDescriptor kDescriptor{HsaStepDataMessage::kGlobalId, "hsa_step_data", kFields};

}  // namespace hsa_step_data_table

const MessageDescriptor& HsaStepDataMessage::descriptor() { return hsa_step_data_table::kDescriptor; }

HsaStepDataMessage::HsaStepDataMessage(MessageInit init)
    : DataMessage(hsa_step_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
