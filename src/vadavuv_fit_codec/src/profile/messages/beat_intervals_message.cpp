/*
 * Defines the beat_intervals fields and binds them to the message class.
 */
#include "vadavuv_fit_codec/src/profile/messages/beat_intervals_message.h"

namespace vadavuv::fit {

namespace beat_intervals_table {

// Here time is in whole milliseconds, so 800 means 0.8 s; the field of the same name in
// aad_accel_features is in seconds.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "time", BaseType::UINT16, 1, 0, "ms", "uint16"},
};

constexpr MessageDescriptor kDescriptor{BeatIntervalsMessage::kGlobalId, "beat_intervals", kFields};

}  // namespace beat_intervals_table

const MessageDescriptor& BeatIntervalsMessage::descriptor() { return beat_intervals_table::kDescriptor; }

BeatIntervalsMessage::BeatIntervalsMessage(MessageInit init)
    : DataMessage(beat_intervals_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
