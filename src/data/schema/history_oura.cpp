/*
 * Describes how these tables changed between schema versions, as lines that SchemaHistory parses
 * once and then filters by version. A column's place in the text is its place in the table, so a
 * column added later stands where it is declared and not at the end. For example, min_heart_rate
 * begins at 17 but is listed right after average_heart_rate, ahead of columns that exist since 5.
 */
#include "data/schema/schema_history_data.h"

// Column forms of the Oura tables (line format in history_training.cpp).
namespace vadavuv::db::schema {

// The column type decides how a value is described, and the same name can differ between tables:
// day is TEXT in oura_sleeps but DATETIME in oura_activity_summary. The text day stays text in
// each version, while the date-time one is reported by snapshotTable as an integer from 28 on.
// Change a type here only together with the code that reads and writes that column.
const char* ouraHistoryText() {
  // The raw string lets the double quotes in the CHECK of low_battery_alert stand unescaped. That
  // line yields a BOOL form for 5-27 with CHECK ("low_battery_alert" IN (0, 1)), and for 28-36 the
  // text NOT NULL CHECK (low_battery_alert IN (0, 1)), which snapshotTable pairs with an integer
  // type. currentTable turns the later text back into the quoted one and keeps the boolean type. A
  // closing brace inside a constraint would not parse, because the pattern ends the cell at the
  // first one.
  return R"SCHEMA(
@oura_sleeps 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
average_breath REAL NOTNULL - 5-36
average_heart_rate REAL NOTNULL - 5-36
min_heart_rate REAL NULL - 17-36
max_heart_rate REAL NULL - 17-36
average_hrv INTEGER NULL - 5-36
min_hrv INTEGER NULL - 17-36
max_hrv INTEGER NULL - 17-36
awake_time INTEGER NOTNULL - 5-36
bedtime_end DATETIME NOTNULL - 5-36
bedtime_start DATETIME NOTNULL - 5-36
day TEXT NOTNULL - 5-36
deep_sleep_duration INTEGER NOTNULL - 5-36
efficiency INTEGER NOTNULL - 5-36
heart_rate_start DATETIME NULL - 5-22
heart_rate TEXT NULL - 5-22
heart_rate_interval REAL NULL - 5-22
hrv TEXT NULL - 5-22
hrv_start DATETIME NULL - 5-22
hrv_interval REAL NULL - 5-22
latency INTEGER NOTNULL - 5-36
light_sleep_duration INTEGER NOTNULL - 5-36
low_battery_alert BOOL NOTNULL {CHECK ("low_battery_alert" IN (0, 1))} 5-36
lowest_heart_rate INTEGER NULL - 5-36
movement30_sec TEXT NOTNULL - 5-22
period INTEGER NULL - 5-36
readiness_score INTEGER NULL - 5-36
readiness_score_activity_balance INTEGER NULL - 5-36
readiness_score_body_temperature INTEGER NULL - 5-36
readiness_score_hrv_balance INTEGER NULL - 5-36
readiness_score_previous_day_activity INTEGER NULL - 5-36
readiness_score_previous_night INTEGER NULL - 5-36
readiness_score_recovery_index INTEGER NULL - 5-36
readiness_score_resting_heart_rate INTEGER NULL - 5-36
readiness_score_sleep_balance INTEGER NULL - 5-36
sleep_score INTEGER NULL - 5-36
sleep_score_deep_sleep INTEGER NULL - 5-36
sleep_score_efficiency INTEGER NULL - 5-36
sleep_score_latency INTEGER NULL - 5-36
sleep_score_rem_sleep INTEGER NULL - 5-36
sleep_score_restfulness INTEGER NULL - 5-36
sleep_score_timing INTEGER NULL - 5-36
sleep_score_total_sleep INTEGER NULL - 5-36
temperature_deviation REAL NULL - 5-36
temperature_trend_deviation REAL NULL - 5-36
readiness_score_delta INTEGER NULL - 5-36
rem_sleep_duration INTEGER NOTNULL - 5-36
restless_periods INTEGER NOTNULL - 5-36
sleep_phase5_min TEXT NOTNULL - 5-36
sleep_score_delta INTEGER NULL - 5-36
time_in_bed INTEGER NOTNULL - 5-36
total_sleep_duration INTEGER NOTNULL - 5-36
type TEXT NOTNULL - 5-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36

@oura_activity_summary 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
sedentary_met_minutes INTEGER NOTNULL - 5-36
resting_time INTEGER NOTNULL - 5-36
non_wear_time INTEGER NOTNULL - 5-36
meters_to_target INTEGER NOTNULL - 5-36
medium_activity_time INTEGER NOTNULL - 5-36
medium_activity_met_minutes INTEGER NOTNULL - 5-36
high_activity_met_minutes INTEGER NOTNULL - 5-36
high_activity_time INTEGER NOTNULL - 5-36
low_activity_time INTEGER NOTNULL - 5-36
low_activity_met_minutes INTEGER NOTNULL - 5-36
inactivity_alerts INTEGER NOTNULL - 5-36
equivalent_walking_distance_meters INTEGER NOTNULL - 5-36
target_meters INTEGER NOTNULL - 5-36
average_met_minutes REAL NOTNULL - 5-36
score INTEGER NOTNULL - 5-36
steps INTEGER NOTNULL - 5-36
active_calories INTEGER NOTNULL - 5-36
target_calories INTEGER NOTNULL - 5-36
total_calories INTEGER NOTNULL - 5-36
sedentary_time INTEGER NOTNULL - 5-36
contribution_meet_daily_targets INTEGER NOTNULL - 5-36
contribution_move_every_hour INTEGER NOTNULL - 5-36
contribution_recovery_time INTEGER NOTNULL - 5-36
contribution_stay_active INTEGER NOTNULL - 5-36
contribution_training_frequency INTEGER NOTNULL - 5-36
contribution_training_volume INTEGER NOTNULL - 5-36
average_heart_rate INTEGER NULL - 16-36
max_heart_rate INTEGER NULL - 16-36
min_heart_rate INTEGER NULL - 16-36
class5min TEXT NOTNULL - 5-36
met_samples TEXT NOTNULL - 5-36
met_sample_interval REAL NOTNULL - 5-36
met_sample_time_stamp DATETIME NOTNULL - 5-36
day DATETIME NOTNULL - 5-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36

@oura_stress_entities 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
date DATETIME NOTNULL - 5-36
stress_high REAL NOTNULL - 5-36
recovery_high REAL NOTNULL - 5-36
day_summary TEXT NOTNULL - 5-36
contributor_sleep_recovery REAL NOTNULL - 5-36
contributor_daytime_recovery REAL NOTNULL - 5-36
stress REAL NOTNULL - 5-36
level TEXT NOTNULL - 5-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36

@oura_sensing_entities 5-36 {PRIMARY KEY(timestamp)}
date DATETIME NOTNULL - 5-36
timestamp DATETIME NULL - 5-36
cardiovascular_age REAL NULL - 5-36
vo2_max REAL NULL - 5-36
spo2_percentage REAL NULL - 5-36
breathing_disturbance_index REAL NULL - 5-36
)SCHEMA";
}

}  // namespace vadavuv::db::schema
