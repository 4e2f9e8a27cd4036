/*
 * Defines the split field table, whose scales and offsets turn stored integers into physical
 * units, and passes its descriptor to the base class.
 */
#include "vadavuv_fit_codec/src/profile/messages/split_message.h"

namespace vadavuv::fit {

namespace split_table {

// Scales differ between similar fields: distance is in hundredths (123456 is 1234.56 m) but times
// and speeds are in thousandths. avg_vert_speed is signed so that descent can be negative, raw
// -250 being -0.25 m/s. The offset of 500 lets the unsigned start_elevation go below sea level:
// raw 2400 is 2400 / 5 - 500 = -20 m.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "split_type", BaseType::ENUM},
    {1, "total_elapsed_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {2, "total_timer_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {3, "total_distance", BaseType::UINT32, 100, 0, "m", "uint32"},
    {4, "avg_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {9, "start_time", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time"},
    {13, "total_ascent", BaseType::UINT16, 1, 0, "m", "uint16"},
    {14, "total_descent", BaseType::UINT16, 1, 0, "m", "uint16"},
    {21, "start_position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {22, "start_position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {23, "end_position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {24, "end_position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {25, "max_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {26, "avg_vert_speed", BaseType::SINT32, 1000, 0, "m/s", "sint32"},
    {27, "end_time", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time"},
    {28, "total_calories", BaseType::UINT32, 1, 0, "kcal", "uint32"},
    {74, "start_elevation", BaseType::UINT32, 5, 500, "m", "uint32"},
    {110, "total_moving_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
};

constexpr MessageDescriptor kDescriptor{SplitMessage::kGlobalId, "split", kFields};

}  // namespace split_table

// The descriptor has static storage, so the returned reference stays valid independently of any
// SplitMessage.
const MessageDescriptor& SplitMessage::descriptor() { return split_table::kDescriptor; }

SplitMessage::SplitMessage(MessageInit init) : DataMessage(split_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
