/*
 * Supplies the constant field table of respiration_rate, which descriptor() and the constructor
 * share.
 */
#include "vadavuv_fit_codec/src/profile/messages/respiration_rate_message.h"

namespace vadavuv::fit {

namespace respiration_rate_table {

// The stored number is the rate times 100: 1525 reads as 1525 / 100 = 15.25 breaths/min.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "respiration_rate", BaseType::SINT16, 100, 0, "breaths/min", "sint16"},
};

constexpr MessageDescriptor kDescriptor{RespirationRateMessage::kGlobalId, "respiration_rate", kFields};

}  // namespace respiration_rate_table

const MessageDescriptor& RespirationRateMessage::descriptor() { return respiration_rate_table::kDescriptor; }

RespirationRateMessage::RespirationRateMessage(MessageInit init)
    : DataMessage(respiration_rate_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
