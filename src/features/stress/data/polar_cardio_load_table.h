/*
 * Declares how a Polar day is stored, with the row type and its companion generated from one
 * column list; stress_reads.cpp turns its rows into the shared stress model.
 */
#pragma once

// One day of Polar cardio load per row, keyed by the day's ISO-8601 text and "_polar".
#include "data/table/table_macros.h"

namespace vadavuv::stress {

// The load figures are NotNull here though the model holds them as optionals: a Polar row sets
// them all, and rows of other providers leave them empty. The domain read selects these columns by
// name in SQL text and takes them by position, so a rename must be made there too.
#define VADAVUV_POLAR_CARDIO_LOAD_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(cardioLoadStatus, "cardio_load_status", ::vadavuv::db::Text, NotNull, "", "") \
  C(cardioLoad, "cardio_load", ::vadavuv::db::Real, NotNull, "", "") \
  C(strain, "strain", ::vadavuv::db::Real, NotNull, "", "") \
  C(tolerance, "tolerance", ::vadavuv::db::Real, NotNull, "", "") \
  C(cardioLoadRatio, "cardio_load_ratio", ::vadavuv::db::Real, NotNull, "", "") \
  C(veryLowLevel, "very_low_level", ::vadavuv::db::Real, NotNull, "", "") \
  C(lowLevel, "low_level", ::vadavuv::db::Real, NotNull, "", "") \
  C(mediumLevel, "medium_level", ::vadavuv::db::Real, NotNull, "", "") \
  C(highLevel, "high_level", ::vadavuv::db::Real, NotNull, "", "") \
  C(veryHighLevel, "very_high_level", ::vadavuv::db::Real, NotNull, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

VADAVUV_DB_ROW(PolarCardioLoadEntity, VADAVUV_POLAR_CARDIO_LOAD_COLUMNS)
VADAVUV_DB_COMPANION_EX(PolarCardioLoadEntitiesCompanion, PolarCardioLoadEntity, VADAVUV_POLAR_CARDIO_LOAD_COLUMNS,
  VADAVUV_DB_INSERT_FORM(PolarCardioLoadEntitiesCompanion, VADAVUV_POLAR_CARDIO_LOAD_COLUMNS))

}  // namespace vadavuv::stress
