#include "vadavuv_fit_codec/src/profile/messages/weather_conditions_message.h"

namespace vadavuv::fit {

namespace weather_conditions_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "weather_report", BaseType::ENUM},
    {1, "temperature", BaseType::SINT8, 1, 0, "C", "sint8"},
    {2, "condition", BaseType::ENUM},
    {3, "wind_direction", BaseType::UINT16, 1, 0, "degrees", "uint16"},
    {4, "wind_speed", BaseType::UINT16, 1000, 0, "m/s", "uint16"},
    {5, "precipitation_probability", BaseType::UINT8},
    {6, "temperature_feels_like", BaseType::SINT8, 1, 0, "C", "sint8"},
    {7, "relative_humidity", BaseType::UINT8},
    {8, "location", BaseType::STRING},
    {9, "observed_at_time", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {10, "observed_location_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {11, "observed_location_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {12, "day_of_week", BaseType::ENUM},
    {13, "high_temperature", BaseType::SINT8, 1, 0, "C", "sint8"},
    {14, "low_temperature", BaseType::SINT8, 1, 0, "C", "sint8"},
};

constexpr MessageDescriptor kDescriptor{WeatherConditionsMessage::kGlobalId, "weather_conditions", kFields};

}  // namespace weather_conditions_table

const MessageDescriptor& WeatherConditionsMessage::descriptor() { return weather_conditions_table::kDescriptor; }

WeatherConditionsMessage::WeatherConditionsMessage(MessageInit init)
    : DataMessage(weather_conditions_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
