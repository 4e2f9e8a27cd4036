/*
 * Supplies the version ranges from which SchemaHistory rebuilds these tables for a given schema
 * version. The text is read once, in the SchemaHistory constructor, and the parsed forms are then
 * shared by later lookups. Line order matters, because snapshotTable and currentTable emit columns
 * in the order of the text.
 */
#include "data/schema/schema_history_data.h"

// Column forms of the Garmin tables (line format in history_training.cpp). Up to version 20
// garmin_daily_activity_entities declared the two intensity durations right after the start
// offset; from 21 after max_stress_level.
namespace vadavuv::db::schema {

// Returns a string literal, so the pointer stays valid for the whole run and the caller has
// nothing to free. The ranges in the @ lines must agree with SchemaHistory::entityList, which adds
// these tables at versions 6, 7 and 9. If a header started later than the list does, snapshotTable
// would throw for the versions in between.
const char* garminHistoryText() {
  // A column that moves is written twice with ranges that must not overlap, since a version
  // covered by both lines would get the column twice. moderate_intensity_duration_in_seconds has
  // 7-20 and 21-36, so version 20 takes the first place and version 21 the second. A dropped
  // column just ends early: hrv_samples with 21-22 is in versions 21 and 22, and from 23 on
  // stress_average directly follows hrv_max.
  return R"SCHEMA(
@garmin_sleeps 6-36 {PRIMARY KEY(summary_id)}
summary_id TEXT NOTNULL - 6-36
calendar_date TEXT NOTNULL - 6-36
duration_in_seconds INTEGER NOTNULL - 6-36
total_nap_duration_in_seconds INTEGER NOTNULL - 6-36
start_time DATETIME NOTNULL - 6-36
end_time DATETIME NOTNULL - 6-36
start_time_offset_in_seconds INTEGER NOTNULL - 6-36
unmeasurable_sleep_in_seconds INTEGER NOTNULL - 6-36
deep_sleep_duration_in_seconds INTEGER NOTNULL - 6-36
light_sleep_duration_in_seconds INTEGER NOTNULL - 6-36
rem_sleep_in_seconds INTEGER NOTNULL - 6-36
awake_duration_in_seconds INTEGER NOTNULL - 6-36
sleep_levels_map TEXT NOTNULL - 6-36
validation TEXT NOTNULL - 6-36
time_offset_sleep_spo2 TEXT NULL - 6-36
time_offset_sleep_respiration TEXT NULL - 6-36
hrv_average INTEGER NULL - 21-36
hrv_min INTEGER NULL - 21-36
hrv_max INTEGER NULL - 21-36
hrv_samples TEXT NULL - 21-22
stress_average INTEGER NULL - 21-36
stress_min INTEGER NULL - 21-36
stress_max INTEGER NULL - 21-36
stress_samples TEXT NULL - 21-22
heart_rate_samples TEXT NULL - 21-22
overall_sleep_score_value INTEGER NULL - 6-36
overall_sleep_score_qualifier TEXT NULL - 6-36
sleep_score INTEGER NULL - 6-36
sleep_score_duration TEXT NULL - 6-36
sleep_score_stress TEXT NULL - 6-36
sleep_score_awake_count TEXT NULL - 6-36
sleep_score_rem_percentage TEXT NULL - 6-36
sleep_score_restlessness TEXT NULL - 6-36
sleep_score_light_percentage TEXT NULL - 6-36
sleep_score_deep_percentage TEXT NULL - 6-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36

@garmin_daily_activity_entities 7-36 {PRIMARY KEY(summary_id)}
summary_id TEXT NOTNULL - 7-36
day DATETIME NOTNULL - 7-36
activity_type TEXT NOTNULL - 7-36
active_kilocalories INTEGER NOTNULL - 7-36
bmr_kilocalories INTEGER NOTNULL - 7-36
steps INTEGER NOTNULL - 7-36
steps_goal INTEGER NOTNULL - 7-36
distance_in_meters REAL NOTNULL - 7-36
duration_in_seconds INTEGER NOTNULL - 7-36
active_time_in_seconds INTEGER NOTNULL - 7-36
start_time_in_seconds INTEGER NOTNULL - 7-36
start_time_offset_in_seconds INTEGER NOTNULL - 7-36
moderate_intensity_duration_in_seconds INTEGER NOTNULL - 7-20
vigorous_intensity_duration_in_seconds INTEGER NOTNULL - 7-20
floors_climbed INTEGER NOTNULL - 7-36
floors_climbed_goal INTEGER NOTNULL - 7-36
min_heart_rate_in_beats_per_minute INTEGER NOTNULL - 7-36
max_heart_rate_in_beats_per_minute INTEGER NOTNULL - 7-36
average_heart_rate_in_beats_per_minute INTEGER NOTNULL - 7-36
resting_heart_rate_in_beats_per_minute INTEGER NOTNULL - 7-36
time_offset_heart_rate_samples TEXT NOTNULL - 7-36
intensity_duration_goal_in_seconds INTEGER NOTNULL - 7-36
average_stress_level INTEGER NOTNULL - 7-36
max_stress_level INTEGER NOTNULL - 7-36
moderate_intensity_duration_in_seconds INTEGER NOTNULL - 21-36
vigorous_intensity_duration_in_seconds INTEGER NOTNULL - 21-36
stress_duration_in_seconds INTEGER NOTNULL - 7-36
rest_stress_duration_in_seconds INTEGER NOTNULL - 7-36
activity_stress_duration_in_seconds INTEGER NOTNULL - 7-36
low_stress_duration_in_seconds INTEGER NOTNULL - 7-36
medium_stress_duration_in_seconds INTEGER NOTNULL - 7-36
stress_qualifier TEXT NOTNULL - 7-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36

@garmin_stress_entities 9-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 9-36
date DATETIME NOTNULL - 9-36
start_time DATETIME NOTNULL - 9-36
start_time_offset_in_seconds INTEGER NOTNULL - 9-36
time_offset_stress_level_values TEXT NOTNULL - 9-36
time_offset_body_battery_values TEXT NOTNULL - 9-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36
)SCHEMA";
}

}  // namespace vadavuv::db::schema
