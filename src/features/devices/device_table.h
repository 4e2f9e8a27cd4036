/*
 * Lists the columns of the devices table once; the row and companion macros both take that list,
 * so a changed column reaches both.
 */
#pragma once

#include "data/table/table_macros.h"

namespace vadavuv::devices {

// A new NotNull column also needs a value in DevicesCompanion::insert, which sets the four text
// columns that may not be null.
#define VADAVUV_DEVICES_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Integer, NotNull | AutoIncrement, "", "PRIMARY KEY AUTOINCREMENT") \
  C(serialNumber, "serial_number", ::vadavuv::db::Text, NotNull, "", "") \
  C(manufacturerId, "manufacturer_id", ::vadavuv::db::Text, Nullable, "", "") \
  C(manufacturer, "manufacturer", ::vadavuv::db::Text, NotNull, "", "") \
  C(product, "product", ::vadavuv::db::Text, NotNull, "", "") \
  C(deviceType, "device_type", ::vadavuv::db::Text, NotNull, "", "")

VADAVUV_DB_ROW(DeviceEntity, VADAVUV_DEVICES_COLUMNS)
VADAVUV_DB_COMPANION_EX(DevicesCompanion, DeviceEntity, VADAVUV_DEVICES_COLUMNS,
  static DevicesCompanion insert(const QString& serialNumber, const QString& manufacturer, const QString& product, const QString& deviceType);)


}  // namespace vadavuv::devices
