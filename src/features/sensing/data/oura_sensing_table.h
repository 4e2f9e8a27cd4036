#pragma once

// One merged Oura vital-sign record (cardiovascular age, VO2max, SpO2) of one day per row,
// keyed by its time.
#include "data/table/table_macros.h"

namespace vadavuv::sensing {

#define VADAVUV_OURA_SENSING_COLUMNS(C) \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(timestamp, "timestamp", ::vadavuv::db::DateTime, Nullable | RowIdKey, "", "") \
  C(cardiovascularAge, "cardiovascular_age", ::vadavuv::db::Real, Nullable, "", "") \
  C(vo2Max, "vo2_max", ::vadavuv::db::Real, Nullable, "", "") \
  C(spo2Percentage, "spo2_percentage", ::vadavuv::db::Real, Nullable, "", "") \
  C(breathingDisturbanceIndex, "breathing_disturbance_index", ::vadavuv::db::Real, Nullable, "", "")

VADAVUV_DB_ROW(OuraSensingEntity, VADAVUV_OURA_SENSING_COLUMNS)
VADAVUV_DB_COMPANION_EX(OuraSensingEntitiesCompanion, OuraSensingEntity, VADAVUV_OURA_SENSING_COLUMNS,
  VADAVUV_DB_INSERT_VALUES(OuraSensingEntitiesCompanion, VADAVUV_OURA_SENSING_COLUMNS)
  /* `timestamp` is the row id: left out or null, SQLite would number the row 1, 2, 3 ... and it
     would read back as a 1970 measurement. The insert form keys such a row at its `date`. */
  static OuraSensingEntitiesCompanion insert(InsertValues v);)

}  // namespace vadavuv::sensing
