/*
 * Defines the field table of hrm_profile and passes it to the DataMessage base on construction.
 */
#include "vadavuv_fit_codec/src/profile/messages/hrm_profile_message.h"

namespace vadavuv::fit {

namespace hrm_profile_table {

// In FIT the Z types use 0 as their invalid value, so an hrm_ant_id of 0 means no id, while the
// plain UINT8 fields keep 0 as a real value and use 255 as invalid.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "enabled", BaseType::UINT8},
    {1, "hrm_ant_id", BaseType::UINT16Z},
    {2, "log_hrv", BaseType::UINT8},
    {3, "hrm_ant_id_trans_type", BaseType::UINT8Z},
};

constexpr MessageDescriptor kDescriptor{HrmProfileMessage::kGlobalId, "hrm_profile", kFields};

}  // namespace hrm_profile_table

const MessageDescriptor& HrmProfileMessage::descriptor() { return hrm_profile_table::kDescriptor; }

HrmProfileMessage::HrmProfileMessage(MessageInit init) : DataMessage(hrm_profile_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
