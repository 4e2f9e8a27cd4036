/*
 * Declares the row type and the write companion of the Apple Health vitals table from one column
 * list, so that a column added to the list reaches both.
 */
#pragma once

// One Apple Health vital-sign sample per row, keyed by source and sample UUID; copyWith adds
// the device once known.
#include "data/table/table_macros.h"

namespace vadavuv::sensing {

// What a value measures is told only by data_type and unit beside it, so the three belong
// together. device_id is the one nullable column: a sample can be stored before its row in devices
// is known.
#define VADAVUV_APPLE_HEALTH_VITALS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(timestamp, "timestamp", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(dataType, "data_type", ::vadavuv::db::Text, NotNull, "", "") \
  C(value, "value", ::vadavuv::db::Real, NotNull, "", "") \
  C(unit, "unit", ::vadavuv::db::Text, NotNull, "", "") \
  C(sourceDeviceId, "source_device_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(sourceName, "source_name", ::vadavuv::db::Text, NotNull, "", "") \
  C(recordingMethod, "recording_method", ::vadavuv::db::Text, NotNull, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

VADAVUV_DB_ROW(AppleHealthVital, VADAVUV_APPLE_HEALTH_VITALS_COLUMNS)
VADAVUV_DB_COMPANION_EX(AppleHealthVitalsCompanion, AppleHealthVital, VADAVUV_APPLE_HEALTH_VITALS_COLUMNS,
  VADAVUV_DB_INSERT_FORM(AppleHealthVitalsCompanion, VADAVUV_APPLE_HEALTH_VITALS_COLUMNS)
  VADAVUV_DB_COPY_WITH(AppleHealthVitalsCompanion, VADAVUV_APPLE_HEALTH_VITALS_COLUMNS))

}  // namespace vadavuv::sensing
