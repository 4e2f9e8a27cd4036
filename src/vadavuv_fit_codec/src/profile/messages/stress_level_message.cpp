/*
 * Defines the field table that a stress_level message hands to its DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/stress_level_message.h"

namespace vadavuv::fit {

namespace stress_level_table {

// The time goes from FIT seconds to Unix milliseconds as raw / 0.001 + 631065600000, so raw 1000
// becomes 631066600000. The level is signed.
constexpr FieldDescriptor kFields[] = {
    {0, "stress_level_value", BaseType::SINT16},
    {1, "stress_level_time", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
};

constexpr MessageDescriptor kDescriptor{StressLevelMessage::kGlobalId, "stress_level", kFields};

}  // namespace stress_level_table

const MessageDescriptor& StressLevelMessage::descriptor() { return stress_level_table::kDescriptor; }

StressLevelMessage::StressLevelMessage(MessageInit init)
    : DataMessage(stress_level_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
