/*
 * Declares the Oura night as a single column list that yields the stored row, its companion and,
 * through the matching .cpp, the table description. The list also carries JSON keys, so it settles
 * both how a night is stored and under which names its fields appear in JSON. Range reads pick
 * rows by bedtime_end and can narrow them to the type long_sleep, day reads match the day text,
 * and the mapper then turns a row into Sleep.
 */
#pragma once

// One Oura sleep record per row, merged with its day's sleep score. JSON keys are the
// provider's, except five kept under their field names.
#include "data/table/table_macros.h"

namespace vadavuv::sleep {

// The optional seventh entry is the JSON key; without it the field name serves. For id, day,
// efficiency, latency, period and type the two are the same, while minHeartRate, maxHeartRate,
// minHrv, maxHrv and deviceId keep their camel-case names in JSON. Do not derive the key from the
// SQL name: sleepPhase5Min is stored as sleep_phase5_min but its key is sleep_phase_5_min.
// Durations are seconds, unlike the minutes of the Apple Health table. average_heart_rate is a
// required real number, whereas average_hrv is an integer that may be NULL.
#define VADAVUV_OURA_SLEEPS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(averageBreath, "average_breath", ::vadavuv::db::Real, NotNull, "", "", "average_breath") \
  C(averageHeartRate, "average_heart_rate", ::vadavuv::db::Real, NotNull, "", "", "average_heart_rate") \
  C(minHeartRate, "min_heart_rate", ::vadavuv::db::Real, Nullable, "", "") \
  C(maxHeartRate, "max_heart_rate", ::vadavuv::db::Real, Nullable, "", "") \
  C(averageHrv, "average_hrv", ::vadavuv::db::Integer, Nullable, "", "", "average_hrv") \
  C(minHrv, "min_hrv", ::vadavuv::db::Integer, Nullable, "", "") \
  C(maxHrv, "max_hrv", ::vadavuv::db::Integer, Nullable, "", "") \
  C(awakeTime, "awake_time", ::vadavuv::db::Integer, NotNull, "", "", "awake_time") \
  C(bedtimeEnd, "bedtime_end", ::vadavuv::db::DateTime, NotNull, "", "", "bedtime_end") \
  C(bedtimeStart, "bedtime_start", ::vadavuv::db::DateTime, NotNull, "", "", "bedtime_start") \
  C(day, "day", ::vadavuv::db::Text, NotNull, "", "") \
  C(deepSleepDuration, "deep_sleep_duration", ::vadavuv::db::Integer, NotNull, "", "", "deep_sleep_duration") \
  C(efficiency, "efficiency", ::vadavuv::db::Integer, NotNull, "", "") \
  C(latency, "latency", ::vadavuv::db::Integer, NotNull, "", "") \
  C(lightSleepDuration, "light_sleep_duration", ::vadavuv::db::Integer, NotNull, "", "", "light_sleep_duration") \
  C(lowBatteryAlert, "low_battery_alert", ::vadavuv::db::Bool, NotNull, "", "", "low_battery_alert") \
  C(lowestHeartRate, "lowest_heart_rate", ::vadavuv::db::Integer, Nullable, "", "", "lowest_heart_rate") \
  C(period, "period", ::vadavuv::db::Integer, Nullable, "", "") \
  C(readinessScore, "readiness_score", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score") \
  C(readinessScoreActivityBalance, "readiness_score_activity_balance", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score_activity_balance") \
  C(readinessScoreBodyTemperature, "readiness_score_body_temperature", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score_body_temperature") \
  C(readinessScoreHrvBalance, "readiness_score_hrv_balance", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score_hrv_balance") \
  C(readinessScorePreviousDayActivity, "readiness_score_previous_day_activity", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score_previous_day_activity") \
  C(readinessScorePreviousNight, "readiness_score_previous_night", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score_previous_night") \
  C(readinessScoreRecoveryIndex, "readiness_score_recovery_index", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score_recovery_index") \
  C(readinessScoreRestingHeartRate, "readiness_score_resting_heart_rate", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score_resting_heart_rate") \
  C(readinessScoreSleepBalance, "readiness_score_sleep_balance", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score_sleep_balance") \
  C(sleepScore, "sleep_score", ::vadavuv::db::Integer, Nullable, "", "", "sleep_score") \
  C(sleepScoreDeepSleep, "sleep_score_deep_sleep", ::vadavuv::db::Integer, Nullable, "", "", "sleep_score_deep_sleep") \
  C(sleepScoreEfficiency, "sleep_score_efficiency", ::vadavuv::db::Integer, Nullable, "", "", "sleep_score_efficiency") \
  C(sleepScoreLatency, "sleep_score_latency", ::vadavuv::db::Integer, Nullable, "", "", "sleep_score_latency") \
  C(sleepScoreRemSleep, "sleep_score_rem_sleep", ::vadavuv::db::Integer, Nullable, "", "", "sleep_score_rem_sleep") \
  C(sleepScoreRestfulness, "sleep_score_restfulness", ::vadavuv::db::Integer, Nullable, "", "", "sleep_score_restfulness") \
  C(sleepScoreTiming, "sleep_score_timing", ::vadavuv::db::Integer, Nullable, "", "", "sleep_score_timing") \
  C(sleepScoreTotalSleep, "sleep_score_total_sleep", ::vadavuv::db::Integer, Nullable, "", "", "sleep_score_total_sleep") \
  C(temperatureDeviation, "temperature_deviation", ::vadavuv::db::Real, Nullable, "", "", "temperature_deviation") \
  C(temperatureTrendDeviation, "temperature_trend_deviation", ::vadavuv::db::Real, Nullable, "", "", "temperature_trend_deviation") \
  C(readinessScoreDelta, "readiness_score_delta", ::vadavuv::db::Integer, Nullable, "", "", "readiness_score_delta") \
  C(remSleepDuration, "rem_sleep_duration", ::vadavuv::db::Integer, NotNull, "", "", "rem_sleep_duration") \
  C(restlessPeriods, "restless_periods", ::vadavuv::db::Integer, NotNull, "", "", "restless_periods") \
  C(sleepPhase5Min, "sleep_phase5_min", ::vadavuv::db::Text, NotNull, "", "", "sleep_phase_5_min") \
  C(sleepScoreDelta, "sleep_score_delta", ::vadavuv::db::Integer, Nullable, "", "", "sleep_score_delta") \
  C(timeInBed, "time_in_bed", ::vadavuv::db::Integer, NotNull, "", "", "time_in_bed") \
  C(totalSleepDuration, "total_sleep_duration", ::vadavuv::db::Integer, NotNull, "", "", "total_sleep_duration") \
  C(type, "type", ::vadavuv::db::Text, NotNull, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

// Sleep and readiness scores are nullable, so a night can be stored before or without them, but a
// missing required column such as total_sleep_duration cannot. device_id may be NULL too; when
// set, it refers to a row of devices. The companion gets an insert form and no copyWith.
VADAVUV_DB_ROW(OuraSleep, VADAVUV_OURA_SLEEPS_COLUMNS)
VADAVUV_DB_COMPANION_EX(OuraSleepsCompanion, OuraSleep, VADAVUV_OURA_SLEEPS_COLUMNS,
  VADAVUV_DB_INSERT_FORM(OuraSleepsCompanion, VADAVUV_OURA_SLEEPS_COLUMNS))

}  // namespace vadavuv::sleep
