/*
 * Defines the field table of hrv_value and binds it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hrv_value_message.h"

namespace vadavuv::fit {

namespace hrv_value_table {

// value uses 1/128 ms steps: raw 5440 / 128 gives 42.5 ms, which needs a fractional getter.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "value", BaseType::UINT16, 128, 0, "ms", "uint16"},
};

constexpr MessageDescriptor kDescriptor{HrvValueMessage::kGlobalId, "hrv_value", kFields};

}  // namespace hrv_value_table

const MessageDescriptor& HrvValueMessage::descriptor() { return hrv_value_table::kDescriptor; }

HrvValueMessage::HrvValueMessage(MessageInit init) : DataMessage(hrv_value_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
