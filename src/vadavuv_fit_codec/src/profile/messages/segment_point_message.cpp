/*
 * Defines the segment_point field table and ties it to the class through one shared descriptor.
 */
#include "vadavuv_fit_codec/src/profile/messages/segment_point_message.h"

namespace vadavuv::fit {

namespace segment_point_table {

// FIT decoding is raw / scale - offset: altitude 3000 gives 3000 / 5 - 500 = 100 m. The position
// scale is 2^31 / 180, so raw 536870912 is 45 degrees.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {1, "position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {2, "position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {3, "distance", BaseType::UINT32, 100, 0, "m", "uint32"},
    {4, "altitude", BaseType::UINT16, 5, 500, "m", "uint16"},
    {5, "leader_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {6, "enhanced_altitude", BaseType::UINT32, 5, 500, "m", "uint32"},
};

constexpr MessageDescriptor kDescriptor{SegmentPointMessage::kGlobalId, "segment_point", kFields};

}  // namespace segment_point_table

const MessageDescriptor& SegmentPointMessage::descriptor() { return segment_point_table::kDescriptor; }

SegmentPointMessage::SegmentPointMessage(MessageInit init)
    : DataMessage(segment_point_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
