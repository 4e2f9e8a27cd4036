/*
 * Keeps the column history of these tables as text and interprets none of it. The SchemaHistory
 * constructor hands the text to parse, which turns each column line into one or two forms with a
 * version range. snapshotTable and currentTable later pick the forms that cover the version they
 * want. A malformed line still compiles and shows up as a DatabaseException when the history is
 * first built.
 */
#include "data/schema/schema_history_data.h"

// Column forms of the Apple Health and Intervals.icu tables (line format in history_training.cpp).
namespace vadavuv::db::schema {

// Lines that start at 28 or later carry in braces the whole text that follows the type,
// nullability included, because parse copies it unchanged into customConstraint. NULL or NOTNULL
// before the braces does not add it there, so a "-" on such a line would drop the NOT NULL from
// the snapshot. Lines that start earlier give just the extra constraint, and parse adds the
// nullability for their later form.
const char* appleIntervalsHistoryText() {
  // The device_id of apple_health_sleeps (25-36) becomes two forms: "REFERENCES devices (id)" for
  // 25-27 and "NULL REFERENCES devices(id)" for 28-36. The one in apple_health_vitals starts at
  // 34, so it has a single form, written as it stands. synced_at is DATETIME here, but
  // snapshotTable reports it as an integer, while currentTable keeps the date-time type and
  // separates the DEFAULT expression.
  return R"SCHEMA(
@apple_health_sleeps 20-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 20-36
bedtime_start DATETIME NOTNULL - 20-36
bedtime_end DATETIME NOTNULL - 20-36
day TEXT NOTNULL - 20-36
total_sleep_duration INTEGER NOTNULL - 20-36
rem_sleep_duration INTEGER NULL - 20-36
deep_sleep_duration INTEGER NULL - 20-36
light_sleep_duration INTEGER NULL - 20-36
awake_duration INTEGER NULL - 20-36
unrecognized_sleep_duration INTEGER NULL {NULL} 28-36
time_in_bed INTEGER NOTNULL - 20-36
sleep_efficiency REAL NULL - 20-36
latency INTEGER NULL {NULL} 28-36
rem_sleep_percentage REAL NULL {NULL} 28-36
deep_sleep_percentage REAL NULL {NULL} 28-36
light_sleep_percentage REAL NULL {NULL} 28-36
awake_percentage REAL NULL {NULL} 28-36
source_device_id TEXT NOTNULL - 20-36
source_name TEXT NOTNULL - 20-36
recording_method TEXT NOTNULL - 20-36
hypnogram_json TEXT NULL - 20-36
health_data_json TEXT NULL - 20-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36
heart_rate_avg INTEGER NULL {NULL} 31-36
heart_rate_min INTEGER NULL {NULL} 31-36
heart_rate_max INTEGER NULL {NULL} 31-36
hrv_avg INTEGER NULL {NULL} 31-36
hrv_min INTEGER NULL {NULL} 31-36
hrv_max INTEGER NULL {NULL} 31-36
breathing_rate_avg REAL NULL {NULL} 31-36
breathing_rate_min REAL NULL {NULL} 31-36
breathing_rate_max REAL NULL {NULL} 31-36

@apple_health_workouts 20-26 {PRIMARY KEY(id)}
id TEXT NOTNULL - 20-26
start_time DATETIME NOTNULL - 20-26
end_time DATETIME NOTNULL - 20-26
duration INTEGER NOTNULL - 20-26
type TEXT NOTNULL - 20-26
total_energy_burned INTEGER NULL - 20-26
total_distance INTEGER NULL - 20-26
avg_heart_rate INTEGER NULL - 20-26
max_heart_rate INTEGER NULL - 20-26
min_heart_rate INTEGER NULL - 20-26
source_device_id TEXT NOTNULL - 20-26
source_name TEXT NOTNULL - 20-26
recording_method TEXT NOTNULL - 20-26
workout_data_json TEXT NULL - 20-26
original_workout_type TEXT NOTNULL - 20-26

@apple_health_vitals 20-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 20-36
timestamp DATETIME NOTNULL - 20-36
data_type TEXT NOTNULL - 20-36
value REAL NOTNULL - 20-36
unit TEXT NOTNULL - 20-36
source_device_id TEXT NOTNULL - 20-36
source_name TEXT NOTNULL - 20-36
recording_method TEXT NOTNULL - 20-36
device_id INTEGER NULL {NULL REFERENCES devices(id)} 34-36

@apple_health_activities 20-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 20-36
day TEXT NOTNULL - 20-36
date DATETIME NOTNULL - 20-36
steps INTEGER NULL - 20-36
active_energy_burned REAL NULL - 20-36
basal_energy_burned REAL NULL - 20-36
distance_walking_running REAL NULL - 20-36
flights_climbed INTEGER NULL - 20-36
exercise_time INTEGER NULL - 20-36
source_devices TEXT NOTNULL - 20-36
source_name TEXT NULL - 22-36
device_id INTEGER NULL {REFERENCES devices (id)} 25-36

@intervals_sleeps 28-36 {PRIMARY KEY(id)}
id TEXT NOTNULL {NOT NULL} 28-36
date DATETIME NOTNULL {NOT NULL} 28-36
sleep_secs INTEGER NULL {NULL} 28-36
sleep_score REAL NULL {NULL} 28-36
sleep_quality INTEGER NULL {NULL} 28-36
avg_sleeping_h_r REAL NULL {NULL} 28-36
readiness REAL NULL {NULL} 28-36
synced_at DATETIME NOTNULL {NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))} 28-36

@intervals_stresses 28-36 {PRIMARY KEY(id)}
id TEXT NOTNULL {NOT NULL} 28-36
date DATETIME NOTNULL {NOT NULL} 28-36
stress INTEGER NULL {NULL} 28-36
fatigue INTEGER NULL {NULL} 28-36
soreness INTEGER NULL {NULL} 28-36
mood TEXT NULL {NULL} 28-36
synced_at DATETIME NOTNULL {NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))} 28-36

@intervals_sensing_entities 28-36 {PRIMARY KEY(id)}
id TEXT NOTNULL {NOT NULL} 28-36
date DATETIME NOTNULL {NOT NULL} 28-36
hrv REAL NULL {NULL} 28-36
rhr REAL NULL {NULL} 28-36
vo2max REAL NULL {NULL} 29-36
hrv_sdnn REAL NULL {NULL} 29-36
sp_o2 REAL NULL {NULL} 29-36
synced_at DATETIME NOTNULL {NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))} 28-36

@intervals_activity_metrics 29-36 {PRIMARY KEY(id)}
id TEXT NOTNULL {NOT NULL} 29-36
date DATETIME NOTNULL {NOT NULL} 29-36
steps INTEGER NULL {NULL} 29-36
synced_at DATETIME NOTNULL {NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))} 29-36
)SCHEMA";
}

}  // namespace vadavuv::db::schema
