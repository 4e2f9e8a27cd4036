/*
 * Defines the blood_pressure fields and hands their descriptor to DataMessage and to callers of
 * descriptor().
 */
#include "vadavuv_fit_codec/src/profile/messages/blood_pressure_message.h"

namespace vadavuv::fit {

namespace blood_pressure_table {

// Pressures are whole mmHg, so raw 120 is 120 mmHg. Field 8 must stay numbered as it is because
// status() looks it up by that number.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "systolic_pressure", BaseType::UINT16, 1, 0, "mmHg", "uint16"},
    {1, "diastolic_pressure", BaseType::UINT16, 1, 0, "mmHg", "uint16"},
    {2, "mean_arterial_pressure", BaseType::UINT16, 1, 0, "mmHg", "uint16"},
    {3, "map_3_sample_mean", BaseType::UINT16, 1, 0, "mmHg", "uint16"},
    {4, "map_morning_values", BaseType::UINT16, 1, 0, "mmHg", "uint16"},
    {5, "map_evening_values", BaseType::UINT16, 1, 0, "mmHg", "uint16"},
    {6, "heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {7, "heart_rate_type", BaseType::ENUM},
    {8, "status", BaseType::ENUM},
    {9, "user_profile_index", BaseType::UINT16},
};

constexpr MessageDescriptor kDescriptor{BloodPressureMessage::kGlobalId, "blood_pressure", kFields};

}  // namespace blood_pressure_table

// The returned reference stays valid for the whole run, since the descriptor is a namespace-scope
// constant.
const MessageDescriptor& BloodPressureMessage::descriptor() { return blood_pressure_table::kDescriptor; }

BloodPressureMessage::BloodPressureMessage(MessageInit init)
    : DataMessage(blood_pressure_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
