/*
 * Defines the field table of hrv_status_summary and gives it to the DataMessage base, whose
 * getters then look fields up by number.
 */
#include "vadavuv_fit_codec/src/profile/messages/hrv_status_summary_message.h"

namespace vadavuv::fit {

namespace hrv_status_summary_table {

// The averages and baselines are stored in 1/128 ms steps, so raw 6400 / 128 gives 50 ms, and the
// largest valid raw value, 65534, gives just under 512 ms. status is an enum code and carries no
// scale or unit.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "weekly_average", BaseType::UINT16, 128, 0, "ms", "uint16"},
    {1, "last_night_average", BaseType::UINT16, 128, 0, "ms", "uint16"},
    {2, "last_night_5_min_high", BaseType::UINT16, 128, 0, "ms", "uint16"},
    {3, "baseline_low_upper", BaseType::UINT16, 128, 0, "ms", "uint16"},
    {4, "baseline_balanced_lower", BaseType::UINT16, 128, 0, "ms", "uint16"},
    {5, "baseline_balanced_upper", BaseType::UINT16, 128, 0, "ms", "uint16"},
    {6, "status", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{HrvStatusSummaryMessage::kGlobalId, "hrv_status_summary", kFields};

}  // namespace hrv_status_summary_table

const MessageDescriptor& HrvStatusSummaryMessage::descriptor() { return hrv_status_summary_table::kDescriptor; }

HrvStatusSummaryMessage::HrvStatusSummaryMessage(MessageInit init)
    : DataMessage(hrv_status_summary_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
