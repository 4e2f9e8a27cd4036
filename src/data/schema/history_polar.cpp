/*
 * Gives SchemaHistory the text from which it derives these tables as they stood at a chosen
 * version. Columns come and go through their ranges alone, so a past layout is never stored as a
 * whole. Asking for polar_sleeps at 14 leaves out heart_rate_min, which starts at 15, and asking
 * at 23 leaves out heart_rate_samples, which ends at 22.
 */
#include "data/schema/schema_history_data.h"

// Column forms of the Polar tables (line format in history_training.cpp).
namespace vadavuv::db::schema {

// An @ line opens a table, and the column lines below it belong to that table until the next @
// line. A column line moved past a header would therefore join the other table without an error.
// Blank lines are skipped, including the one produced by the line break after the opening
// parenthesis.
const char* polarHistoryText() {
  // device_id is not the same thing throughout: in polar_sleeps it is required text from version 5
  // with no reference, while polar_activity_summary and polar_cardio_load_entities gain a nullable
  // integer that references devices at 25. The id of polar_activity_summary is an integer key
  // without the ai mark, so its key comes from the table constraint and autoIncrement stays false.
  // polar_sleeps has no id column and is keyed by its text date, which allows one row per date
  // value.
  return R"SCHEMA(
@polar_sleeps 5-36 {PRIMARY KEY(date)}
date TEXT NOTNULL - 5-36
start_time DATETIME NOTNULL - 5-36
end_time DATETIME NOTNULL - 5-36
device_id TEXT NOTNULL - 5-36
continuity REAL NOTNULL - 5-36
continuity_class INTEGER NOTNULL - 5-36
light_sleep INTEGER NOTNULL - 5-36
deep_sleep INTEGER NOTNULL - 5-36
rem_sleep INTEGER NOTNULL - 5-36
unrecognized_sleep INTEGER NOTNULL - 5-36
sleep_score INTEGER NOTNULL - 5-36
total_interruption_duration INTEGER NOTNULL - 5-36
short_interruption_duration INTEGER NOTNULL - 5-36
long_interruption_duration INTEGER NOTNULL - 5-36
sleep_charde INTEGER NOTNULL - 5-36
sleep_goal INTEGER NOTNULL - 5-36
sleep_rating INTEGER NULL - 5-36
sleep_cycles INTEGER NULL - 5-36
group_duration_score REAL NULL - 5-36
group_solidity_score REAL NULL - 5-36
group_regeneration_score REAL NULL - 5-36
hypnogram TEXT NULL - 5-36
heart_rate_samples TEXT NULL - 5-22
heart_rate_avg INTEGER NULL - 5-36
heart_rate_min INTEGER NULL - 15-36
heart_rate_max INTEGER NULL - 15-36
beat_to_beat_avg INTEGER NULL - 5-36
beat_to_beat_min INTEGER NULL - 15-36
beat_to_beat_max INTEGER NULL - 15-36
hrv_avg INTEGER NULL - 5-36
hrv_min INTEGER NULL - 15-36
hrv_max INTEGER NULL - 15-36
breathing_rate_avg REAL NULL - 5-36
breathing_rate_min REAL NULL - 15-36
breathing_rate_max REAL NULL - 15-36
nightly_recharge_status INTEGER NULL - 5-36
ans_charge REAL NULL - 5-36
ans_charge_status INTEGER NULL - 5-36
hrv_samples TEXT NULL - 5-22
breathing_samples TEXT NULL - 5-22

@polar_activity_summary 5-36 {PRIMARY KEY(id)}
id INTEGER NOTNULL - 5-36
date DATETIME NOTNULL - 5-36
created DATETIME NOTNULL - 5-36
calories INTEGER NOTNULL - 5-36
active_calories INTEGER NOTNULL - 5-36
duration TEXT NOTNULL - 5-36
active_steps INTEGER NOTNULL - 5-36
inactivity_alert_count INTEGER NULL - 14-36
sedentary_time_seconds INTEGER NULL - 14-36
non_wear_time_seconds INTEGER NULL - 14-36
light_activity_time_seconds INTEGER NULL - 14-36
moderate_activity_time_seconds INTEGER NULL - 14-36
high_activity_time_seconds INTEGER NULL - 14-36
average_met_minutes INTEGER NULL - 14-36
equivalent_walking_distance_meters INTEGER NULL - 14-36
average_heart_rate INTEGER NULL - 16-36
max_heart_rate INTEGER NULL - 16-36
min_heart_rate INTEGER NULL - 16-36
step_samples TEXT NOTNULL - 5-36
zone_samples TEXT NOTNULL - 5-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36

@polar_cardio_load_entities 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
date DATETIME NOTNULL - 5-36
cardio_load_status TEXT NOTNULL - 5-36
cardio_load REAL NOTNULL - 5-36
strain REAL NOTNULL - 5-36
tolerance REAL NOTNULL - 5-36
cardio_load_ratio REAL NOTNULL - 5-36
very_low_level REAL NOTNULL - 5-36
low_level REAL NOTNULL - 5-36
medium_level REAL NOTNULL - 5-36
high_level REAL NOTNULL - 5-36
very_high_level REAL NOTNULL - 5-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36

@polar_sensing_entities 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
date DATETIME NOTNULL - 5-36
source_device_id TEXT NULL - 5-36
measurement_type TEXT NULL - 5-36
sensor_location TEXT NULL - 5-36
start_time DATETIME NULL - 5-36
end_time DATETIME NULL - 5-36
modified_time DATETIME NULL - 5-36
temperature_celsius REAL NULL - 5-36
recording_time_delta_milliseconds INTEGER NULL - 5-36
sleep_time_skin_temperature_celsius REAL NULL - 5-36
deviation_from_baseline_celsius REAL NULL - 5-36
test_status TEXT NULL - 5-36
blood_oxygen_percent INTEGER NULL - 5-36
spo2_class TEXT NULL - 5-36
spo2_value_deviation_from_baseline TEXT NULL - 5-36
spo2_quality_average_percent INTEGER NULL - 5-36
average_heart_rate_bpm INTEGER NULL - 5-36
heart_rate_variability_ms INTEGER NULL - 5-36
spo2_hrv_deviation_from_baseline TEXT NULL - 5-36
altitude_meters INTEGER NULL - 5-36
)SCHEMA";
}

}  // namespace vadavuv::db::schema
