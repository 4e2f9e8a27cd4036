/*
 * Turns devices and their part in a session into maps, text and hashes, and reads them back from
 * maps. One table ties each role to its stored text and its display name, and the role functions
 * search it by position or by text. SessionDevice builds on Device: its map nests the device's
 * map, and its hash and text take in the device's own.
 */
#include "features/training/model/session_device.h"

#include "features/training/model/map_codec.h"
#include "features/training/model/model_text.h"

#include <array>

namespace vadavuv::training {

using namespace codec;

namespace {

// The storage text is what maps hold and what reading matches; the name serves toString alone.
// They differ where a role has two words, as in power_meter and powerMeter.
struct RoleName {
  SessionDeviceRole role;
  const char* storage;
  const char* name;
};

// Rows stand in the order of the enum, because entry() uses the role's number as the index:
// cadenceSensor is 3 and finds the fourth row. A role added to the enum needs its row at the same
// place and a larger array.
constexpr std::array<RoleName, 7> kRoles{{
    {SessionDeviceRole::recording, "recording", "recording"},
    {SessionDeviceRole::powerMeter, "power_meter", "powerMeter"},
    {SessionDeviceRole::hrMonitor, "hr_monitor", "hrMonitor"},
    {SessionDeviceRole::cadenceSensor, "cadence_sensor", "cadenceSensor"},
    {SessionDeviceRole::speedSensor, "speed_sensor", "speedSensor"},
    {SessionDeviceRole::trainer, "trainer", "trainer"},
    {SessionDeviceRole::other, "other", "other"},
}};

const RoleName& entry(SessionDeviceRole role) { return kRoles[static_cast<std::size_t>(role)]; }

}  // namespace

QString storageName(SessionDeviceRole role) { return QString::fromLatin1(entry(role).storage); }

QString toString(SessionDeviceRole role) {
  return QStringLiteral("SessionDeviceRole.") + QString::fromLatin1(entry(role).name);
}

SessionDeviceRole sessionDeviceRoleFromString(const QString& text) {
  for (const auto& r : kRoles)
    if (text == QLatin1String(r.storage)) return r.role;
  // An unknown text is no error, so SessionDevice::fromMap reads a role it does not know as other
  // instead of refusing the map.
  return SessionDeviceRole::other;
}

// Without a new id the copy keeps the old one, so an id can be replaced here but not cleared.
Device Device::copyWith(std::optional<qint64> newId) const {
  Device d = *this;
  if (newId) d.id = newId;
  return d;
}

bool Device::operator==(const Device& o) const {
  return id == o.id && serialNumber == o.serialNumber && manufacturer == o.manufacturer && product == o.product &&
         deviceType == o.deviceType;
}

// Mixes the same five fields that operator== compares, so equal devices hash alike; adding
// manufacturerId here alone would break that.
std::size_t Device::hash() const {
  using hashing::of;
  return of(id) ^ of(serialNumber) ^ of(manufacturer) ^ of(product) ^ of(deviceType);
}

QString Device::toString() const {
  return text::Fields("Device")
      .add("id", id).add("serialNumber", serialNumber).add("manufacturer", manufacturer).add("product", product)
      .add("deviceType", deviceType)
      .str();
}

// manufacturerId is not written, so a device read back from its map has none, a difference
// operator== does not see.
Json Device::toMap() const {
  return Json{{"id", opt(id)},
              {"serial_number", str(serialNumber)},
              {"manufacturer", str(manufacturer)},
              {"product", str(product)},
              {"device_type", str(deviceType)}};
}

QString Device::toJson() const { return dump(toMap()); }

MapResult<Device> Device::fromMap(const Json& map) {
  return readWith<Device>(map, [](const Reader& r) {
    Device d;
    // An unstored device is written with a null id; only a missing key is refused.
    if (!r.contains("id")) Reader::fail("id", QStringLiteral("an integer"));
    d.id = r.optionalInt("id");
    d.serialNumber = r.requiredText("serial_number");
    d.manufacturer = r.requiredText("manufacturer");
    d.product = r.requiredText("product");
    d.deviceType = r.requiredText("device_type");
    return d;
  });
}

std::size_t SessionDevice::hash() const {
  using hashing::of;
  return of(sessionId) ^ of(deviceId) ^ std::hash<int>{}(static_cast<int>(role)) ^ device.hash() ^
         of(sourceDeviceName) ^ of(sourceDeviceSerial);
}

QString SessionDevice::toString() const {
  return text::Fields("SessionDevice")
      .add("sessionId", sessionId).add("deviceId", deviceId).addText("role", training::toString(role))
      .addText("device", device.toString()).add("sourceDeviceName", sourceDeviceName)
      .add("sourceDeviceSerial", sourceDeviceSerial)
      .str();
}

Json SessionDevice::toMap() const {
  return Json{{"session_id", str(sessionId)},      {"device_id", deviceId},
              {"device_role", str(storageName(role))}, {"device", device.toMap()},
              {"source_device_name", opt(sourceDeviceName)}, {"source_device_serial", opt(sourceDeviceSerial)}};
}

MapResult<SessionDevice> SessionDevice::fromMap(const Json& map) {
  return readWith<SessionDevice>(map, [](const Reader& r) {
    SessionDevice s;
    s.sessionId = r.requiredText("session_id");
    s.deviceId = r.requiredInt("device_id");
    s.role = sessionDeviceRoleFromString(r.requiredText("device_role"));
    // A missing device and one that is not a map are refused alike, before the pointer is
    // followed.
    const Json* d = r.get("device");
    if (!d || !d->is_object()) Reader::fail("device", QStringLiteral("a map"));
    s.device = unwrap(Device::fromMap(*d));
    s.sourceDeviceName = r.optionalText("source_device_name");
    s.sourceDeviceSerial = r.optionalText("source_device_serial");
    return s;
  });
}

// Carries manufacturerId over from the row, which Device::fromMap does not.
Device deviceFromEntity(const devices::DeviceEntity& row) {
  Device d;
  d.id = row.id;
  d.serialNumber = row.serialNumber;
  d.manufacturerId = row.manufacturerId;
  d.manufacturer = row.manufacturer;
  d.product = row.product;
  d.deviceType = row.deviceType;
  return d;
}

}  // namespace vadavuv::training
