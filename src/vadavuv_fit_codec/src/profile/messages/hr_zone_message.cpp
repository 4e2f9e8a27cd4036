/*
 * Defines the field table of hr_zone and hands it to the DataMessage base, which every
 * HrZoneMessage shares.
 */
#include "vadavuv_fit_codec/src/profile/messages/hr_zone_message.h"

namespace vadavuv::fit {

namespace hr_zone_table {

// name gives no scale, offset or unit, so it takes the defaults of FieldDescriptor; a string has
// nothing to scale.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {1, "high_bpm", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {2, "name", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{HrZoneMessage::kGlobalId, "hr_zone", kFields};

}  // namespace hr_zone_table

const MessageDescriptor& HrZoneMessage::descriptor() { return hr_zone_table::kDescriptor; }

HrZoneMessage::HrZoneMessage(MessageInit init) : DataMessage(hr_zone_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
