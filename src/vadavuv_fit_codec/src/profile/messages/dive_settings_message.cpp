/*
 * Describes dive_settings messages and the one field in them, heart_rate_source, that is read
 * differently depending on another field. The value lists and references come first, because the
 * sub-field array and then the field table are built from them. The resulting constant serves both
 * descriptor() and the base constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/dive_settings_message.h"

namespace vadavuv::fit {

namespace dive_settings_table {

// heart_rate_source reads as an antplus type when field 19 (heart_rate_source_type) is 1, and as a
// local type when it is 5. Other values select neither sub-field.
constexpr std::int64_t kHeartRateAntplusDeviceTypeValues[] = {1};
constexpr SubFieldReference kHeartRateAntplusDeviceTypeRefs[] = {{19, kHeartRateAntplusDeviceTypeValues}};
constexpr std::int64_t kHeartRateLocalDeviceTypeValues[] = {5};
constexpr SubFieldReference kHeartRateLocalDeviceTypeRefs[] = {{19, kHeartRateLocalDeviceTypeValues}};
constexpr SubField kHeartRateSourceSubFields[] = {
    {"heart_rate_antplus_device_type", BaseType::UINT8, 1, 0, kHeartRateAntplusDeviceTypeRefs},
    {"heart_rate_local_device_type", BaseType::UINT8, 1, 0, kHeartRateLocalDeviceTypeRefs},
};

// Check the scale before reading a number here. The po2 and setpoint rows divide by 100, so raw
// 140 is 1.4, while gf_low and gf_high use scale 1, so raw 30 stays 30. Setpoint depths are in
// millimetres (raw 6000 is 6 m), and last_stop_multiple is in tenths (raw 15 is 1.5).
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    kMessageIndexField,
    {0, "name", BaseType::STRING},
    {1, "model", BaseType::ENUM},
    {2, "gf_low", BaseType::UINT8, 1, 0, "percent", "uint8"},
    {3, "gf_high", BaseType::UINT8, 1, 0, "percent", "uint8"},
    {4, "water_type", BaseType::ENUM},
    {5, "water_density", BaseType::FLOAT32, 1, 0, "kg/m^3", "float32"},
    {6, "po2_warn", BaseType::UINT8, 100, 0, "percent", "uint8"},
    {7, "po2_critical", BaseType::UINT8, 100, 0, "percent", "uint8"},
    {8, "po2_deco", BaseType::UINT8, 100, 0, "percent", "uint8"},
    {9, "safety_stop_enabled", BaseType::UINT8},
    {10, "bottom_depth", BaseType::FLOAT32},
    {11, "bottom_time", BaseType::UINT32},
    {12, "apnea_countdown_enabled", BaseType::UINT8},
    {13, "apnea_countdown_time", BaseType::UINT32},
    {14, "backlight_mode", BaseType::ENUM},
    {15, "backlight_brightness", BaseType::UINT8},
    {16, "backlight_timeout", BaseType::UINT8},
    {17, "repeat_dive_interval", BaseType::UINT16, 1, 0, "s", "uint16"},
    {18, "safety_stop_time", BaseType::UINT16, 1, 0, "s", "uint16"},
    {19, "heart_rate_source_type", BaseType::ENUM},
    {20, "heart_rate_source", BaseType::UINT8, 1, 0, "", "", kHeartRateSourceSubFields},
    {21, "travel_gas", BaseType::UINT16},
    {22, "ccr_low_setpoint_switch_mode", BaseType::ENUM},
    {23, "ccr_low_setpoint", BaseType::UINT8, 100, 0, "percent", "uint8"},
    {24, "ccr_low_setpoint_depth", BaseType::UINT32, 1000, 0, "m", "uint32"},
    {25, "ccr_high_setpoint_switch_mode", BaseType::ENUM},
    {26, "ccr_high_setpoint", BaseType::UINT8, 100, 0, "percent", "uint8"},
    {27, "ccr_high_setpoint_depth", BaseType::UINT32, 1000, 0, "m", "uint32"},
    {29, "gas_consumption_display", BaseType::ENUM},
    {30, "up_key_enabled", BaseType::UINT8},
    {35, "dive_sounds", BaseType::ENUM},
    {36, "last_stop_multiple", BaseType::UINT8, 10, 0},
    {37, "no_fly_time_mode", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{DiveSettingsMessage::kGlobalId, "dive_settings", kFields};

}  // namespace dive_settings_table

const MessageDescriptor& DiveSettingsMessage::descriptor() { return dive_settings_table::kDescriptor; }

DiveSettingsMessage::DiveSettingsMessage(MessageInit init)
    : DataMessage(dive_settings_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
