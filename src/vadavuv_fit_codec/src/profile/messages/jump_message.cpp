/*
 * Defines the field table of jump and hands it to the DataMessage base, so that the getters in the
 * header can find fields by number.
 */
#include "vadavuv_fit_codec/src/profile/messages/jump_message.h"

namespace vadavuv::fit {

namespace jump_table {

// Positions are stored in semicircles: the scale is 2^31 / 180, so raw 536870912 gives 45 degrees.
// speed and enhanced_speed share a scale of 1000, but the 16-bit one ends at 65.534 m/s. The
// FLOAT32 fields already hold real units.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "distance", BaseType::FLOAT32, 1, 0, "m", "float32"},
    {1, "height", BaseType::FLOAT32, 1, 0, "m", "float32"},
    {2, "rotations", BaseType::UINT8},
    {3, "hang_time", BaseType::FLOAT32, 1, 0, "s", "float32"},
    {4, "score", BaseType::FLOAT32},
    {5, "position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {6, "position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {7, "speed", BaseType::UINT16, 1000, 0, "m/s", "uint16"},
    {8, "enhanced_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
};

constexpr MessageDescriptor kDescriptor{JumpMessage::kGlobalId, "jump", kFields};

}  // namespace jump_table

const MessageDescriptor& JumpMessage::descriptor() { return jump_table::kDescriptor; }

JumpMessage::JumpMessage(MessageInit init) : DataMessage(jump_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
