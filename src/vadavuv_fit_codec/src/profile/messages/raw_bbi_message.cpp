/*
 * Supplies the constant field table of raw_bbi, shared by descriptor() and the constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/raw_bbi_message.h"

namespace vadavuv::fit {

namespace raw_bbi_table {

// The stored timestamp counts whole seconds, so timestamp_ms carries the part below a second: 250
// there means 250 ms.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "data", BaseType::UINT16},
    {2, "time", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {3, "quality", BaseType::UINT8},
    {4, "gap", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{RawBbiMessage::kGlobalId, "raw_bbi", kFields};

}  // namespace raw_bbi_table

const MessageDescriptor& RawBbiMessage::descriptor() { return raw_bbi_table::kDescriptor; }

RawBbiMessage::RawBbiMessage(MessageInit init) : DataMessage(raw_bbi_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
