/*
 * Defines the one-field table of hrv and binds it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hrv_message.h"

namespace vadavuv::fit {

namespace hrv_table {

// Stored in thousandths of a second: raw 812 / 1000 gives 0.812 s.
constexpr FieldDescriptor kFields[] = {
    {0, "time", BaseType::UINT16, 1000, 0, "s", "uint16"},
};

constexpr MessageDescriptor kDescriptor{HrvMessage::kGlobalId, "hrv", kFields};

}  // namespace hrv_table

const MessageDescriptor& HrvMessage::descriptor() { return hrv_table::kDescriptor; }

HrvMessage::HrvMessage(MessageInit init) : DataMessage(hrv_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
