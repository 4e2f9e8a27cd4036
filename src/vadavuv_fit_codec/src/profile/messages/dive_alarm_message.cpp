/*
 * Defines the layout of dive_alarm messages, which combine a depth, time or speed with options for
 * how the alarm behaves.
 */
#include "vadavuv_fit_codec/src/profile/messages/dive_alarm_message.h"

namespace vadavuv::fit {

namespace dive_alarm_table {

// Depth is stored in millimetres, so raw 18000 is 18 m. Time and speed are signed, and a raw speed
// of -150 gives -0.15 mps.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "depth", BaseType::UINT32, 1000, 0, "m", "uint32"},
    {1, "time", BaseType::SINT32, 1, 0, "s", "sint32"},
    {2, "enabled", BaseType::UINT8},
    {3, "alarm_type", BaseType::ENUM},
    {4, "sound", BaseType::ENUM},
    {5, "dive_types", BaseType::ENUM},
    {6, "id", BaseType::UINT32},
    {7, "popup_enabled", BaseType::UINT8},
    {8, "trigger_on_descent", BaseType::UINT8},
    {9, "trigger_on_ascent", BaseType::UINT8},
    {10, "repeating", BaseType::UINT8},
    {11, "speed", BaseType::SINT32, 1000, 0, "mps", "sint32"},
};

constexpr MessageDescriptor kDescriptor{DiveAlarmMessage::kGlobalId, "dive_alarm", kFields};

}  // namespace dive_alarm_table

const MessageDescriptor& DiveAlarmMessage::descriptor() { return dive_alarm_table::kDescriptor; }

DiveAlarmMessage::DiveAlarmMessage(MessageInit init) : DataMessage(dive_alarm_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
