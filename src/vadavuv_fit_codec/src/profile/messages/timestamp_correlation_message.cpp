/*
 * Describes the timestamp_correlation message, which relates several clocks, and hands the table
 * to DataMessage.
 */
#include "vadavuv_fit_codec/src/profile/messages/timestamp_correlation_message.h"

namespace vadavuv::fit {

namespace timestamp_correlation_table {

// The fractional fields count 1/32768 s, so raw 16384 is 0.5 s. system_timestamp is shifted to
// Unix milliseconds but local_timestamp stays in unshifted seconds: raw 1000 gives 631066600000 ms
// in one and 1000 s in the other, so don't compare them directly.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "fractional_timestamp", BaseType::UINT16, 32768, 0, "s", "uint16"},
    {1, "system_timestamp", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {2, "fractional_system_timestamp", BaseType::UINT16, 32768, 0, "s", "uint16"},
    {3, "local_timestamp", BaseType::UINT32, 1, 0, "s", "local_date_time"},
    {4, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {5, "system_timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
};

constexpr MessageDescriptor kDescriptor{TimestampCorrelationMessage::kGlobalId, "timestamp_correlation", kFields};

}  // namespace timestamp_correlation_table

const MessageDescriptor& TimestampCorrelationMessage::descriptor() { return timestamp_correlation_table::kDescriptor; }

TimestampCorrelationMessage::TimestampCorrelationMessage(MessageInit init)
    : DataMessage(timestamp_correlation_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
