/*
 * Describes the tank_update message and ties that description to the class.
 */
#include "vadavuv_fit_codec/src/profile/messages/tank_update_message.h"

namespace vadavuv::fit {

namespace tank_update_table {

// A raw pressure of 18525 is 185.25 bar. FIT reserves 65535 as the invalid UINT16, so the highest
// pressure that fits is 655.34 bar.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "sensor", BaseType::UINT32Z},
    {1, "pressure", BaseType::UINT16, 100, 0, "bar", "uint16"},
};

constexpr MessageDescriptor kDescriptor{TankUpdateMessage::kGlobalId, "tank_update", kFields};

}  // namespace tank_update_table

const MessageDescriptor& TankUpdateMessage::descriptor() { return tank_update_table::kDescriptor; }

TankUpdateMessage::TankUpdateMessage(MessageInit init) : DataMessage(tank_update_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
