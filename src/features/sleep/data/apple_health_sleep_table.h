/*
 * Declares the Apple Health night as a column list from which the row type and its companion are
 * both generated, so the two cannot drift apart. The row's table() is defined in the matching
 * .cpp, which passes the generated column descriptions on with the table name and key. Night
 * queries select these rows by bedtime_end or day and then map them to Sleep.
 */
#pragma once

// One sleep consolidated from Apple Health points per row. Durations are whole minutes and
// shares percentages; copyWith adds the device and the vital-sign aggregates once known.
#include "data/table/table_macros.h"

namespace vadavuv::sleep {

// Entries give the field, SQL column, type, nullability, default and constraint, in that order;
// empty texts mean no default or constraint. Queries in sleep_queries.cpp spell the SQL names out
// as literals, so renaming a column here means changing them there as well. The minutes matter to
// readers that work in seconds: a stored total_sleep_duration of 450 becomes 450 * 60 = 27000
// there.
#define VADAVUV_APPLE_HEALTH_SLEEPS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(bedtimeStart, "bedtime_start", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(bedtimeEnd, "bedtime_end", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(day, "day", ::vadavuv::db::Text, NotNull, "", "") \
  C(totalSleepDuration, "total_sleep_duration", ::vadavuv::db::Integer, NotNull, "", "") \
  C(remSleepDuration, "rem_sleep_duration", ::vadavuv::db::Integer, Nullable, "", "") \
  C(deepSleepDuration, "deep_sleep_duration", ::vadavuv::db::Integer, Nullable, "", "") \
  C(lightSleepDuration, "light_sleep_duration", ::vadavuv::db::Integer, Nullable, "", "") \
  C(awakeDuration, "awake_duration", ::vadavuv::db::Integer, Nullable, "", "") \
  C(unrecognizedSleepDuration, "unrecognized_sleep_duration", ::vadavuv::db::Integer, Nullable, "", "") \
  C(timeInBed, "time_in_bed", ::vadavuv::db::Integer, NotNull, "", "") \
  C(sleepEfficiency, "sleep_efficiency", ::vadavuv::db::Real, Nullable, "", "") \
  C(latency, "latency", ::vadavuv::db::Integer, Nullable, "", "") \
  C(remSleepPercentage, "rem_sleep_percentage", ::vadavuv::db::Real, Nullable, "", "") \
  C(deepSleepPercentage, "deep_sleep_percentage", ::vadavuv::db::Real, Nullable, "", "") \
  C(lightSleepPercentage, "light_sleep_percentage", ::vadavuv::db::Real, Nullable, "", "") \
  C(awakePercentage, "awake_percentage", ::vadavuv::db::Real, Nullable, "", "") \
  C(sourceDeviceId, "source_device_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(sourceName, "source_name", ::vadavuv::db::Text, NotNull, "", "") \
  C(recordingMethod, "recording_method", ::vadavuv::db::Text, NotNull, "", "") \
  C(hypnogramJson, "hypnogram_json", ::vadavuv::db::Text, Nullable, "", "") \
  C(healthDataJson, "health_data_json", ::vadavuv::db::Text, Nullable, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)") \
  C(heartRateAvg, "heart_rate_avg", ::vadavuv::db::Integer, Nullable, "", "") \
  C(heartRateMin, "heart_rate_min", ::vadavuv::db::Integer, Nullable, "", "") \
  C(heartRateMax, "heart_rate_max", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrvAvg, "hrv_avg", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrvMin, "hrv_min", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrvMax, "hrv_max", ::vadavuv::db::Integer, Nullable, "", "") \
  C(breathingRateAvg, "breathing_rate_avg", ::vadavuv::db::Real, Nullable, "", "") \
  C(breathingRateMin, "breathing_rate_min", ::vadavuv::db::Real, Nullable, "", "") \
  C(breathingRateMax, "breathing_rate_max", ::vadavuv::db::Real, Nullable, "", "")

// The companion takes both an insert form and a copyWith, unlike the other sleep tables here,
// because device and vital-sign columns are filled in after the night has been consolidated.
VADAVUV_DB_ROW(AppleHealthSleep, VADAVUV_APPLE_HEALTH_SLEEPS_COLUMNS)
VADAVUV_DB_COMPANION_EX(AppleHealthSleepsCompanion, AppleHealthSleep, VADAVUV_APPLE_HEALTH_SLEEPS_COLUMNS,
  VADAVUV_DB_INSERT_FORM(AppleHealthSleepsCompanion, VADAVUV_APPLE_HEALTH_SLEEPS_COLUMNS)
  VADAVUV_DB_COPY_WITH(AppleHealthSleepsCompanion, VADAVUV_APPLE_HEALTH_SLEEPS_COLUMNS))

}  // namespace vadavuv::sleep
