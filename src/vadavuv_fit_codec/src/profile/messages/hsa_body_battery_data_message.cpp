/*
 * Defines the field table of hsa_body_battery_data and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_body_battery_data_message.h"

namespace vadavuv::fit {

namespace hsa_body_battery_data_table {

// level, charged and uncharged are signed, so negative values can be stored; in FIT the invalid
// marker of a signed type is its largest value, 127 for level and 32767 for the other two.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "processing_interval", BaseType::UINT16, 1, 0, "s", "uint16"},
    {1, "level", BaseType::SINT8, 1, 0, "percent", "sint8"},
    {2, "charged", BaseType::SINT16},
    {3, "uncharged", BaseType::SINT16},
};

constexpr MessageDescriptor kDescriptor{HsaBodyBatteryDataMessage::kGlobalId, "hsa_body_battery_data", kFields};

}  // namespace hsa_body_battery_data_table

const MessageDescriptor& HsaBodyBatteryDataMessage::descriptor() { return hsa_body_battery_data_table::kDescriptor; }

HsaBodyBatteryDataMessage::HsaBodyBatteryDataMessage(MessageInit init)
    : DataMessage(hsa_body_battery_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
