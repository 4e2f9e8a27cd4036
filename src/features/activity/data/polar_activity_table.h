#pragma once

// Polar daily-activity summaries. The integer key is the row id: an insert without it gets the
// next one, and the companion has no separate rowid slot. `duration` is ISO-8601 text.
#include "data/table/table_macros.h"

namespace vadavuv::activity {

#define VADAVUV_POLAR_ACTIVITY_SUMMARY_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Integer, NotNull | RowIdKey, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(created, "created", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(calories, "calories", ::vadavuv::db::Integer, NotNull, "", "") \
  C(activeCalories, "active_calories", ::vadavuv::db::Integer, NotNull, "", "") \
  C(duration, "duration", ::vadavuv::db::Text, NotNull, "", "") \
  C(activeSteps, "active_steps", ::vadavuv::db::Integer, NotNull, "", "") \
  C(inactivityAlertCount, "inactivity_alert_count", ::vadavuv::db::Integer, Nullable, "", "") \
  C(sedentaryTimeSeconds, "sedentary_time_seconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(nonWearTimeSeconds, "non_wear_time_seconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(lightActivityTimeSeconds, "light_activity_time_seconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(moderateActivityTimeSeconds, "moderate_activity_time_seconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(highActivityTimeSeconds, "high_activity_time_seconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(averageMetMinutes, "average_met_minutes", ::vadavuv::db::Integer, Nullable, "", "") \
  C(equivalentWalkingDistanceMeters, "equivalent_walking_distance_meters", ::vadavuv::db::Integer, Nullable, "", "") \
  C(averageHeartRate, "average_heart_rate", ::vadavuv::db::Integer, Nullable, "", "") \
  C(maxHeartRate, "max_heart_rate", ::vadavuv::db::Integer, Nullable, "", "") \
  C(minHeartRate, "min_heart_rate", ::vadavuv::db::Integer, Nullable, "", "") \
  C(stepSamples, "step_samples", ::vadavuv::db::Text, NotNull, "", "") \
  C(zoneSamples, "zone_samples", ::vadavuv::db::Text, NotNull, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

VADAVUV_DB_ROW(PolarActivity, VADAVUV_POLAR_ACTIVITY_SUMMARY_COLUMNS)
VADAVUV_DB_COMPANION_WITHOUT_ROWID_EX(PolarActivitySummaryCompanion, PolarActivity, VADAVUV_POLAR_ACTIVITY_SUMMARY_COLUMNS,
  VADAVUV_DB_INSERT_FORM(PolarActivitySummaryCompanion, VADAVUV_POLAR_ACTIVITY_SUMMARY_COLUMNS))

}  // namespace vadavuv::activity
