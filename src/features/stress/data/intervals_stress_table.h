/*
 * Declares the stored wellness ratings through one column list, from which the row type and its
 * companion are both generated.
 */
#pragma once

// The subjective ratings of one Intervals.icu wellness day per row; synced_at keeps the first save.
#include "data/table/table_macros.h"

namespace vadavuv::stress {

// The ratings are nullable, so an unanswered one stays distinct from 0 and the domain read passes
// it on as JSON null. In synced_at, strftime yields text, hence the cast to whole epoch seconds.
#define VADAVUV_INTERVALS_STRESSES_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(stress, "stress", ::vadavuv::db::Integer, Nullable, "", "") \
  C(fatigue, "fatigue", ::vadavuv::db::Integer, Nullable, "", "") \
  C(soreness, "soreness", ::vadavuv::db::Integer, Nullable, "", "") \
  C(mood, "mood", ::vadavuv::db::Text, Nullable, "", "") \
  C(syncedAt, "synced_at", ::vadavuv::db::DateTime, NotNull, "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)", "")

VADAVUV_DB_ROW(IntervalsStressEntity, VADAVUV_INTERVALS_STRESSES_COLUMNS)
VADAVUV_DB_COMPANION_EX(IntervalsStressesCompanion, IntervalsStressEntity, VADAVUV_INTERVALS_STRESSES_COLUMNS,
  VADAVUV_DB_INSERT_FORM(IntervalsStressesCompanion, VADAVUV_INTERVALS_STRESSES_COLUMNS))

}  // namespace vadavuv::stress
