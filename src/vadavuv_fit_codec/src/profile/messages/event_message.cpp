/*
 * Describes event messages, whose data field can mean many different things. The event number in
 * field 0 decides which sub-field of data applies, and with it the name, width and scale of the
 * value. For each sub-field there is a list of event numbers, a reference joining that list to
 * field 0, and a row in the sub-field array. The field table then attaches those arrays to data
 * and start_timestamp, and the constructor passes the whole descriptor to DataMessage.
 */
#include "vadavuv_fit_codec/src/profile/messages/event_message.h"

namespace vadavuv::fit {

namespace event_table {

// Each pair of lines follows one pattern: the list holds the event values, and the reference says
// to compare them with field 0. These constants must come before the array that uses them.
constexpr std::int64_t kDataTimerTriggerValues[] = {0};
constexpr SubFieldReference kDataTimerTriggerRefs[] = {{0, kDataTimerTriggerValues}};
constexpr std::int64_t kDataCoursePointIndexValues[] = {10};
constexpr SubFieldReference kDataCoursePointIndexRefs[] = {{0, kDataCoursePointIndexValues}};
constexpr std::int64_t kDataBatteryLevelValues[] = {11};
constexpr SubFieldReference kDataBatteryLevelRefs[] = {{0, kDataBatteryLevelValues}};
constexpr std::int64_t kDataVirtualPartnerSpeedValues[] = {12};
constexpr SubFieldReference kDataVirtualPartnerSpeedRefs[] = {{0, kDataVirtualPartnerSpeedValues}};
constexpr std::int64_t kDataHrHighAlertValues[] = {13};
constexpr SubFieldReference kDataHrHighAlertRefs[] = {{0, kDataHrHighAlertValues}};
constexpr std::int64_t kDataHrLowAlertValues[] = {14};
constexpr SubFieldReference kDataHrLowAlertRefs[] = {{0, kDataHrLowAlertValues}};
constexpr std::int64_t kDataSpeedHighAlertValues[] = {15};
constexpr SubFieldReference kDataSpeedHighAlertRefs[] = {{0, kDataSpeedHighAlertValues}};
constexpr std::int64_t kDataSpeedLowAlertValues[] = {16};
constexpr SubFieldReference kDataSpeedLowAlertRefs[] = {{0, kDataSpeedLowAlertValues}};
constexpr std::int64_t kDataCadHighAlertValues[] = {17};
constexpr SubFieldReference kDataCadHighAlertRefs[] = {{0, kDataCadHighAlertValues}};
constexpr std::int64_t kDataCadLowAlertValues[] = {18};
constexpr SubFieldReference kDataCadLowAlertRefs[] = {{0, kDataCadLowAlertValues}};
constexpr std::int64_t kDataPowerHighAlertValues[] = {19};
constexpr SubFieldReference kDataPowerHighAlertRefs[] = {{0, kDataPowerHighAlertValues}};
constexpr std::int64_t kDataPowerLowAlertValues[] = {20};
constexpr SubFieldReference kDataPowerLowAlertRefs[] = {{0, kDataPowerLowAlertValues}};
constexpr std::int64_t kDataTimeDurationAlertValues[] = {23};
constexpr SubFieldReference kDataTimeDurationAlertRefs[] = {{0, kDataTimeDurationAlertValues}};
constexpr std::int64_t kDataDistanceDurationAlertValues[] = {24};
constexpr SubFieldReference kDataDistanceDurationAlertRefs[] = {{0, kDataDistanceDurationAlertValues}};
constexpr std::int64_t kDataCalorieDurationAlertValues[] = {25};
constexpr SubFieldReference kDataCalorieDurationAlertRefs[] = {{0, kDataCalorieDurationAlertValues}};
constexpr std::int64_t kDataFitnessEquipmentStateValues[] = {27};
constexpr SubFieldReference kDataFitnessEquipmentStateRefs[] = {{0, kDataFitnessEquipmentStateValues}};
constexpr std::int64_t kDataSportPointValues[] = {33};
constexpr SubFieldReference kDataSportPointRefs[] = {{0, kDataSportPointValues}};
// Two events share this reading: either 42 or 43 in field 0 selects gear_change_data.
constexpr std::int64_t kDataGearChangeDataValues[] = {42, 43};
constexpr SubFieldReference kDataGearChangeDataRefs[] = {{0, kDataGearChangeDataValues}};
constexpr std::int64_t kDataRiderPositionValues[] = {44};
constexpr SubFieldReference kDataRiderPositionRefs[] = {{0, kDataRiderPositionValues}};
constexpr std::int64_t kDataCommTimeoutValues[] = {47};
constexpr SubFieldReference kDataCommTimeoutRefs[] = {{0, kDataCommTimeoutValues}};
constexpr std::int64_t kDataDiveAlertValues[] = {56};
constexpr SubFieldReference kDataDiveAlertRefs[] = {{0, kDataDiveAlertValues}};
// Event 54 also selects the sub-field of start_timestamp below, so one such event carries both a
// duration and a start time.
constexpr std::int64_t kDataAutoActivityDetectDurationValues[] = {54};
constexpr SubFieldReference kDataAutoActivityDetectDurationRefs[] = {{0, kDataAutoActivityDetectDurationValues}};
constexpr std::int64_t kDataRadarThreatAlertValues[] = {75};
constexpr SubFieldReference kDataRadarThreatAlertRefs[] = {{0, kDataRadarThreatAlertValues}};
// No event number appears in two of the lists above, so at most one row fits a message and row
// order does not decide the result. To add a row, use a value that is not taken yet. An event
// without a row, such as 21, leaves data as a plain unscaled number.
constexpr SubField kDataSubFields[] = {
    {"timer_trigger", BaseType::ENUM, 1, 0, kDataTimerTriggerRefs},
    {"course_point_index", BaseType::UINT16, 1, 0, kDataCoursePointIndexRefs},
    {"battery_level", BaseType::UINT16, 1000, 0, kDataBatteryLevelRefs},
    {"virtual_partner_speed", BaseType::UINT16, 1000, 0, kDataVirtualPartnerSpeedRefs},
    {"hr_high_alert", BaseType::UINT8, 1, 0, kDataHrHighAlertRefs},
    {"hr_low_alert", BaseType::UINT8, 1, 0, kDataHrLowAlertRefs},
    {"speed_high_alert", BaseType::UINT32, 1000, 0, kDataSpeedHighAlertRefs},
    {"speed_low_alert", BaseType::UINT32, 1000, 0, kDataSpeedLowAlertRefs},
    {"cad_high_alert", BaseType::UINT16, 1, 0, kDataCadHighAlertRefs},
    {"cad_low_alert", BaseType::UINT16, 1, 0, kDataCadLowAlertRefs},
    {"power_high_alert", BaseType::UINT16, 1, 0, kDataPowerHighAlertRefs},
    {"power_low_alert", BaseType::UINT16, 1, 0, kDataPowerLowAlertRefs},
    {"time_duration_alert", BaseType::UINT32, 1000, 0, kDataTimeDurationAlertRefs},
    {"distance_duration_alert", BaseType::UINT32, 100, 0, kDataDistanceDurationAlertRefs},
    {"calorie_duration_alert", BaseType::UINT32, 1, 0, kDataCalorieDurationAlertRefs},
    {"fitness_equipment_state", BaseType::ENUM, 1, 0, kDataFitnessEquipmentStateRefs},
    {"sport_point", BaseType::UINT32, 1, 0, kDataSportPointRefs},
    {"gear_change_data", BaseType::UINT32, 1, 0, kDataGearChangeDataRefs},
    {"rider_position", BaseType::ENUM, 1, 0, kDataRiderPositionRefs},
    {"comm_timeout", BaseType::UINT16, 1, 0, kDataCommTimeoutRefs},
    {"dive_alert", BaseType::ENUM, 1, 0, kDataDiveAlertRefs},
    {"auto_activity_detect_duration", BaseType::UINT16, 1, 0, kDataAutoActivityDetectDurationRefs},
    {"radar_threat_alert", BaseType::UINT32, 1, 0, kDataRadarThreatAlertRefs},
};
// The reference again looks at field 0, not at the parent field 15, so the event decides how the
// start time is labelled.
constexpr std::int64_t kStartTimestampAutoActivityDetectStartTimestampValues[] = {54};
constexpr SubFieldReference kStartTimestampAutoActivityDetectStartTimestampRefs[] = {{0, kStartTimestampAutoActivityDetectStartTimestampValues}};
// Scale and offset equal those of the parent row, so the value comes out the same under either
// name: raw 1000 gives 631066600000 Unix milliseconds.
constexpr SubField kStartTimestampSubFields[] = {
    {"auto_activity_detect_start_timestamp", BaseType::UINT32, 0.001, -631065600000.0, kStartTimestampAutoActivityDetectStartTimestampRefs},
};

// The parent data row has scale 1, but a sub-field brings its own: raw 3700 is 3700 as data and
// 3.7 as battery_level when event is 11. Likewise, raw 100000 is 1000 as distance_duration_alert,
// which has scale 100. The gear rows use UINT8Z, so raw 0 there means no value. Radar approach
// speeds are in tenths: raw 125 is 12.5 m/s.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "event", BaseType::ENUM},
    {1, "event_type", BaseType::ENUM},
    {2, "data16", BaseType::UINT16},
    {3, "data", BaseType::UINT32, 1, 0, "", "", kDataSubFields},
    {4, "event_group", BaseType::UINT8},
    {7, "score", BaseType::UINT16},
    {8, "opponent_score", BaseType::UINT16},
    {9, "front_gear_num", BaseType::UINT8Z},
    {10, "front_gear", BaseType::UINT8Z},
    {11, "rear_gear_num", BaseType::UINT8Z},
    {12, "rear_gear", BaseType::UINT8Z},
    {13, "device_index", BaseType::UINT8},
    {14, "activity_type", BaseType::ENUM},
    {15, "start_timestamp", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time", kStartTimestampSubFields},
    {21, "radar_threat_level_max", BaseType::ENUM},
    {22, "radar_threat_count", BaseType::UINT8},
    {23, "radar_threat_avg_approach_speed", BaseType::UINT8, 10, 0, "m/s", "uint8"},
    {24, "radar_threat_max_approach_speed", BaseType::UINT8, 10, 0, "m/s", "uint8"},
};

// Taking the id from the class keeps the table and kGlobalId from drifting apart.
constexpr MessageDescriptor kDescriptor{EventMessage::kGlobalId, "event", kFields};

}  // namespace event_table

// The reference stays valid for the whole program, since the constant has static storage.
const MessageDescriptor& EventMessage::descriptor() { return event_table::kDescriptor; }

// The init is taken by value and then moved, so a caller that passes a temporary does not pay for
// a copy.
EventMessage::EventMessage(MessageInit init) : DataMessage(event_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
