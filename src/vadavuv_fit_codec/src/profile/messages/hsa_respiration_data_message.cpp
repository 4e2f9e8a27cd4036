/*
 * Defines the field table of hsa_respiration_data and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_respiration_data_message.h"

namespace vadavuv::fit {

namespace hsa_respiration_data_table {

// respiration_rate is stored in hundredths, so raw 1550 / 100 gives 15.5 breaths/min; the type is
// signed, so a reader must be ready for negative values.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "processing_interval", BaseType::UINT16, 1, 0, "s", "uint16"},
    {1, "respiration_rate", BaseType::SINT16, 100, 0, "breaths/min", "sint16"},
};

constexpr MessageDescriptor kDescriptor{HsaRespirationDataMessage::kGlobalId, "hsa_respiration_data", kFields};

}  // namespace hsa_respiration_data_table

const MessageDescriptor& HsaRespirationDataMessage::descriptor() { return hsa_respiration_data_table::kDescriptor; }

HsaRespirationDataMessage::HsaRespirationDataMessage(MessageInit init)
    : DataMessage(hsa_respiration_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
