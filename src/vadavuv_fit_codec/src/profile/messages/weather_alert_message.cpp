#include "vadavuv_fit_codec/src/profile/messages/weather_alert_message.h"

namespace vadavuv::fit {

namespace weather_alert_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "report_id", BaseType::STRING},
    {1, "issue_time", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {2, "expire_time", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {3, "severity", BaseType::ENUM},
    {4, "type", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{WeatherAlertMessage::kGlobalId, "weather_alert", kFields};

}  // namespace weather_alert_table

const MessageDescriptor& WeatherAlertMessage::descriptor() { return weather_alert_table::kDescriptor; }

WeatherAlertMessage::WeatherAlertMessage(MessageInit init)
    : DataMessage(weather_alert_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
