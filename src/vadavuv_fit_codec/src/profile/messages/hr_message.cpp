#include "vadavuv_fit_codec/src/profile/messages/hr_message.h"

namespace vadavuv::fit {

namespace hr_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "fractional_timestamp", BaseType::UINT16, 32768, 0, "s", "uint16"},
    {1, "time256", BaseType::UINT8, 256, 0, "s", "uint8"},
    {6, "filtered_bpm", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {9, "event_timestamp", BaseType::UINT32, 1024, 0, "s", "uint32"},
    {10, "event_timestamp_12", BaseType::BYTE, 1, 0, "s", "byte"},
};

constexpr MessageDescriptor kDescriptor{HrMessage::kGlobalId, "hr", kFields};

}  // namespace hr_table

const MessageDescriptor& HrMessage::descriptor() { return hr_table::kDescriptor; }

HrMessage::HrMessage(MessageInit init) : DataMessage(hr_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
