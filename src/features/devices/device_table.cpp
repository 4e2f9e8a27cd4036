/*
 * Describes the devices table to the database layer and fills the companion used to insert a row.
 */
#include "features/devices/device_table.h"

namespace vadavuv::devices {

const db::TableDescription& DeviceEntity::table() {
  static const auto t = describeTable(QStringLiteral("devices"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

DevicesCompanion DevicesCompanion::insert(const QString& serialNumber, const QString& manufacturer, const QString& product,
                                          const QString& deviceType) {
  // id and manufacturerId stay unset; the database assigns the id through AUTOINCREMENT.
  DevicesCompanion c;
  c.serialNumber = serialNumber;
  c.manufacturer = manufacturer;
  c.product = product;
  c.deviceType = deviceType;
  return c;
}

}  // namespace vadavuv::db
