/*
 * Defines the speed_zone field table and its shared descriptor.
 */
#include "vadavuv_fit_codec/src/profile/messages/speed_zone_message.h"

namespace vadavuv::fit {

namespace speed_zone_table {

// high_value is in thousandths of a metre per second, so raw 3500 reads as 3.5 m/s.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "high_value", BaseType::UINT16, 1000, 0, "m/s", "uint16"},
    {1, "name", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{SpeedZoneMessage::kGlobalId, "speed_zone", kFields};

}  // namespace speed_zone_table

const MessageDescriptor& SpeedZoneMessage::descriptor() { return speed_zone_table::kDescriptor; }

SpeedZoneMessage::SpeedZoneMessage(MessageInit init) : DataMessage(speed_zone_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
