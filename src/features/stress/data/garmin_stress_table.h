/*
 * Declares how a Garmin day is stored: one column list generates both the row type and its
 * companion, so a column added to the list reaches both.
 */
#pragma once

// One Garmin stress summary per row; the two series are the provider's JSON ("null" when absent).
#include "data/table/table_macros.h"

namespace vadavuv::stress {

// stress_reads.cpp also names several of these columns in SQL text, so a rename here must be
// repeated there. device_id may be null, so a row can exist without a device.
#define VADAVUV_GARMIN_STRESS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(startTime, "start_time", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(startTimeOffsetInSeconds, "start_time_offset_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(timeOffsetStressLevelValues, "time_offset_stress_level_values", ::vadavuv::db::Text, NotNull, "", "") \
  C(timeOffsetBodyBatteryValues, "time_offset_body_battery_values", ::vadavuv::db::Text, NotNull, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

VADAVUV_DB_ROW(GarminStressEntity, VADAVUV_GARMIN_STRESS_COLUMNS)
VADAVUV_DB_COMPANION_EX(GarminStressEntitiesCompanion, GarminStressEntity, VADAVUV_GARMIN_STRESS_COLUMNS,
  VADAVUV_DB_INSERT_FORM(GarminStressEntitiesCompanion, VADAVUV_GARMIN_STRESS_COLUMNS))

}  // namespace vadavuv::stress
