/*
 * Defines the field table of hsa_event and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_event_message.h"

namespace vadavuv::fit {

namespace hsa_event_table {

// event_id is a plain number, not an ENUM, so its valid range is 0 to 254, with 255 as the FIT
// invalid marker.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "event_id", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{HsaEventMessage::kGlobalId, "hsa_event", kFields};

}  // namespace hsa_event_table

const MessageDescriptor& HsaEventMessage::descriptor() { return hsa_event_table::kDescriptor; }

HsaEventMessage::HsaEventMessage(MessageInit init) : DataMessage(hsa_event_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
