/*
 * Supplies the constant field table of sdm_profile, shared by descriptor() and the constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/sdm_profile_message.h"

namespace vadavuv::fit {

namespace sdm_profile_table {

// Stored numbers are divided by the scale: 1005 reads as 100.5 % in sdm_cal_factor and 12345 as
// 123.45 m in odometer. In the Z types 0 means invalid, so an sdm_ant_id of 0 counts as no value.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "enabled", BaseType::UINT8},
    {1, "sdm_ant_id", BaseType::UINT16Z},
    {2, "sdm_cal_factor", BaseType::UINT16, 10, 0, "%", "uint16"},
    {3, "odometer", BaseType::UINT32, 100, 0, "m", "uint32"},
    {4, "speed_source", BaseType::UINT8},
    {5, "sdm_ant_id_trans_type", BaseType::UINT8Z},
    {7, "odometer_rollover", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{SdmProfileMessage::kGlobalId, "sdm_profile", kFields};

}  // namespace sdm_profile_table

const MessageDescriptor& SdmProfileMessage::descriptor() { return sdm_profile_table::kDescriptor; }

SdmProfileMessage::SdmProfileMessage(MessageInit init) : DataMessage(sdm_profile_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
