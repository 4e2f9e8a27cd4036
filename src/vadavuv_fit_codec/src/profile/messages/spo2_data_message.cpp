/*
 * Supplies the constant field table for spo2_data, shared by descriptor() and the constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/spo2_data_message.h"

namespace vadavuv::fit {

namespace spo2_data_table {

// Scale 1 and offset 0 leave the reading as stored, so raw 97 means 97 percent. The first number
// is the FIT field id, not an array position.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "reading_spo2", BaseType::UINT8, 1, 0, "percent", "uint8"},
    {1, "reading_confidence", BaseType::UINT8},
    {2, "mode", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{Spo2DataMessage::kGlobalId, "spo2_data", kFields};

}  // namespace spo2_data_table

const MessageDescriptor& Spo2DataMessage::descriptor() { return spo2_data_table::kDescriptor; }

Spo2DataMessage::Spo2DataMessage(MessageInit init) : DataMessage(spo2_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
