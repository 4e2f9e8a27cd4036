#include "vadavuv_fit_codec/src/profile/messages/monitoring_hr_data_message.h"

namespace vadavuv::fit {

namespace monitoring_hr_data_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "resting_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {1, "current_day_resting_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
};

constexpr MessageDescriptor kDescriptor{MonitoringHrDataMessage::kGlobalId, "monitoring_hr_data", kFields};

}  // namespace monitoring_hr_data_table

const MessageDescriptor& MonitoringHrDataMessage::descriptor() { return monitoring_hr_data_table::kDescriptor; }

MonitoringHrDataMessage::MonitoringHrDataMessage(MessageInit init)
    : DataMessage(monitoring_hr_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
