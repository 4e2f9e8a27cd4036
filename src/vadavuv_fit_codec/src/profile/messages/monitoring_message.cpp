#include "vadavuv_fit_codec/src/profile/messages/monitoring_message.h"

namespace vadavuv::fit {

namespace monitoring_table {

constexpr std::int64_t kStepsValues[] = {6, 1};
constexpr SubFieldReference kStepsRefs[] = {{5, kStepsValues}};
constexpr std::int64_t kStrokesValues[] = {2, 5};
constexpr SubFieldReference kStrokesRefs[] = {{5, kStrokesValues}};
constexpr SubField kCyclesSubFields[] = {
    {"steps", BaseType::UINT32, 1, 0, kStepsRefs},
    {"strokes", BaseType::UINT32, 2, 0, kStrokesRefs},
};

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "device_index", BaseType::UINT8},
    {1, "calories", BaseType::UINT16, 1, 0, "kcal", "uint16"},
    {2, "distance", BaseType::UINT32, 100, 0, "m", "uint32"},
    {3, "cycles", BaseType::UINT32, 2, 0, "cycles", "uint32", kCyclesSubFields},
    {4, "active_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {5, "activity_type", BaseType::ENUM},
    {6, "activity_subtype", BaseType::ENUM},
    {7, "activity_level", BaseType::ENUM},
    {8, "distance_16", BaseType::UINT16, 1, 0, "100 * m", "uint16"},
    {9, "cycles_16", BaseType::UINT16, 1, 0, "2 * cycles (steps)", "uint16"},
    {10, "active_time_16", BaseType::UINT16, 1, 0, "s", "uint16"},
    {11, "local_timestamp", BaseType::UINT32},
    {12, "temperature", BaseType::SINT16, 100, 0, "C", "sint16"},
    {14, "temperature_min", BaseType::SINT16, 100, 0, "C", "sint16"},
    {15, "temperature_max", BaseType::SINT16, 100, 0, "C", "sint16"},
    {16, "activity_time", BaseType::UINT16, 1, 0, "minutes", "uint16"},
    {19, "active_calories", BaseType::UINT16, 1, 0, "kcal", "uint16"},
    {24, "current_activity_type_intensity", BaseType::BYTE},
    {25, "timestamp_min_8", BaseType::UINT8, 1, 0, "min", "uint8"},
    {26, "timestamp_16", BaseType::UINT16, 1, 0, "s", "uint16"},
    {27, "heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {28, "intensity", BaseType::UINT8, 10, 0},
    {29, "duration_min", BaseType::UINT16, 1, 0, "min", "uint16"},
    {30, "duration", BaseType::UINT32, 1, 0, "s", "uint32"},
    {31, "ascent", BaseType::UINT32, 1000, 0, "m", "uint32"},
    {32, "descent", BaseType::UINT32, 1000, 0, "m", "uint32"},
    {33, "moderate_activity_minutes", BaseType::UINT16, 1, 0, "minutes", "uint16"},
    {34, "vigorous_activity_minutes", BaseType::UINT16, 1, 0, "minutes", "uint16"},
};

constexpr MessageDescriptor kDescriptor{MonitoringMessage::kGlobalId, "monitoring", kFields};

}  // namespace monitoring_table

const MessageDescriptor& MonitoringMessage::descriptor() { return monitoring_table::kDescriptor; }

MonitoringMessage::MonitoringMessage(MessageInit init) : DataMessage(monitoring_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
