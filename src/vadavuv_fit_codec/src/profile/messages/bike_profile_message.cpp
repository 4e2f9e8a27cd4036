/*
 * Defines the bike_profile field table and binds it to its class. Rows are keyed by message index
 * instead of a timestamp, and the same descriptor serves both constructed messages and the static
 * accessor.
 */
#include "vadavuv_fit_codec/src/profile/messages/bike_profile_message.h"

namespace vadavuv::fit {

namespace bike_profile_table {

// Field numbers are not array positions: the message index row comes first and the numbers jump
// from 24 to 37 and from 41 to 44, so field 44 sits at array index 31. FIT decodes as raw / scale
// - offset, so crank_length raw 125 gives 125 / 2 + 110 = 172.5 mm. Likewise raw 2096 for a wheel
// size is 2.096 m. For the Z types, 0 means no value.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "name", BaseType::STRING},
    {1, "sport", BaseType::ENUM},
    {2, "sub_sport", BaseType::ENUM},
    {3, "odometer", BaseType::UINT32, 100, 0, "m", "uint32"},
    {4, "bike_spd_ant_id", BaseType::UINT16Z},
    {5, "bike_cad_ant_id", BaseType::UINT16Z},
    {6, "bike_spdcad_ant_id", BaseType::UINT16Z},
    {7, "bike_power_ant_id", BaseType::UINT16Z},
    {8, "custom_wheelsize", BaseType::UINT16, 1000, 0, "m", "uint16"},
    {9, "auto_wheelsize", BaseType::UINT16, 1000, 0, "m", "uint16"},
    {10, "bike_weight", BaseType::UINT16, 10, 0, "kg", "uint16"},
    {11, "power_cal_factor", BaseType::UINT16, 10, 0, "%", "uint16"},
    {12, "auto_wheel_cal", BaseType::UINT8},
    {13, "auto_power_zero", BaseType::UINT8},
    {14, "id", BaseType::UINT8},
    {15, "spd_enabled", BaseType::UINT8},
    {16, "cad_enabled", BaseType::UINT8},
    {17, "spdcad_enabled", BaseType::UINT8},
    {18, "power_enabled", BaseType::UINT8},
    {19, "crank_length", BaseType::UINT8, 2, -110, "mm", "uint8"},
    {20, "enabled", BaseType::UINT8},
    {21, "bike_spd_ant_id_trans_type", BaseType::UINT8Z},
    {22, "bike_cad_ant_id_trans_type", BaseType::UINT8Z},
    {23, "bike_spdcad_ant_id_trans_type", BaseType::UINT8Z},
    {24, "bike_power_ant_id_trans_type", BaseType::UINT8Z},
    {37, "odometer_rollover", BaseType::UINT8},
    {38, "front_gear_num", BaseType::UINT8Z},
    {39, "front_gear", BaseType::UINT8Z},
    {40, "rear_gear_num", BaseType::UINT8Z},
    {41, "rear_gear", BaseType::UINT8Z},
    {44, "shimano_di2_enabled", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{BikeProfileMessage::kGlobalId, "bike_profile", kFields};

}  // namespace bike_profile_table

const MessageDescriptor& BikeProfileMessage::descriptor() { return bike_profile_table::kDescriptor; }

BikeProfileMessage::BikeProfileMessage(MessageInit init)
    : DataMessage(bike_profile_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
