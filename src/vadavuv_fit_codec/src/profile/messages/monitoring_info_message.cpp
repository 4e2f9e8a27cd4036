#include "vadavuv_fit_codec/src/profile/messages/monitoring_info_message.h"

namespace vadavuv::fit {

namespace monitoring_info_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "local_timestamp", BaseType::UINT32, 1, 0, "s", "local_date_time"},
    {1, "activity_type", BaseType::ENUM},
    {3, "cycles_to_distance", BaseType::UINT16, 5000, 0, "m/cycle", "uint16"},
    {4, "cycles_to_calories", BaseType::UINT16, 5000, 0, "kcal/cycle", "uint16"},
    {5, "resting_metabolic_rate", BaseType::UINT16, 1, 0, "kcal / day", "uint16"},
};

constexpr MessageDescriptor kDescriptor{MonitoringInfoMessage::kGlobalId, "monitoring_info", kFields};

}  // namespace monitoring_info_table

const MessageDescriptor& MonitoringInfoMessage::descriptor() { return monitoring_info_table::kDescriptor; }

MonitoringInfoMessage::MonitoringInfoMessage(MessageInit init)
    : DataMessage(monitoring_info_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
