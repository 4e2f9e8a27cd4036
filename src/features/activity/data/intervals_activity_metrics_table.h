#pragma once

// The step count of one Intervals.icu wellness day per row; synced_at keeps the first save.
#include "data/table/table_macros.h"

namespace vadavuv::activity {

#define VADAVUV_INTERVALS_ACTIVITY_METRICS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(steps, "steps", ::vadavuv::db::Integer, Nullable, "", "") \
  C(syncedAt, "synced_at", ::vadavuv::db::DateTime, NotNull, "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)", "")

VADAVUV_DB_ROW(IntervalsActivityMetricsEntity, VADAVUV_INTERVALS_ACTIVITY_METRICS_COLUMNS)
VADAVUV_DB_COMPANION_EX(IntervalsActivityMetricsCompanion, IntervalsActivityMetricsEntity, VADAVUV_INTERVALS_ACTIVITY_METRICS_COLUMNS,
  VADAVUV_DB_INSERT_FORM(IntervalsActivityMetricsCompanion, VADAVUV_INTERVALS_ACTIVITY_METRICS_COLUMNS))

}  // namespace vadavuv::activity
