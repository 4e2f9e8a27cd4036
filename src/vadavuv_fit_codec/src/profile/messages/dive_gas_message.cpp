/*
 * Defines the layout of dive_gas messages, one gas mix each, and binds it to the class.
 */
#include "vadavuv_fit_codec/src/profile/messages/dive_gas_message.h"

namespace vadavuv::fit {

namespace dive_gas_table {

// The gas contents have scale 1, so a raw oxygen_content of 32 is 32 percent.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "helium_content", BaseType::UINT8, 1, 0, "percent", "uint8"},
    {1, "oxygen_content", BaseType::UINT8, 1, 0, "percent", "uint8"},
    {2, "status", BaseType::ENUM},
    {3, "mode", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{DiveGasMessage::kGlobalId, "dive_gas", kFields};

}  // namespace dive_gas_table

const MessageDescriptor& DiveGasMessage::descriptor() { return dive_gas_table::kDescriptor; }

DiveGasMessage::DiveGasMessage(MessageInit init) : DataMessage(dive_gas_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
