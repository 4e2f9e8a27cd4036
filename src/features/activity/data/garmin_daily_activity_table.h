#pragma once

// One Garmin daily summary per row, keyed by its summary id (several may share a day).
#include "data/table/table_macros.h"

namespace vadavuv::activity {

#define VADAVUV_GARMIN_DAILY_ACTIVITY_COLUMNS(C) \
  C(summaryId, "summary_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(day, "day", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(activityType, "activity_type", ::vadavuv::db::Text, NotNull, "", "") \
  C(activeKilocalories, "active_kilocalories", ::vadavuv::db::Integer, NotNull, "", "") \
  C(bmrKilocalories, "bmr_kilocalories", ::vadavuv::db::Integer, NotNull, "", "") \
  C(steps, "steps", ::vadavuv::db::Integer, NotNull, "", "") \
  C(stepsGoal, "steps_goal", ::vadavuv::db::Integer, NotNull, "", "") \
  C(distanceInMeters, "distance_in_meters", ::vadavuv::db::Real, NotNull, "", "") \
  C(durationInSeconds, "duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(activeTimeInSeconds, "active_time_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(startTimeInSeconds, "start_time_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(startTimeOffsetInSeconds, "start_time_offset_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(floorsClimbed, "floors_climbed", ::vadavuv::db::Integer, NotNull, "", "") \
  C(floorsClimbedGoal, "floors_climbed_goal", ::vadavuv::db::Integer, NotNull, "", "") \
  C(minHeartRateInBeatsPerMinute, "min_heart_rate_in_beats_per_minute", ::vadavuv::db::Integer, NotNull, "", "") \
  C(maxHeartRateInBeatsPerMinute, "max_heart_rate_in_beats_per_minute", ::vadavuv::db::Integer, NotNull, "", "") \
  C(averageHeartRateInBeatsPerMinute, "average_heart_rate_in_beats_per_minute", ::vadavuv::db::Integer, NotNull, "", "") \
  C(restingHeartRateInBeatsPerMinute, "resting_heart_rate_in_beats_per_minute", ::vadavuv::db::Integer, NotNull, "", "") \
  C(timeOffsetHeartRateSamples, "time_offset_heart_rate_samples", ::vadavuv::db::Text, NotNull, "", "") \
  C(intensityDurationGoalInSeconds, "intensity_duration_goal_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(averageStressLevel, "average_stress_level", ::vadavuv::db::Integer, NotNull, "", "") \
  C(maxStressLevel, "max_stress_level", ::vadavuv::db::Integer, NotNull, "", "") \
  C(moderateIntensityDurationInSeconds, "moderate_intensity_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(vigorousIntensityDurationInSeconds, "vigorous_intensity_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(stressDurationInSeconds, "stress_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(restStressDurationInSeconds, "rest_stress_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(activityStressDurationInSeconds, "activity_stress_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(lowStressDurationInSeconds, "low_stress_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(mediumStressDurationInSeconds, "medium_stress_duration_in_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(stressQualifier, "stress_qualifier", ::vadavuv::db::Text, NotNull, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

VADAVUV_DB_ROW(GarminDailyActivity, VADAVUV_GARMIN_DAILY_ACTIVITY_COLUMNS)
VADAVUV_DB_COMPANION_EX(GarminDailyActivityEntitiesCompanion, GarminDailyActivity, VADAVUV_GARMIN_DAILY_ACTIVITY_COLUMNS,
  VADAVUV_DB_INSERT_FORM(GarminDailyActivityEntitiesCompanion, VADAVUV_GARMIN_DAILY_ACTIVITY_COLUMNS))

}  // namespace vadavuv::activity
