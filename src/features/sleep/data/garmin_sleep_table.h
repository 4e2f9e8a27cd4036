/*
 * Declares the Garmin night as one column list that generates both the stored row and the
 * companion used for writing it. The description built in the matching .cpp draws on the same
 * list, so a column added here reaches all three. Range reads return these rows unmapped, ordered
 * by start_time, and a later step turns them into Sleep.
 */
#pragma once

// One Garmin sleep summary per row, keyed by its summary id; the column names follow the
// provider's field names, irregular ones included.
#include "data/table/table_macros.h"

namespace vadavuv::sleep {

// Durations are whole seconds, as the names say, so readers take them without conversion.
// calendar_date is text and range reads compare it as text, which gives date order only while it
// is stored as YYYY-MM-DD. The list has HRV and stress aggregates but no heart-rate column, so a
// heart-rate average cannot come from this row alone. The stage durations are required, while
// scores, HRV and stress may be NULL.
#define VADAVUV_GARMIN_SLEEPS_COLUMNS(C) \
  C(summaryId, "summary_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(calendarDate, "calendar_date", ::vadavuv::db::Text, NotNull, "", "") \
  C(durationInSeconds, "duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(totalNapDurationInSeconds, "total_nap_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(startTime, "start_time", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(endTime, "end_time", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(startTimeOffsetInSeconds, "start_time_offset_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(unmeasurableSleepInSeconds, "unmeasurable_sleep_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(deepSleepDurationInSeconds, "deep_sleep_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(lightSleepDurationInSeconds, "light_sleep_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(remSleepInSeconds, "rem_sleep_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(awakeDurationInSeconds, "awake_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(sleepLevelsMap, "sleep_levels_map", ::vadavuv::db::Text, NotNull, "", "") \
  C(validation, "validation", ::vadavuv::db::Text, NotNull, "", "") \
  C(timeOffsetSleepSpo2, "time_offset_sleep_spo2", ::vadavuv::db::Text, Nullable, "", "") \
  C(timeOffsetSleepRespiration, "time_offset_sleep_respiration", ::vadavuv::db::Text, Nullable, "", "") \
  C(hrvAverage, "hrv_average", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrvMin, "hrv_min", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrvMax, "hrv_max", ::vadavuv::db::Integer, Nullable, "", "") \
  C(stressAverage, "stress_average", ::vadavuv::db::Integer, Nullable, "", "") \
  C(stressMin, "stress_min", ::vadavuv::db::Integer, Nullable, "", "") \
  C(stressMax, "stress_max", ::vadavuv::db::Integer, Nullable, "", "") \
  C(overallSleepScoreValue, "overall_sleep_score_value", ::vadavuv::db::Integer, Nullable, "", "") \
  C(overallSleepScoreQualifier, "overall_sleep_score_qualifier", ::vadavuv::db::Text, Nullable, "", "") \
  C(sleepScore, "sleep_score", ::vadavuv::db::Integer, Nullable, "", "") \
  C(sleepScoreDuration, "sleep_score_duration", ::vadavuv::db::Text, Nullable, "", "") \
  C(sleepScoreStress, "sleep_score_stress", ::vadavuv::db::Text, Nullable, "", "") \
  C(sleepScoreAwakeCount, "sleep_score_awake_count", ::vadavuv::db::Text, Nullable, "", "") \
  C(sleepScoreRemPercentage, "sleep_score_rem_percentage", ::vadavuv::db::Text, Nullable, "", "") \
  C(sleepScoreRestlessness, "sleep_score_restlessness", ::vadavuv::db::Text, Nullable, "", "") \
  C(sleepScoreLightPercentage, "sleep_score_light_percentage", ::vadavuv::db::Text, Nullable, "", "") \
  C(sleepScoreDeepPercentage, "sleep_score_deep_percentage", ::vadavuv::db::Text, Nullable, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

// The companion has an insert form but no copyWith, so it offers no generated way to derive a
// changed companion from an existing one, as the Apple Health companion does.
VADAVUV_DB_ROW(GarminSleep, VADAVUV_GARMIN_SLEEPS_COLUMNS)
VADAVUV_DB_COMPANION_EX(GarminSleepsCompanion, GarminSleep, VADAVUV_GARMIN_SLEEPS_COLUMNS,
  VADAVUV_DB_INSERT_FORM(GarminSleepsCompanion, VADAVUV_GARMIN_SLEEPS_COLUMNS))

}  // namespace vadavuv::sleep
