#pragma once

// The sleep figures of one Intervals.icu wellness day per row. synced_at defaults to the time of
// the first insert, which an upsert without it keeps.
#include "data/table/table_macros.h"

namespace vadavuv::sleep {

#define VADAVUV_INTERVALS_SLEEPS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(sleepSecs, "sleep_secs", ::vadavuv::db::Integer, Nullable, "", "") \
  C(sleepScore, "sleep_score", ::vadavuv::db::Real, Nullable, "", "") \
  C(sleepQuality, "sleep_quality", ::vadavuv::db::Integer, Nullable, "", "") \
  C(avgSleepingHR, "avg_sleeping_h_r", ::vadavuv::db::Real, Nullable, "", "") \
  C(readiness, "readiness", ::vadavuv::db::Real, Nullable, "", "") \
  C(syncedAt, "synced_at", ::vadavuv::db::DateTime, NotNull, "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)", "")

VADAVUV_DB_ROW(IntervalsSleepEntity, VADAVUV_INTERVALS_SLEEPS_COLUMNS)
VADAVUV_DB_COMPANION_EX(IntervalsSleepsCompanion, IntervalsSleepEntity, VADAVUV_INTERVALS_SLEEPS_COLUMNS,
  VADAVUV_DB_INSERT_FORM(IntervalsSleepsCompanion, VADAVUV_INTERVALS_SLEEPS_COLUMNS))

}  // namespace vadavuv::sleep
