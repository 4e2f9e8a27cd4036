/*
 * Lists column by column what these tables looked like in the schema versions, and sets out the
 * line format that the other history texts share. SchemaHistory::parse reads the text once and
 * stores the resulting forms under the table name. From them snapshotTable rebuilds a past
 * version, and currentTable builds the definition used for new files. The two read the same forms,
 * so a change to an old line can alter both a past snapshot and the current schema.
 */
#include "data/schema/schema_history_data.h"

// Column forms of the training, device, route, tag, link and manual-value tables.
// Line: name TYPE NULL|NOTNULL {text}|- versions [ai]. A form spanning 27 and 28 stands for its
// earlier form up to 27 and its fully spelled later form from 28 (see schema_history.cpp).
namespace vadavuv::db::schema {

// Ranges include both ends, and a single number such as 36 in capacity_estimates means that
// version alone. currentTable takes just the tables and columns whose range reaches
// currentSchemaVersion, so raising that constant also means extending the end of each header and
// column line that lives on. To change a column, end its line at the last old version and add a
// second line from the next one. Tables that are gone, such as routes (5-11) and
// generic_period_entities (13-22), stay listed because older snapshots still need them.
const char* trainingHistoryText() {
  // devices and routes have no braces in their header: their key sits on the id column, and the ai
  // mark sets autoIncrement for it. In power_best_efforts the second pair of braces becomes a
  // unique key over three columns. Where foreign keys are enforced, deleting a training_sessions
  // row also deletes its rows in training_session_devices and power_best_efforts and sets
  // session_id to null in capacity_estimates. training_session_sessions, training_session_laps and
  // tags declare no such reference, so the schema itself leaves their rows in place.
  return R"SCHEMA(
@devices 5-36
id INTEGER NOTNULL {PRIMARY KEY AUTOINCREMENT} 5-36 ai
serial_number TEXT NOTNULL - 5-36
manufacturer_id TEXT NULL - 25-36
manufacturer TEXT NOTNULL - 5-36
product TEXT NOTNULL - 5-36
device_type TEXT NOTNULL - 5-36

@training_sessions 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
type TEXT NOTNULL - 5-36
integration TEXT NOTNULL - 5-36
day TEXT NULL - 24-36
start_time DATETIME NULL - 5-36
start_time_utc_offset INTEGER NULL - 5-36
end_time DATETIME NULL - 5-36
notes TEXT NULL - 5-36
trigger_method TEXT NULL - 5-36
duration_seconds INTEGER NULL - 5-36
calories_total INTEGER NULL - 5-36
total_distance REAL NULL - 5-36
pace_average REAL NULL - 5-36
altitude_average REAL NULL - 5-36
altitude_max REAL NULL - 5-36
altitude_min REAL NULL - 5-36
ascent_total REAL NULL - 5-36
descent_total REAL NULL - 5-36
cadence_average REAL NULL - 5-36
cadence_max REAL NULL - 5-36
speed_max REAL NULL - 5-36
speed_avg REAL NULL - 5-36
power_average REAL NULL - 5-36
power_max REAL NULL - 5-36
steps_total INTEGER NULL - 5-36
strides_total INTEGER NULL {NULL} 33-36
stride_length_average REAL NULL {NULL} 33-36
hr_average INTEGER NULL - 5-36
hr_max INTEGER NULL - 5-36
device_id INTEGER NOTNULL {REFERENCES devices (id)} 5-36
polar_cardio_load REAL NULL - 5-36
polar_muscle_load REAL NULL - 5-36
polar_perceived_load REAL NULL - 5-36
polar_rpe INTEGER NULL - 5-36
polar_cardio_load_interpretation TEXT NULL - 5-36
polar_muscle_load_interpretation TEXT NULL - 5-36
polar_perceived_load_interpretation TEXT NULL - 5-36
user_rpe TEXT NULL - 5-36
exercise_load REAL NULL - 8-36
primary_benefit TEXT NULL - 8-36
anaerobic_training_effect REAL NULL - 8-36
aerobic_training_effect REAL NULL - 8-36
vo2_max REAL NULL {NULL} 28-36
protein_percentage REAL NULL - 5-36
fat_percentage REAL NULL - 5-36
carbs_percentage REAL NULL - 5-36
running_index INTEGER NULL - 5-36
hr_pace_factor REAL NULL {NULL} 30-36
hr_power_factor REAL NULL {NULL} 30-36
decoupling REAL NULL {NULL} 30-36
running_economy REAL NULL {NULL} 30-36
hr_zone1 INTEGER NULL - 5-36
hr_zone2 INTEGER NULL - 5-36
hr_zone3 INTEGER NULL - 5-36
hr_zone4 INTEGER NULL - 5-36
hr_zone5 INTEGER NULL - 5-36
hr_zone6 INTEGER NULL - 5-36
hr_zone7 INTEGER NULL - 5-36
hr_zone8 INTEGER NULL - 5-36

@training_session_sessions 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
session_id TEXT NOTNULL - 5-36
type TEXT NOTNULL - 5-36
start_time DATETIME NULL - 5-36
end_time DATETIME NULL - 5-36
notes TEXT NULL - 5-36
trigger_method TEXT NULL - 5-36
duration_seconds INTEGER NULL - 5-36
calories_total INTEGER NULL - 5-36
total_distance REAL NULL - 5-36
pace_average REAL NULL - 5-36
altitude_average REAL NULL - 5-36
altitude_max REAL NULL - 5-36
altitude_min REAL NULL - 5-36
ascent_total REAL NULL - 5-36
descent_total REAL NULL - 5-36
cadence_average REAL NULL - 5-36
cadence_max REAL NULL - 5-36
speed_max REAL NULL - 5-36
speed_avg REAL NULL - 5-36
power_average REAL NULL - 5-36
power_max REAL NULL - 5-36
steps_total INTEGER NULL - 5-36
strides_total INTEGER NULL {NULL} 33-36
stride_length_average REAL NULL {NULL} 33-36
hr_average INTEGER NULL - 5-36
hr_max INTEGER NULL - 5-36
exercise_load REAL NULL - 8-36
primary_benefit TEXT NULL - 8-36
anaerobic_training_effect REAL NULL - 8-36
aerobic_training_effect REAL NULL - 8-36
vo2_max REAL NULL {NULL} 28-36

@training_session_laps 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
session_id TEXT NOTNULL - 5-36
sub_session_id TEXT NOTNULL - 5-36
altitude_samples TEXT NULL - 5-22
position_samples TEXT NULL - 5-22
distance_samples TEXT NULL - 5-22
speed_samples TEXT NULL - 5-22
cadence_samples TEXT NULL - 5-22
power_samples TEXT NULL - 5-22
hr_samples TEXT NULL - 5-22
rr_samples TEXT NULL - 12-22
start_time DATETIME NULL - 5-36
end_time DATETIME NULL - 5-36
type TEXT NULL - 5-36
notes TEXT NULL - 5-36
trigger_method TEXT NULL - 5-36
duration_seconds INTEGER NULL - 5-36
calories_total INTEGER NULL - 5-36
cadence_average REAL NULL - 5-36
total_distance REAL NULL - 5-36
pace_average REAL NULL - 5-36
altitude_average REAL NULL - 5-36
altitude_max REAL NULL - 5-36
altitude_min REAL NULL - 5-36
ascent_total REAL NULL - 5-36
descent_total REAL NULL - 5-36
cadence_max REAL NULL - 5-36
speed_max REAL NULL - 5-36
speed_avg REAL NULL - 5-36
power_average REAL NULL - 5-36
power_max REAL NULL - 5-36
steps_total INTEGER NULL - 5-36
strides_total INTEGER NULL {NULL} 33-36
stride_length_average REAL NULL {NULL} 33-36
hr_average INTEGER NULL - 5-36
hr_max INTEGER NULL - 5-36

@training_session_devices 26-36 {PRIMARY KEY(session_id, device_id)}
session_id TEXT NOTNULL {REFERENCES training_sessions (id) ON DELETE CASCADE} 26-36
device_id INTEGER NOTNULL {REFERENCES devices (id)} 26-36
device_role TEXT NOTNULL - 26-36
source_device_name TEXT NULL - 26-36
source_device_serial TEXT NULL - 26-36

@power_best_efforts 34-36 {PRIMARY KEY(id)} {UNIQUE(session_id, sport_type, duration_seconds)}
id TEXT NOTNULL {NOT NULL} 34-36
session_id TEXT NOTNULL {NOT NULL REFERENCES training_sessions(id)ON DELETE CASCADE} 34-36
sport_type TEXT NOTNULL {NOT NULL} 34-36
duration_seconds INTEGER NOTNULL {NOT NULL} 34-36
avg_power_w REAL NOTNULL {NOT NULL} 34-36
effort_start_at INTEGER NOTNULL {NOT NULL} 34-36
session_start_at INTEGER NOTNULL {NOT NULL} 34-36
created_at INTEGER NOTNULL {NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))} 34-36

@capacity_estimates 36-36 {PRIMARY KEY(id)}
id TEXT NOTNULL {NOT NULL} 36
metric_type TEXT NOTNULL {NOT NULL} 36
value REAL NOTNULL {NOT NULL} 36
source TEXT NOTNULL {NOT NULL} 36
session_id TEXT NULL {NULL REFERENCES training_sessions(id)ON DELETE SET NULL} 36
recorded_at INTEGER NOTNULL {NOT NULL} 36
created_at INTEGER NOTNULL {NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))} 36

@tags 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
abstract_tag_id TEXT NOTNULL - 5-36
start_time DATETIME NOTNULL - 5-36
end_time DATETIME NOTNULL - 5-36
start_day DATETIME NOTNULL - 5-36
end_day DATETIME NOTNULL - 5-36
session_id TEXT NULL - 10-36
comment TEXT NULL - 5-36
integration TEXT NOTNULL - 5-36

@abstract_tags 5-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 5-36
tag_type_code TEXT NOTNULL - 5-36
custom_name TEXT NULL - 5-36
integration TEXT NOTNULL - 5-36
color TEXT NOTNULL - 5-36

@template_tags 19-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 19-36
template_id TEXT NOTNULL - 19-36
abstract_tag_id TEXT NOTNULL {REFERENCES abstract_tags (id)} 19-36
created_date DATETIME NOTNULL - 19-36

@custom_metric_manual_input_values 11-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 11-36
datetime DATETIME NOTNULL - 11-36
metric_name TEXT NOTNULL - 11-36
type TEXT NOTNULL - 11-36
value TEXT NOTNULL - 11-36
training_session_id TEXT NULL - 11-36

@session_links 18-36 {PRIMARY KEY(id)}
id TEXT NOTNULL - 18-36
planned_session_id TEXT NOTNULL - 18-36
training_session_id TEXT NOTNULL - 18-36
link_type INTEGER NOTNULL - 18-36
created_date DATETIME NOTNULL - 18-36
notes TEXT NULL - 18-36

@saved_routes 32-36 {PRIMARY KEY(id)}
id TEXT NOTNULL {NOT NULL} 32-36
name TEXT NOTNULL {NOT NULL} 32-36
sport_type TEXT NOTNULL {NOT NULL} 32-36
source_session_id TEXT NULL {NULL} 32-36
route_hash TEXT NOTNULL {NOT NULL} 32-36
total_distance REAL NULL {NULL} 32-36
elevation_gain REAL NULL {NULL} 32-36
elevation_loss REAL NULL {NULL} 32-36
start_lat REAL NULL {NULL} 32-36
start_lon REAL NULL {NULL} 32-36
end_lat REAL NULL {NULL} 32-36
end_lon REAL NULL {NULL} 32-36
garmin_course_id TEXT NULL {NULL} 32-36
created_at INTEGER NOTNULL {NOT NULL} 32-36
updated_at INTEGER NOTNULL {NOT NULL} 32-36

@route_sections 32-36 {PRIMARY KEY(id)}
id TEXT NOTNULL {NOT NULL} 32-36
route_id TEXT NOTNULL {NOT NULL REFERENCES saved_routes(id)} 32-36
name TEXT NOTNULL {NOT NULL} 32-36
start_index INTEGER NOTNULL {NOT NULL} 32-36
end_index INTEGER NOTNULL {NOT NULL} 32-36
start_lat REAL NOTNULL {NOT NULL} 32-36
start_lon REAL NOTNULL {NOT NULL} 32-36
end_lat REAL NOTNULL {NOT NULL} 32-36
end_lon REAL NOTNULL {NOT NULL} 32-36
distance REAL NULL {NULL} 32-36
elevation_gain REAL NULL {NULL} 32-36
sort_order INTEGER NOTNULL {NOT NULL DEFAULT 0} 32-36
created_at INTEGER NOTNULL {NOT NULL} 32-36

@section_efforts 32-36 {PRIMARY KEY(id)}
id TEXT NOTNULL {NOT NULL} 32-36
section_id TEXT NOTNULL {NOT NULL REFERENCES route_sections(id)} 32-36
session_id TEXT NOTNULL {NOT NULL} 32-36
start_time INTEGER NULL {NULL} 32-36
end_time INTEGER NULL {NULL} 32-36
duration_seconds INTEGER NULL {NULL} 32-36
pace_average REAL NULL {NULL} 32-36
speed_average REAL NULL {NULL} 32-36
hr_average INTEGER NULL {NULL} 32-36
hr_max INTEGER NULL {NULL} 32-36
power_average REAL NULL {NULL} 32-36
cadence_average REAL NULL {NULL} 32-36
is_personal_best INTEGER NOTNULL {NOT NULL DEFAULT 0 CHECK (is_personal_best IN (0, 1))} 32-36
pr_rank INTEGER NULL {NULL} 32-36
created_at INTEGER NOTNULL {NOT NULL} 32-36

@route_session_matches 32-36 {PRIMARY KEY(route_id, session_id)}
route_id TEXT NOTNULL {NOT NULL REFERENCES saved_routes(id)} 32-36
session_id TEXT NOTNULL {NOT NULL} 32-36
similarity_score REAL NULL {NULL} 32-36
matched_at INTEGER NOTNULL {NOT NULL} 32-36

@routes 5-11
id INTEGER NOTNULL {PRIMARY KEY AUTOINCREMENT} 5-11 ai
name TEXT NOTNULL - 5-11
time TEXT NOTNULL - 5-11
type TEXT NOTNULL - 5-11
track_points TEXT NOTNULL - 5-11

@generic_period_entities 13-22 {PRIMARY KEY(type, integration, timestamp)}
timestamp DATETIME NOTNULL - 13-22
value REAL NOTNULL - 13-22
type INTEGER NOTNULL - 13-22
integration INTEGER NOTNULL - 13-22
)SCHEMA";
}

}  // namespace vadavuv::db::schema
