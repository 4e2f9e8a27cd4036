/*
 * Declares the row type and the write companion of the Polar sensing table from one column list.
 * The list joins temperature and blood oxygen readings in a single wide row, so a day with only
 * one kind of reading leaves the columns of the other null.
 */
#pragma once

// One merged Polar bio-sensing record (temperatures, SpO2) of one day per row.
#include "data/table/table_macros.h"

namespace vadavuv::sensing {

// Only id and date are required; code that reads any other column has to handle null. The types
// are not uniform: blood oxygen is a whole percent, while Oura's spo2_percentage is a real number,
// and the two spo2 deviations from baseline are text, while the temperature deviation is a number.
// start_time serves the readers as the time of the record, with date in its place when it is null.
#define VADAVUV_POLAR_SENSING_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(sourceDeviceId, "source_device_id", ::vadavuv::db::Text, Nullable, "", "") \
  C(measurementType, "measurement_type", ::vadavuv::db::Text, Nullable, "", "") \
  C(sensorLocation, "sensor_location", ::vadavuv::db::Text, Nullable, "", "") \
  C(startTime, "start_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(endTime, "end_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(modifiedTime, "modified_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(temperatureCelsius, "temperature_celsius", ::vadavuv::db::Real, Nullable, "", "") \
  C(recordingTimeDeltaMilliseconds, "recording_time_delta_milliseconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(sleepTimeSkinTemperatureCelsius, "sleep_time_skin_temperature_celsius", ::vadavuv::db::Real, Nullable, "", "") \
  C(deviationFromBaselineCelsius, "deviation_from_baseline_celsius", ::vadavuv::db::Real, Nullable, "", "") \
  C(testStatus, "test_status", ::vadavuv::db::Text, Nullable, "", "") \
  C(bloodOxygenPercent, "blood_oxygen_percent", ::vadavuv::db::Integer, Nullable, "", "") \
  C(spo2Class, "spo2_class", ::vadavuv::db::Text, Nullable, "", "") \
  C(spo2ValueDeviationFromBaseline, "spo2_value_deviation_from_baseline", ::vadavuv::db::Text, Nullable, "", "") \
  C(spo2QualityAveragePercent, "spo2_quality_average_percent", ::vadavuv::db::Integer, Nullable, "", "") \
  C(averageHeartRateBpm, "average_heart_rate_bpm", ::vadavuv::db::Integer, Nullable, "", "") \
  C(heartRateVariabilityMs, "heart_rate_variability_ms", ::vadavuv::db::Integer, Nullable, "", "") \
  C(spo2HrvDeviationFromBaseline, "spo2_hrv_deviation_from_baseline", ::vadavuv::db::Text, Nullable, "", "") \
  C(altitudeMeters, "altitude_meters", ::vadavuv::db::Integer, Nullable, "", "")

VADAVUV_DB_ROW(PolarSensingEntity, VADAVUV_POLAR_SENSING_COLUMNS)
VADAVUV_DB_COMPANION_EX(PolarSensingEntitiesCompanion, PolarSensingEntity, VADAVUV_POLAR_SENSING_COLUMNS,
  VADAVUV_DB_INSERT_FORM(PolarSensingEntitiesCompanion, VADAVUV_POLAR_SENSING_COLUMNS))

}  // namespace vadavuv::sensing
