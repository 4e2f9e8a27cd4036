/*
 * Defines the sleep_level field table, a timestamp plus one enumerated level, and shares its
 * descriptor with the base class and with callers of descriptor().
 */
#include "vadavuv_fit_codec/src/profile/messages/sleep_level_message.h"

namespace vadavuv::fit {

namespace sleep_level_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "sleep_level", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{SleepLevelMessage::kGlobalId, "sleep_level", kFields};

}  // namespace sleep_level_table

const MessageDescriptor& SleepLevelMessage::descriptor() { return sleep_level_table::kDescriptor; }

SleepLevelMessage::SleepLevelMessage(MessageInit init) : DataMessage(sleep_level_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
