/*
 * Describes the totals message in a constant table shared by descriptor() and the constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/totals_message.h"

namespace vadavuv::fit {

namespace totals_table {

// Scale 1 keeps times in whole seconds and the distance in whole metres: raw 5000 is 5000 m here
// but 50 m in split_summary, where the scale is 100. Ids 7 and 8 are not listed.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    kTimestampField,
    {0, "timer_time", BaseType::UINT32, 1, 0, "s", "uint32"},
    {1, "distance", BaseType::UINT32, 1, 0, "m", "uint32"},
    {2, "calories", BaseType::UINT32, 1, 0, "kcal", "uint32"},
    {3, "sport", BaseType::ENUM},
    {4, "elapsed_time", BaseType::UINT32, 1, 0, "s", "uint32"},
    {5, "sessions", BaseType::UINT16},
    {6, "active_time", BaseType::UINT32, 1, 0, "s", "uint32"},
    {9, "sport_index", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{TotalsMessage::kGlobalId, "totals", kFields};

}  // namespace totals_table

const MessageDescriptor& TotalsMessage::descriptor() { return totals_table::kDescriptor; }

TotalsMessage::TotalsMessage(MessageInit init) : DataMessage(totals_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
