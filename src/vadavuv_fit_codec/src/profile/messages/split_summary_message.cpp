/*
 * Describes the split_summary message in constant tables, which descriptor() exposes and the
 * constructor hands to the DataMessage base. The getters in the header refer to fields by the ids
 * listed here.
 */
#include "vadavuv_fit_codec/src/profile/messages/split_summary_message.h"

namespace vadavuv::fit {

namespace split_summary_table {

// FIT decodes a number as raw / scale - offset, so a raw total_distance of 500000 with scale 100
// is 5000 m. avg_vert_speed is signed: raw -250 is -0.25 m/s.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "split_type", BaseType::ENUM},
    {3, "num_splits", BaseType::UINT16},
    {4, "total_timer_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {5, "total_distance", BaseType::UINT32, 100, 0, "m", "uint32"},
    {6, "avg_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {7, "max_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {8, "total_ascent", BaseType::UINT16, 1, 0, "m", "uint16"},
    {9, "total_descent", BaseType::UINT16, 1, 0, "m", "uint16"},
    {10, "avg_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {11, "max_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {12, "avg_vert_speed", BaseType::SINT32, 1000, 0, "m/s", "sint32"},
    {13, "total_calories", BaseType::UINT32, 1, 0, "kcal", "uint32"},
    {77, "total_moving_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
};

constexpr MessageDescriptor kDescriptor{SplitSummaryMessage::kGlobalId, "split_summary", kFields};

}  // namespace split_summary_table

const MessageDescriptor& SplitSummaryMessage::descriptor() { return split_summary_table::kDescriptor; }

SplitSummaryMessage::SplitSummaryMessage(MessageInit init) : DataMessage(split_summary_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
