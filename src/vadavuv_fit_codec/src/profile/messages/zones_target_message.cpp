#include "vadavuv_fit_codec/src/profile/messages/zones_target_message.h"

namespace vadavuv::fit {

namespace zones_target_table {

constexpr FieldDescriptor kFields[] = {
    {1, "max_heart_rate", BaseType::UINT8},
    {2, "threshold_heart_rate", BaseType::UINT8},
    {3, "functional_threshold_power", BaseType::UINT16},
    {5, "hr_calc_type", BaseType::ENUM},
    {7, "pwr_calc_type", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{ZonesTargetMessage::kGlobalId, "zones_target", kFields};

}  // namespace zones_target_table

const MessageDescriptor& ZonesTargetMessage::descriptor() { return zones_target_table::kDescriptor; }

ZonesTargetMessage::ZonesTargetMessage(MessageInit init)
    : DataMessage(zones_target_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
