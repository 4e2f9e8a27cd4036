/*
 * Defines the field table of hsa_wrist_temperature_data, binds it to the DataMessage base, and
 * reads the temperature field as a list.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_wrist_temperature_data_message.h"

namespace vadavuv::fit {

namespace hsa_wrist_temperature_data_table {

// value is in thousandths: raw 36500 / 1000 gives 36.5 degC. It is unsigned, so it cannot hold a
// temperature below zero.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "processing_interval", BaseType::UINT16, 1, 0, "s", "uint16"},
    {1, "value", BaseType::UINT16, 1000, 0, "degC", "uint16"},
};

constexpr MessageDescriptor kDescriptor{
    HsaWristTemperatureDataMessage::kGlobalId, "hsa_wrist_temperature_data", kFields};

}  // namespace hsa_wrist_temperature_data_table

const MessageDescriptor& HsaWristTemperatureDataMessage::descriptor() {
  return hsa_wrist_temperature_data_table::kDescriptor;
}

HsaWristTemperatureDataMessage::HsaWristTemperatureDataMessage(MessageInit init)
    : DataMessage(hsa_wrist_temperature_data_table::kDescriptor, std::move(init)) {}

std::optional<std::vector<double>> HsaWristTemperatureDataMessage::value() const {
  // 1 is the number of value in kFields; the two must change together.
  const Field* field = getField(1);
  if (!field || field->size() == 0) return std::nullopt;
  std::vector<double> decoded;
  for (const Value& v : field->getValues()) decoded.push_back(toDouble(v).value_or(0.0));
  return decoded;
}

}  // namespace vadavuv::fit
