/*
 * Declares the columns of the training sessions, their sub-sessions, laps and linked devices as
 * macro lists, and has a row macro make a C++ type from each list. Readers then work with those
 * types: map() fills one from a query row, under a table alias when one is given, and table()
 * describes its table to code that builds SQL. The table name and key columns are not here but in
 * the matching source file. Sub-sessions, laps and device links point to their session through
 * session_id, and a lap also names its sub-session.
 */
#pragma once

#include "data/table/table_macros.h"

namespace vadavuv::training {

// An entry gives the C++ field, the SQL column, the value type, whether null is allowed, and two
// SQL texts, the last of which holds a foreign key clause where there is one. The range query lets
// a variable's column into its SQL only if table() declares it, so a column removed here silently
// drops out of that query's selection. Lines are joined by their closing backslash before comments
// are recognised, so a // comment inside the list would swallow the entries after it. A date-time
// column holds whole seconds, as the range reader takes it.
#define VADAVUV_TRAINING_SESSIONS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(type, "type", ::vadavuv::db::Text, NotNull, "", "") \
  C(integration, "integration", ::vadavuv::db::Text, NotNull, "", "") \
  C(day, "day", ::vadavuv::db::Text, Nullable, "", "") \
  C(startTime, "start_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(startTimeUtcOffset, "start_time_utc_offset", ::vadavuv::db::Integer, Nullable, "", "") \
  C(endTime, "end_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(notes, "notes", ::vadavuv::db::Text, Nullable, "", "") \
  C(triggerMethod, "trigger_method", ::vadavuv::db::Text, Nullable, "", "") \
  C(durationSeconds, "duration_seconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(caloriesTotal, "calories_total", ::vadavuv::db::Integer, Nullable, "", "") \
  C(totalDistance, "total_distance", ::vadavuv::db::Real, Nullable, "", "") \
  C(paceAverage, "pace_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(altitudeAverage, "altitude_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(altitudeMax, "altitude_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(altitudeMin, "altitude_min", ::vadavuv::db::Real, Nullable, "", "") \
  C(ascentTotal, "ascent_total", ::vadavuv::db::Real, Nullable, "", "") \
  C(descentTotal, "descent_total", ::vadavuv::db::Real, Nullable, "", "") \
  C(cadenceAverage, "cadence_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(cadenceMax, "cadence_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(speedMax, "speed_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(speedAvg, "speed_avg", ::vadavuv::db::Real, Nullable, "", "") \
  C(powerAverage, "power_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(powerMax, "power_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(stepsTotal, "steps_total", ::vadavuv::db::Integer, Nullable, "", "") \
  C(stridesTotal, "strides_total", ::vadavuv::db::Integer, Nullable, "", "") \
  C(strideLengthAverage, "stride_length_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(hrAverage, "hr_average", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrMax, "hr_max", ::vadavuv::db::Integer, Nullable, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, NotNull, "", "REFERENCES devices (id)") \
  C(polarCardioLoad, "polar_cardio_load", ::vadavuv::db::Real, Nullable, "", "") \
  C(polarMuscleLoad, "polar_muscle_load", ::vadavuv::db::Real, Nullable, "", "") \
  C(polarPerceivedLoad, "polar_perceived_load", ::vadavuv::db::Real, Nullable, "", "") \
  C(polarRpe, "polar_rpe", ::vadavuv::db::Integer, Nullable, "", "") \
  C(polarCardioLoadInterpretation, "polar_cardio_load_interpretation", ::vadavuv::db::Text, Nullable, "", "") \
  C(polarMuscleLoadInterpretation, "polar_muscle_load_interpretation", ::vadavuv::db::Text, Nullable, "", "") \
  C(polarPerceivedLoadInterpretation, "polar_perceived_load_interpretation", ::vadavuv::db::Text, Nullable, "", "") \
  C(userRpe, "user_rpe", ::vadavuv::db::Text, Nullable, "", "") \
  C(exerciseLoad, "exercise_load", ::vadavuv::db::Real, Nullable, "", "") \
  C(primaryBenefit, "primary_benefit", ::vadavuv::db::Text, Nullable, "", "") \
  C(anaerobicTrainingEffect, "anaerobic_training_effect", ::vadavuv::db::Real, Nullable, "", "") \
  C(aerobicTrainingEffect, "aerobic_training_effect", ::vadavuv::db::Real, Nullable, "", "") \
  C(vo2Max, "vo2_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(proteinPercentage, "protein_percentage", ::vadavuv::db::Real, Nullable, "", "") \
  C(fatPercentage, "fat_percentage", ::vadavuv::db::Real, Nullable, "", "") \
  C(carbsPercentage, "carbs_percentage", ::vadavuv::db::Real, Nullable, "", "") \
  C(runningIndex, "running_index", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrPaceFactor, "hr_pace_factor", ::vadavuv::db::Real, Nullable, "", "") \
  C(hrPowerFactor, "hr_power_factor", ::vadavuv::db::Real, Nullable, "", "") \
  C(decoupling, "decoupling", ::vadavuv::db::Real, Nullable, "", "") \
  C(runningEconomy, "running_economy", ::vadavuv::db::Real, Nullable, "", "") \
  C(hrZone1, "hr_zone1", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrZone2, "hr_zone2", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrZone3, "hr_zone3", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrZone4, "hr_zone4", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrZone5, "hr_zone5", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrZone6, "hr_zone6", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrZone7, "hr_zone7", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrZone8, "hr_zone8", ::vadavuv::db::Integer, Nullable, "", "")

// The row macro takes the type's name and its list, so the list must be defined first; table() is
// then written out in the source file, and a type added here needs its definition there as well.
// The lists below follow the same scheme. The lap type goes through the extended form, whose last
// argument adds a member function to the type. Of the lists that point to a session, the device
// links alone declare a foreign key with ON DELETE CASCADE; the session_id of sub-sessions and
// laps carries no such clause, so these lists do not make the database remove them with their
// session.
VADAVUV_DB_ROW(TrainingSessionEntity, VADAVUV_TRAINING_SESSIONS_COLUMNS)

#define VADAVUV_TRAINING_SESSION_SESSIONS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(sessionId, "session_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(type, "type", ::vadavuv::db::Text, NotNull, "", "") \
  C(startTime, "start_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(endTime, "end_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(notes, "notes", ::vadavuv::db::Text, Nullable, "", "") \
  C(triggerMethod, "trigger_method", ::vadavuv::db::Text, Nullable, "", "") \
  C(durationSeconds, "duration_seconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(caloriesTotal, "calories_total", ::vadavuv::db::Integer, Nullable, "", "") \
  C(totalDistance, "total_distance", ::vadavuv::db::Real, Nullable, "", "") \
  C(paceAverage, "pace_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(altitudeAverage, "altitude_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(altitudeMax, "altitude_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(altitudeMin, "altitude_min", ::vadavuv::db::Real, Nullable, "", "") \
  C(ascentTotal, "ascent_total", ::vadavuv::db::Real, Nullable, "", "") \
  C(descentTotal, "descent_total", ::vadavuv::db::Real, Nullable, "", "") \
  C(cadenceAverage, "cadence_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(cadenceMax, "cadence_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(speedMax, "speed_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(speedAvg, "speed_avg", ::vadavuv::db::Real, Nullable, "", "") \
  C(powerAverage, "power_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(powerMax, "power_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(stepsTotal, "steps_total", ::vadavuv::db::Integer, Nullable, "", "") \
  C(stridesTotal, "strides_total", ::vadavuv::db::Integer, Nullable, "", "") \
  C(strideLengthAverage, "stride_length_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(hrAverage, "hr_average", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrMax, "hr_max", ::vadavuv::db::Integer, Nullable, "", "") \
  C(exerciseLoad, "exercise_load", ::vadavuv::db::Real, Nullable, "", "") \
  C(primaryBenefit, "primary_benefit", ::vadavuv::db::Text, Nullable, "", "") \
  C(anaerobicTrainingEffect, "anaerobic_training_effect", ::vadavuv::db::Real, Nullable, "", "") \
  C(aerobicTrainingEffect, "aerobic_training_effect", ::vadavuv::db::Real, Nullable, "", "") \
  C(vo2Max, "vo2_max", ::vadavuv::db::Real, Nullable, "", "")

VADAVUV_DB_ROW(TrainingSessionSessionEntity, VADAVUV_TRAINING_SESSION_SESSIONS_COLUMNS)

#define VADAVUV_TRAINING_SESSION_LAPS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(sessionId, "session_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(subSessionId, "sub_session_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(startTime, "start_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(endTime, "end_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(type, "type", ::vadavuv::db::Text, Nullable, "", "") \
  C(notes, "notes", ::vadavuv::db::Text, Nullable, "", "") \
  C(triggerMethod, "trigger_method", ::vadavuv::db::Text, Nullable, "", "") \
  C(durationSeconds, "duration_seconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(caloriesTotal, "calories_total", ::vadavuv::db::Integer, Nullable, "", "") \
  C(cadenceAverage, "cadence_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(totalDistance, "total_distance", ::vadavuv::db::Real, Nullable, "", "") \
  C(paceAverage, "pace_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(altitudeAverage, "altitude_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(altitudeMax, "altitude_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(altitudeMin, "altitude_min", ::vadavuv::db::Real, Nullable, "", "") \
  C(ascentTotal, "ascent_total", ::vadavuv::db::Real, Nullable, "", "") \
  C(descentTotal, "descent_total", ::vadavuv::db::Real, Nullable, "", "") \
  C(cadenceMax, "cadence_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(speedMax, "speed_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(speedAvg, "speed_avg", ::vadavuv::db::Real, Nullable, "", "") \
  C(powerAverage, "power_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(powerMax, "power_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(stepsTotal, "steps_total", ::vadavuv::db::Integer, Nullable, "", "") \
  C(stridesTotal, "strides_total", ::vadavuv::db::Integer, Nullable, "", "") \
  C(strideLengthAverage, "stride_length_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(hrAverage, "hr_average", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrMax, "hr_max", ::vadavuv::db::Integer, Nullable, "", "")

VADAVUV_DB_ROW_EX(SessionLap, VADAVUV_TRAINING_SESSION_LAPS_COLUMNS,
  /* The same lap under another sub-session. */ SessionLap copyWith(const QString& newSubSessionId) const;)

#define VADAVUV_TRAINING_SESSION_DEVICES_COLUMNS(C) \
  C(sessionId, "session_id", ::vadavuv::db::Text, NotNull, "", "REFERENCES training_sessions (id) ON DELETE CASCADE") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, NotNull, "", "REFERENCES devices (id)") \
  C(deviceRole, "device_role", ::vadavuv::db::Text, NotNull, "", "") \
  C(sourceDeviceName, "source_device_name", ::vadavuv::db::Text, Nullable, "", "") \
  C(sourceDeviceSerial, "source_device_serial", ::vadavuv::db::Text, Nullable, "", "")

VADAVUV_DB_ROW(TrainingSessionDeviceEntity, VADAVUV_TRAINING_SESSION_DEVICES_COLUMNS)


}  // namespace vadavuv::training
