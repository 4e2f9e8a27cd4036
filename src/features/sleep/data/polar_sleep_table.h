/*
 * Declares the Polar night as one column list that generates the row and its companion and feeds
 * the description in the matching .cpp. Because the date is the key, a date holds at most one
 * night, and a lookup by date and a lookup by key are the same thing here. Range reads select by
 * start_time rather than by the end of the night.
 */
#pragma once

// One Polar night per row, keyed by its "yyyy-MM-dd" date, with that date's nightly recharge.
// The saver fills every slot of the plain record, so there is no insert form. JSON keys are
// the provider's record keys; SQL names stay as stored ("sleep_charde", "unrecognized_sleep").
#include "data/table/table_macros.h"

namespace vadavuv::sleep {

// Several fields have three different names, so change one without assuming the others follow:
// startTime is the column start_time and the JSON key sleep_start_time, sleepCharde is
// sleep_charde and sleep_charge, and hrvAvg is hrv_avg and heart_rate_variability_avg. device_id
// is required text with no reference to devices, while the Oura, Garmin and Apple Health tables
// hold a nullable integer that refers to it. There is no column for the total time asleep, so
// readers work out a length from start_time and end_time.
#define VADAVUV_POLAR_SLEEPS_COLUMNS(C) \
  C(date, "date", ::vadavuv::db::Text, NotNull, "", "") \
  C(startTime, "start_time", ::vadavuv::db::DateTime, NotNull, "", "", "sleep_start_time") \
  C(endTime, "end_time", ::vadavuv::db::DateTime, NotNull, "", "", "sleep_end_time") \
  C(deviceId, "device_id", ::vadavuv::db::Text, NotNull, "", "", "device_id") \
  C(continuity, "continuity", ::vadavuv::db::Real, NotNull, "", "") \
  C(continuityClass, "continuity_class", ::vadavuv::db::Integer, NotNull, "", "") \
  C(lightSleep, "light_sleep", ::vadavuv::db::Integer, NotNull, "", "", "light_sleep") \
  C(deepSleep, "deep_sleep", ::vadavuv::db::Integer, NotNull, "", "", "deep_sleep") \
  C(remSleep, "rem_sleep", ::vadavuv::db::Integer, NotNull, "", "", "rem_sleep") \
  C(unrecognizedSleep, "unrecognized_sleep", ::vadavuv::db::Integer, NotNull, "", "", "unrecognized_sleep_stage") \
  C(sleepScore, "sleep_score", ::vadavuv::db::Integer, NotNull, "", "", "sleep_score") \
  C(totalInterruptionDuration, "total_interruption_duration", ::vadavuv::db::Integer, NotNull, "", "", "total_interruption_duration") \
  C(shortInterruptionDuration, "short_interruption_duration", ::vadavuv::db::Integer, NotNull, "", "", "short_interruption_duration") \
  C(longInterruptionDuration, "long_interruption_duration", ::vadavuv::db::Integer, NotNull, "", "", "long_interruption_duration") \
  C(sleepCharde, "sleep_charde", ::vadavuv::db::Integer, NotNull, "", "", "sleep_charge") \
  C(sleepGoal, "sleep_goal", ::vadavuv::db::Integer, NotNull, "", "", "sleep_goal") \
  C(sleepRating, "sleep_rating", ::vadavuv::db::Integer, Nullable, "", "", "sleep_rating") \
  C(sleepCycles, "sleep_cycles", ::vadavuv::db::Integer, Nullable, "", "", "sleep_cycles") \
  C(groupDurationScore, "group_duration_score", ::vadavuv::db::Real, Nullable, "", "", "group_duration_score") \
  C(groupSolidityScore, "group_solidity_score", ::vadavuv::db::Real, Nullable, "", "", "group_solidity_score") \
  C(groupRegenerationScore, "group_regeneration_score", ::vadavuv::db::Real, Nullable, "", "", "group_regeneration_score") \
  C(hypnogram, "hypnogram", ::vadavuv::db::Text, Nullable, "", "") \
  C(heartRateAvg, "heart_rate_avg", ::vadavuv::db::Integer, Nullable, "", "", "heart_rate_avg") \
  C(heartRateMin, "heart_rate_min", ::vadavuv::db::Integer, Nullable, "", "", "heart_rate_min") \
  C(heartRateMax, "heart_rate_max", ::vadavuv::db::Integer, Nullable, "", "", "heart_rate_max") \
  C(beatToBeatAvg, "beat_to_beat_avg", ::vadavuv::db::Integer, Nullable, "", "", "beat_to_beat_avg") \
  C(beatToBeatMin, "beat_to_beat_min", ::vadavuv::db::Integer, Nullable, "", "", "beat_to_beat_min") \
  C(beatToBeatMax, "beat_to_beat_max", ::vadavuv::db::Integer, Nullable, "", "", "beat_to_beat_max") \
  C(hrvAvg, "hrv_avg", ::vadavuv::db::Integer, Nullable, "", "", "heart_rate_variability_avg") \
  C(hrvMin, "hrv_min", ::vadavuv::db::Integer, Nullable, "", "", "heart_rate_variability_min") \
  C(hrvMax, "hrv_max", ::vadavuv::db::Integer, Nullable, "", "", "heart_rate_variability_max") \
  C(breathingRateAvg, "breathing_rate_avg", ::vadavuv::db::Real, Nullable, "", "", "breathing_rate_avg") \
  C(breathingRateMin, "breathing_rate_min", ::vadavuv::db::Real, Nullable, "", "", "breathing_rate_min") \
  C(breathingRateMax, "breathing_rate_max", ::vadavuv::db::Real, Nullable, "", "", "breathing_rate_max") \
  C(nightlyRechargeStatus, "nightly_recharge_status", ::vadavuv::db::Integer, Nullable, "", "", "nightly_recharge_status") \
  C(ansCharge, "ans_charge", ::vadavuv::db::Real, Nullable, "", "", "ans_charge") \
  C(ansChargeStatus, "ans_charge_status", ::vadavuv::db::Integer, Nullable, "", "", "ans_charge_status")

// sleep_score is required here though it may be NULL in the Oura and Garmin rows, so code that
// handles several providers must not expect the same nullability from them.
VADAVUV_DB_ROW(PolarSleep, VADAVUV_POLAR_SLEEPS_COLUMNS)
VADAVUV_DB_COMPANION(PolarSleepsCompanion, PolarSleep, VADAVUV_POLAR_SLEEPS_COLUMNS)

}  // namespace vadavuv::sleep
