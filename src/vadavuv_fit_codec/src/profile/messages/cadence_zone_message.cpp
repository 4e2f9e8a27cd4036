/*
 * Defines the cadence_zone fields, keyed by message index, and binds them to the class.
 */
#include "vadavuv_fit_codec/src/profile/messages/cadence_zone_message.h"

namespace vadavuv::fit {

namespace cadence_zone_table {

// FIT reserves 255 as the invalid UINT8, so the highest usable high_value is 254 rpm.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "high_value", BaseType::UINT8, 1, 0, "rpm", "uint8"},
    {1, "name", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{CadenceZoneMessage::kGlobalId, "cadence_zone", kFields};

}  // namespace cadence_zone_table

const MessageDescriptor& CadenceZoneMessage::descriptor() { return cadence_zone_table::kDescriptor; }

CadenceZoneMessage::CadenceZoneMessage(MessageInit init)
    : DataMessage(cadence_zone_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
