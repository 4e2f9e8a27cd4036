/*
 * Declares the row and companion types from one shared column list, so that a column added to the
 * list reaches both.
 */
#pragma once

// One Apple Health daily-activity summary per source and day; copyWith adds the device later.
#include "data/table/table_macros.h"

namespace vadavuv::activity {

// Each entry gives the member name, SQL name, value type and nullability, then two texts, the last
// holding the device reference. Measurements are nullable, which keeps "not reported" apart from
// zero. The backslashes join the lines, so a line comment between entries would swallow the rest.
#define VADAVUV_APPLE_HEALTH_ACTIVITIES_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(day, "day", ::vadavuv::db::Text, NotNull, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(steps, "steps", ::vadavuv::db::Integer, Nullable, "", "") \
  C(activeEnergyBurned, "active_energy_burned", ::vadavuv::db::Real, Nullable, "", "") \
  C(basalEnergyBurned, "basal_energy_burned", ::vadavuv::db::Real, Nullable, "", "") \
  C(distanceWalkingRunning, "distance_walking_running", ::vadavuv::db::Real, Nullable, "", "") \
  C(flightsClimbed, "flights_climbed", ::vadavuv::db::Integer, Nullable, "", "") \
  C(exerciseTime, "exercise_time", ::vadavuv::db::Integer, Nullable, "", "") \
  C(sourceDevices, "source_devices", ::vadavuv::db::Text, NotNull, "", "") \
  C(sourceName, "source_name", ::vadavuv::db::Text, Nullable, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

// Both types must be given the same list, or their members would drift apart.
VADAVUV_DB_ROW(AppleHealthActivity, VADAVUV_APPLE_HEALTH_ACTIVITIES_COLUMNS)
VADAVUV_DB_COMPANION_EX(AppleHealthActivitiesCompanion, AppleHealthActivity, VADAVUV_APPLE_HEALTH_ACTIVITIES_COLUMNS,
  VADAVUV_DB_INSERT_FORM(AppleHealthActivitiesCompanion, VADAVUV_APPLE_HEALTH_ACTIVITIES_COLUMNS)
  VADAVUV_DB_COPY_WITH(AppleHealthActivitiesCompanion, VADAVUV_APPLE_HEALTH_ACTIVITIES_COLUMNS))

}  // namespace vadavuv::activity
