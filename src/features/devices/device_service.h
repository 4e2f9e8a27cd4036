#pragma once

#include <QString>

#include <optional>

#include "features/devices/device_table.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::devices {

// Finds the devices row of a device or creates it, so that each provider's saver gets a stable
// id without knowing the table. Holds only the database; make one whenever needed.
class DeviceService {
 public:
  explicit DeviceService(db::Database& database) : database_(database) {}

  // Apple Health rows match by maker, product and type only; others first by a non-empty serial
  // number, then by maker, product and type. The look-up and the insert run in one write
  // transaction, so concurrent callers never create the same device twice.
  qint64 findOrCreateDevice(const QString& deviceType, const QString& manufacturer, const QString& product,
                            const std::optional<QString>& serialNumber = std::nullopt);

  qint64 getOrCreatePolarDevice(const QString& serialNumber);
  qint64 getOrCreateOuraDevice();
  qint64 getOrCreateAppleHealthDevice(const QString& sourceDeviceId, const QString& sourceName);
  qint64 getOrCreateGarminDeviceFromName(const QString& name);


 private:
  db::Database& database_;
};

// "bike_computer" for Edge names, "watch" for the watch families, else "unknown".
QString inferGarminDeviceType(const QString& name);

}  // namespace vadavuv::devices
