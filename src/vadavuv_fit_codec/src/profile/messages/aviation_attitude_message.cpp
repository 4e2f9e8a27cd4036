/*
 * Defines the aviation_attitude fields with their scales and units, and binds them to the message
 * class through the shared descriptor.
 */
#include "vadavuv_fit_codec/src/profile/messages/aviation_attitude_message.h"

namespace vadavuv::fit {

namespace aviation_attitude_table {

// The scale 10430.38 is about 32768 / pi, so signed pitch and roll span roughly -pi to pi: raw
// 16384 gives about 1.571 radians. track uses the same scale unsigned and so reaches about 2 pi.
// Raw turn_rate 512 means 0.5 radians/second.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "system_time", BaseType::UINT32, 1, 0, "ms", "uint32"},
    {2, "pitch", BaseType::SINT16, 10430.38, 0, "radians", "sint16"},
    {3, "roll", BaseType::SINT16, 10430.38, 0, "radians", "sint16"},
    {4, "accel_lateral", BaseType::SINT16, 100, 0, "m/s^2", "sint16"},
    {5, "accel_normal", BaseType::SINT16, 100, 0, "m/s^2", "sint16"},
    {6, "turn_rate", BaseType::SINT16, 1024, 0, "radians/second", "sint16"},
    {7, "stage", BaseType::ENUM},
    {8, "attitude_stage_complete", BaseType::UINT8, 1, 0, "%", "uint8"},
    {9, "track", BaseType::UINT16, 10430.38, 0, "radians", "uint16"},
    {10, "validity", BaseType::UINT16},
};

constexpr MessageDescriptor kDescriptor{AviationAttitudeMessage::kGlobalId, "aviation_attitude", kFields};

}  // namespace aviation_attitude_table

const MessageDescriptor& AviationAttitudeMessage::descriptor() { return aviation_attitude_table::kDescriptor; }

AviationAttitudeMessage::AviationAttitudeMessage(MessageInit init)
    : DataMessage(aviation_attitude_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
