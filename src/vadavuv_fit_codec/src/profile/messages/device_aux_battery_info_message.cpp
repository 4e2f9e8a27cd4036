/*
 * Defines the layout of battery reports for auxiliary devices and shares it between descriptor()
 * and the constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/device_aux_battery_info_message.h"

namespace vadavuv::fit {

namespace device_aux_battery_info_table {

// The voltage is in 1/256 V steps: raw 960 gives 3.75 V. The same scale is used for
// battery_voltage in device_info.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "device_index", BaseType::UINT8},
    {1, "battery_voltage", BaseType::UINT16, 256, 0, "V", "uint16"},
    {2, "battery_status", BaseType::UINT8},
    {3, "battery_identifier", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{DeviceAuxBatteryInfoMessage::kGlobalId, "device_aux_battery_info", kFields};

}  // namespace device_aux_battery_info_table

const MessageDescriptor& DeviceAuxBatteryInfoMessage::descriptor() {
  return device_aux_battery_info_table::kDescriptor;
}

DeviceAuxBatteryInfoMessage::DeviceAuxBatteryInfoMessage(MessageInit init)
    : DataMessage(device_aux_battery_info_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
