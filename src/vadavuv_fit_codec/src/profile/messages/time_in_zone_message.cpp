/*
 * Describes the time_in_zone message: time spent per zone, the upper zone boundaries and the
 * settings behind them. The table feeds the descriptor, which the constructor passes to
 * DataMessage.
 */
#include "vadavuv_fit_codec/src/profile/messages/time_in_zone_message.h"

namespace vadavuv::fit {

namespace time_in_zone_table {

// Zone times are stored in milliseconds and read in seconds, so raw 90500 is 90.5 s; a raw speed
// boundary of 3500 is 3.5 m/s. If an id changes here, the getter in the header must change too, or
// it reads a different field.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "reference_mesg", BaseType::UINT16},
    {1, "reference_index", BaseType::UINT16},
    {2, "time_in_hr_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {3, "time_in_speed_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {4, "time_in_cadence_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {5, "time_in_power_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {6, "hr_zone_high_boundary", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {7, "speed_zone_high_boundary", BaseType::UINT16, 1000, 0, "m/s", "uint16"},
    {8, "cadence_zone_high_bondary", BaseType::UINT8, 1, 0, "rpm", "uint8"},
    {9, "power_zone_high_boundary", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {10, "hr_calc_type", BaseType::ENUM},
    {11, "max_heart_rate", BaseType::UINT8},
    {12, "resting_heart_rate", BaseType::UINT8},
    {13, "threshold_heart_rate", BaseType::UINT8},
    {14, "pwr_calc_type", BaseType::ENUM},
    {15, "functional_threshold_power", BaseType::UINT16},
};

constexpr MessageDescriptor kDescriptor{TimeInZoneMessage::kGlobalId, "time_in_zone", kFields};

}  // namespace time_in_zone_table

const MessageDescriptor& TimeInZoneMessage::descriptor() { return time_in_zone_table::kDescriptor; }

TimeInZoneMessage::TimeInZoneMessage(MessageInit init) : DataMessage(time_in_zone_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
