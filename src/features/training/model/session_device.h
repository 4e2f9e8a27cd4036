#pragma once

#include "features/devices/device_table.h"
#include "features/training/model/map_read_error.h"
#include "utils/json.h"

#include <QString>

#include <optional>

namespace vadavuv::training {

// A recording device as the devices table knows it.
struct Device {
  std::optional<qint64> id;  // absent for a device not yet stored
  QString serialNumber;
  std::optional<QString> manufacturerId;
  QString manufacturer;
  QString product;
  QString deviceType;

  Device copyWith(std::optional<qint64> newId = std::nullopt) const;

  // manufacturerId takes no part.
  bool operator==(const Device& o) const;
  std::size_t hash() const;
  QString toString() const;

  Json toMap() const;
  QString toJson() const;
  // "id" may hold null (a device not yet stored, as toMap writes it) but must be there.
  static MapResult<Device> fromMap(const Json& map);
};

// The model of a stored devices row.
Device deviceFromEntity(const devices::DeviceEntity& row);

enum class SessionDeviceRole { recording, powerMeter, hrMonitor, cadenceSensor, speedSensor, trainer, other };

// Stored text of a role ("power_meter").
QString storageName(SessionDeviceRole role);
// "SessionDeviceRole.powerMeter".
QString toString(SessionDeviceRole role);
// The role whose stored text equals the text exactly; other when none does.
SessionDeviceRole sessionDeviceRoleFromString(const QString& text);

// One device's part in one session.
struct SessionDevice {
  QString sessionId;
  qint64 deviceId = 0;
  SessionDeviceRole role = SessionDeviceRole::other;
  Device device;
  std::optional<QString> sourceDeviceName;
  std::optional<QString> sourceDeviceSerial;

  bool operator==(const SessionDevice& o) const = default;
  std::size_t hash() const;
  QString toString() const;

  Json toMap() const;
  static MapResult<SessionDevice> fromMap(const Json& map);
};

}  // namespace vadavuv::training
