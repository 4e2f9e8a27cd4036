/*
 * Gives typed access to device_info messages. Plain getters read a field by number, while the
 * sub-field getters also pass a name, for fields whose meaning depends on source_type or
 * manufacturer. Both must match the table in the .cpp.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// device_info (global 23): 19 fields. Getters give null for a missing, empty or invalid field.
class DeviceInfoMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 23;
  static const MessageDescriptor& descriptor();

  explicit DeviceInfoMessage(MessageInit init = {});

  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<std::int64_t> deviceIndex() const { return intValue(0); }
  std::optional<std::int64_t> deviceType() const { return intValue(1); }
  // The name is an ordinary string, so the compiler will not catch a spelling that differs from
  // the sub-field table.
  std::optional<std::int64_t> bleDeviceType() const { return subFieldIntValue(1, "ble_device_type"); }
  std::optional<std::int64_t> antplusDeviceType() const { return subFieldIntValue(1, "antplus_device_type"); }
  std::optional<std::int64_t> antDeviceType() const { return subFieldIntValue(1, "ant_device_type"); }
  std::optional<std::int64_t> localDeviceType() const { return subFieldIntValue(1, "local_device_type"); }
  std::optional<std::int64_t> manufacturer() const { return intValue(2); }
  std::optional<std::int64_t> serialNumber() const { return intValue(3); }
  // Gives the number whatever the manufacturer; the two getters after it name its
  // manufacturer-specific readings.
  std::optional<std::int64_t> product() const { return intValue(4); }
  std::optional<std::int64_t> faveroProduct() const { return subFieldIntValue(4, "favero_product"); }
  std::optional<std::int64_t> garminProduct() const { return subFieldIntValue(4, "garmin_product"); }
  // Scale 100 makes this a fraction: raw 1250 is version 12.5.
  std::optional<double> softwareVersion() const { return realValue(5); }
  std::optional<std::int64_t> hardwareVersion() const { return intValue(6); }
  std::optional<std::int64_t> cumOperatingTime() const { return intValue(7); }
  std::optional<double> batteryVoltage() const { return realValue(10); }
  std::optional<std::int64_t> batteryStatus() const { return intValue(11); }
  std::optional<std::int64_t> sensorPosition() const { return intValue(18); }
  std::optional<std::int64_t> antTransmissionType() const { return intValue(20); }
  std::optional<std::int64_t> antDeviceNumber() const { return intValue(21); }
  std::optional<std::int64_t> antNetwork() const { return intValue(22); }
  std::optional<std::int64_t> sourceType() const { return intValue(25); }
  // The table's other text field, number 19, is called "descriptor"; a getter of that name without
  // parameters would clash with the static descriptor().
  std::optional<std::string> productName() const { return textValue(27); }
  std::optional<std::int64_t> batteryLevel() const { return intValue(32); }
};

}  // namespace vadavuv::fit
