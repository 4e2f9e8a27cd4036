#pragma once

// One Oura daily-activity record per row. The MET series and 5-minute classes live in the
// analytical store; their four columns hold placeholders.
#include "data/table/table_macros.h"

namespace vadavuv::activity {

#define VADAVUV_OURA_ACTIVITY_SUMMARY_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(sedentaryMetMinutes, "sedentary_met_minutes", ::vadavuv::db::Integer, NotNull, "", "") \
  C(restingTime, "resting_time", ::vadavuv::db::Integer, NotNull, "", "") \
  C(nonWearTime, "non_wear_time", ::vadavuv::db::Integer, NotNull, "", "") \
  C(metersToTarget, "meters_to_target", ::vadavuv::db::Integer, NotNull, "", "") \
  C(mediumActivityTime, "medium_activity_time", ::vadavuv::db::Integer, NotNull, "", "") \
  C(mediumActivityMetMinutes, "medium_activity_met_minutes", ::vadavuv::db::Integer, NotNull, "", "") \
  C(highActivityMetMinutes, "high_activity_met_minutes", ::vadavuv::db::Integer, NotNull, "", "") \
  C(highActivityTime, "high_activity_time", ::vadavuv::db::Integer, NotNull, "", "") \
  C(lowActivityTime, "low_activity_time", ::vadavuv::db::Integer, NotNull, "", "") \
  C(lowActivityMetMinutes, "low_activity_met_minutes", ::vadavuv::db::Integer, NotNull, "", "") \
  C(inactivityAlerts, "inactivity_alerts", ::vadavuv::db::Integer, NotNull, "", "") \
  C(equivalentWalkingDistanceMeters, "equivalent_walking_distance_meters", ::vadavuv::db::Integer, NotNull, "", "") \
  C(targetMeters, "target_meters", ::vadavuv::db::Integer, NotNull, "", "") \
  C(averageMetMinutes, "average_met_minutes", ::vadavuv::db::Real, NotNull, "", "") \
  C(score, "score", ::vadavuv::db::Integer, NotNull, "", "") \
  C(steps, "steps", ::vadavuv::db::Integer, NotNull, "", "") \
  C(activeCalories, "active_calories", ::vadavuv::db::Integer, NotNull, "", "") \
  C(targetCalories, "target_calories", ::vadavuv::db::Integer, NotNull, "", "") \
  C(totalCalories, "total_calories", ::vadavuv::db::Integer, NotNull, "", "") \
  C(sedentaryTime, "sedentary_time", ::vadavuv::db::Integer, NotNull, "", "") \
  C(contributionMeetDailyTargets, "contribution_meet_daily_targets", ::vadavuv::db::Integer, NotNull, "", "") \
  C(contributionMoveEveryHour, "contribution_move_every_hour", ::vadavuv::db::Integer, NotNull, "", "") \
  C(contributionRecoveryTime, "contribution_recovery_time", ::vadavuv::db::Integer, NotNull, "", "") \
  C(contributionStayActive, "contribution_stay_active", ::vadavuv::db::Integer, NotNull, "", "") \
  C(contributionTrainingFrequency, "contribution_training_frequency", ::vadavuv::db::Integer, NotNull, "", "") \
  C(contributionTrainingVolume, "contribution_training_volume", ::vadavuv::db::Integer, NotNull, "", "") \
  C(averageHeartRate, "average_heart_rate", ::vadavuv::db::Integer, Nullable, "", "") \
  C(maxHeartRate, "max_heart_rate", ::vadavuv::db::Integer, Nullable, "", "") \
  C(minHeartRate, "min_heart_rate", ::vadavuv::db::Integer, Nullable, "", "") \
  C(class5min, "class5min", ::vadavuv::db::Text, NotNull, "", "") \
  C(metSamples, "met_samples", ::vadavuv::db::Text, NotNull, "", "") \
  C(metSampleInterval, "met_sample_interval", ::vadavuv::db::Real, NotNull, "", "") \
  C(metSampleTimeStamp, "met_sample_time_stamp", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(day, "day", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

VADAVUV_DB_ROW(OuraActivity, VADAVUV_OURA_ACTIVITY_SUMMARY_COLUMNS)
VADAVUV_DB_COMPANION_EX(OuraActivitySummaryCompanion, OuraActivity, VADAVUV_OURA_ACTIVITY_SUMMARY_COLUMNS,
  VADAVUV_DB_INSERT_FORM(OuraActivitySummaryCompanion, VADAVUV_OURA_ACTIVITY_SUMMARY_COLUMNS))

}  // namespace vadavuv::activity
