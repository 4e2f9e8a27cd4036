/*
 * Supplies the constant field table of power_zone and hands it to DataMessage when a message is
 * constructed.
 */
#include "vadavuv_fit_codec/src/profile/messages/power_zone_message.h"

namespace vadavuv::fit {

namespace power_zone_table {

// Scale 1 and offset 0 keep the number: a stored 250 reads as 250 watts.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {1, "high_value", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {2, "name", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{PowerZoneMessage::kGlobalId, "power_zone", kFields};

}  // namespace power_zone_table

const MessageDescriptor& PowerZoneMessage::descriptor() { return power_zone_table::kDescriptor; }

PowerZoneMessage::PowerZoneMessage(MessageInit init) : DataMessage(power_zone_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
