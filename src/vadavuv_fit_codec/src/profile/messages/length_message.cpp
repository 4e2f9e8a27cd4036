#include "vadavuv_fit_codec/src/profile/messages/length_message.h"

namespace vadavuv::fit {

namespace length_table {

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    kTimestampField,
    {0, "event", BaseType::ENUM},
    {1, "event_type", BaseType::ENUM},
    {2, "start_time", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time"},
    {3, "total_elapsed_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {4, "total_timer_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {5, "total_strokes", BaseType::UINT16, 1, 0, "strokes", "uint16"},
    {6, "avg_speed", BaseType::UINT16, 1000, 0, "m/s", "uint16"},
    {7, "swim_stroke", BaseType::ENUM, 1, 0, "swim_stroke", "swim_stroke"},
    {9, "avg_swimming_cadence", BaseType::UINT8, 1, 0, "strokes/min", "uint8"},
    {10, "event_group", BaseType::UINT8},
    {11, "total_calories", BaseType::UINT16, 1, 0, "kcal", "uint16"},
    {12, "length_type", BaseType::ENUM},
    {18, "player_score", BaseType::UINT16},
    {19, "opponent_score", BaseType::UINT16},
    {20, "stroke_count", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {21, "zone_count", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {22, "enhanced_avg_respiration_rate", BaseType::UINT16, 100, 0, "Breaths/min", "uint16"},
    {23, "enhanced_max_respiration_rate", BaseType::UINT16, 100, 0, "Breaths/min", "uint16"},
    {24, "avg_respiration_rate", BaseType::UINT8},
    {25, "max_respiration_rate", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{LengthMessage::kGlobalId, "length", kFields};

}  // namespace length_table

const MessageDescriptor& LengthMessage::descriptor() { return length_table::kDescriptor; }

LengthMessage::LengthMessage(MessageInit init) : DataMessage(length_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
