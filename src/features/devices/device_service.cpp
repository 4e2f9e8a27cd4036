/*
 * Turns what a provider knows about a device into the id of its row in the devices table. The
 * Polar, Oura, Apple Health and Garmin entry points only choose a type, maker, product and perhaps
 * a serial number; findOrCreateDevice then searches with those values and inserts a row when
 * nothing matches. The service keeps no state beyond the database reference, so the database must
 * outlive it.
 */
#include "features/devices/device_service.h"

#include "data/table/database.h"

namespace vadavuv::devices {
namespace {

const QString kAppleHealthMaker = QStringLiteral("Apple Health");

// Gives nullopt both when no row matches and when the id is not an integer, so the caller moves on
// to its next step in either case.
std::optional<qint64> firstDeviceId(db::Database& database, const QString& sql, const db::SqlArgs& args) {
  const auto rows = database.select(sql, args);
  if (rows.empty()) return std::nullopt;
  const db::SqlValue v = rows.front().value(u"id");
  if (auto id = std::get_if<qint64>(&v)) return *id;
  return std::nullopt;
}

}  // namespace

qint64 DeviceService::findOrCreateDevice(const QString& deviceType, const QString& manufacturer, const QString& product,
                                         const std::optional<QString>& serialNumber) {
  return database_.transaction([&]() -> qint64 {
    // An absent or empty serial number identifies nothing, so such a device goes straight to the
    // match by maker, product and type, as the Oura ring does.
    const bool bySerial = manufacturer != kAppleHealthMaker && serialNumber && !serialNumber->isEmpty();
    if (bySerial) {
      if (auto id = firstDeviceId(database_, QStringLiteral("SELECT id FROM devices WHERE serial_number = ? LIMIT 1"),
                                  {*serialNumber}))
        return *id;
    }
    if (auto id = firstDeviceId(
            database_,
            QStringLiteral("SELECT id FROM devices WHERE manufacturer = ? AND product = ? AND device_type = ? LIMIT 1"),
            {manufacturer, product, deviceType}))
      return *id;
    // serial_number is NOT NULL, so an absent one is stored as empty text.
    return database_.insert(
        DevicesCompanion::insert(serialNumber.value_or(QString()), manufacturer, product, deviceType));
  });
}

qint64 DeviceService::getOrCreatePolarDevice(const QString& serialNumber) {
  return findOrCreateDevice(QStringLiteral("unknown"), QStringLiteral("Polar"), QStringLiteral("Unknown Polar Device"),
                            serialNumber);
}

qint64 DeviceService::getOrCreateOuraDevice() {
  return findOrCreateDevice(QStringLiteral("ring"), QStringLiteral("Oura"), QStringLiteral("Oura Ring"));
}

qint64 DeviceService::getOrCreateAppleHealthDevice(const QString& sourceDeviceId, const QString& sourceName) {
  // "watch" is tested first, so a name holding both words counts as a watch.
  const QString lower = sourceName.toLower();
  const QString type = lower.contains(QStringLiteral("watch"))    ? QStringLiteral("watch")
                       : lower.contains(QStringLiteral("iphone")) ? QStringLiteral("phone")
                                                                  : QStringLiteral("unknown");
  return findOrCreateDevice(type, kAppleHealthMaker, sourceName, sourceDeviceId);
}

qint64 DeviceService::getOrCreateGarminDeviceFromName(const QString& name) {
  return findOrCreateDevice(inferGarminDeviceType(name), QStringLiteral("Garmin"), name);
}

// The type is part of the look-up, so mapping a name to another type stops it finding rows saved
// under the old one. "Edge 530" gives "bike_computer", "Forerunner 255" gives "watch".
QString inferGarminDeviceType(const QString& name) {
  const QString lower = name.toLower();
  if (lower.startsWith(QStringLiteral("edge"))) return QStringLiteral("bike_computer");
  static const char* const watchFamilies[] = {"forerunner", "fenix", "instinct", "vivoactive", "vivo", "marq", "desire"};
  for (const char* family : watchFamilies) {
    if (lower.contains(QLatin1String(family))) return QStringLiteral("watch");
  }
  return QStringLiteral("unknown");
}

}  // namespace vadavuv::devices
