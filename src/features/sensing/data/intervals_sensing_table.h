/*
 * Declares the row type and the write companion of the Intervals.icu vital signs from one shared
 * column list.
 */
#pragma once

// The vital signs of one Intervals.icu wellness day per row; synced_at keeps the first save.
#include "data/table/table_macros.h"

namespace vadavuv::sensing {

// The names differ from Oura's: vo2max and sp_o2 here, vo2_max and spo2_percentage there. The
// default of synced_at is cast because strftime returns text, while the column holds whole
// seconds.
#define VADAVUV_INTERVALS_SENSING_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(hrv, "hrv", ::vadavuv::db::Real, Nullable, "", "") \
  C(rhr, "rhr", ::vadavuv::db::Real, Nullable, "", "") \
  C(vo2max, "vo2max", ::vadavuv::db::Real, Nullable, "", "") \
  C(hrvSdnn, "hrv_sdnn", ::vadavuv::db::Real, Nullable, "", "") \
  C(spO2, "sp_o2", ::vadavuv::db::Real, Nullable, "", "") \
  C(syncedAt, "synced_at", ::vadavuv::db::DateTime, NotNull, "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)", "")

VADAVUV_DB_ROW(IntervalsSensingEntity, VADAVUV_INTERVALS_SENSING_COLUMNS)
VADAVUV_DB_COMPANION_EX(IntervalsSensingEntitiesCompanion, IntervalsSensingEntity, VADAVUV_INTERVALS_SENSING_COLUMNS,
  VADAVUV_DB_INSERT_FORM(IntervalsSensingEntitiesCompanion, VADAVUV_INTERVALS_SENSING_COLUMNS))

}  // namespace vadavuv::sensing
