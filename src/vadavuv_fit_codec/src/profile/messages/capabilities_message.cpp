/*
 * Defines the field table for capabilities messages and ties it to the class: descriptor() returns
 * the table's constant, and the constructor hands that same constant to DataMessage.
 */
#include "vadavuv_fit_codec/src/profile/messages/capabilities_message.h"

namespace vadavuv::fit {

namespace capabilities_table {

// In FIT, the Z base types reserve raw 0 as "no value".
constexpr FieldDescriptor kFields[] = {
    {0, "languages", BaseType::UINT8Z},
    {1, "sports", BaseType::UINT8Z},
    {21, "workouts_supported", BaseType::UINT32Z},
    {23, "connectivity_supported", BaseType::UINT32Z},
};

constexpr MessageDescriptor kDescriptor{CapabilitiesMessage::kGlobalId, "capabilities", kFields};

}  // namespace capabilities_table

const MessageDescriptor& CapabilitiesMessage::descriptor() { return capabilities_table::kDescriptor; }

CapabilitiesMessage::CapabilitiesMessage(MessageInit init)
    : DataMessage(capabilities_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
