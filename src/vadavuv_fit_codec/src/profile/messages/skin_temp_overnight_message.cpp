/*
 * Defines the skin_temp_overnight field table and binds it to the class by way of its descriptor.
 */
#include "vadavuv_fit_codec/src/profile/messages/skin_temp_overnight_message.h"

namespace vadavuv::fit {

namespace skin_temp_overnight_table {

// local_timestamp is declared without scale, offset or unit, so it isn't given the Unix
// millisecond conversion. The temperatures are already floats and need no scaling.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "local_timestamp", BaseType::UINT32},
    {1, "average_deviation", BaseType::FLOAT32},
    {2, "average_7_day_deviation", BaseType::FLOAT32},
    {4, "nightly_value", BaseType::FLOAT32},
};

constexpr MessageDescriptor kDescriptor{SkinTempOvernightMessage::kGlobalId, "skin_temp_overnight", kFields};

}  // namespace skin_temp_overnight_table

const MessageDescriptor& SkinTempOvernightMessage::descriptor() { return skin_temp_overnight_table::kDescriptor; }

SkinTempOvernightMessage::SkinTempOvernightMessage(MessageInit init)
    : DataMessage(skin_temp_overnight_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
