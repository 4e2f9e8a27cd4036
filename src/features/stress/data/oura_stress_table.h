/*
 * Declares how an Oura day is stored, with the row type and its companion generated from one
 * column list so that their fields stay the same.
 */
#pragma once

// One day of Oura stress and resilience per row; missing numbers are stored as 0, texts as "".
#include "data/table/table_macros.h"

namespace vadavuv::stress {

// The domain read names these columns in SQL text, so a rename must be made there too. level
// becomes the model's resilienceLevel, while stress and the two contributors reach a domain row
// only when a request names them.
#define VADAVUV_OURA_STRESS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(date, "date", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(stressHigh, "stress_high", ::vadavuv::db::Real, NotNull, "", "") \
  C(recoveryHigh, "recovery_high", ::vadavuv::db::Real, NotNull, "", "") \
  C(daySummary, "day_summary", ::vadavuv::db::Text, NotNull, "", "") \
  C(contributorSleepRecovery, "contributor_sleep_recovery", ::vadavuv::db::Real, NotNull, "", "") \
  C(contributorDaytimeRecovery, "contributor_daytime_recovery", ::vadavuv::db::Real, NotNull, "", "") \
  C(stress, "stress", ::vadavuv::db::Real, NotNull, "", "") \
  C(level, "level", ::vadavuv::db::Text, NotNull, "", "") \
  C(deviceId, "device_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES devices (id)")

VADAVUV_DB_ROW(OuraStressEntity, VADAVUV_OURA_STRESS_COLUMNS)
VADAVUV_DB_COMPANION_EX(OuraStressEntitiesCompanion, OuraStressEntity, VADAVUV_OURA_STRESS_COLUMNS,
  VADAVUV_DB_INSERT_FORM(OuraStressEntitiesCompanion, VADAVUV_OURA_STRESS_COLUMNS))

}  // namespace vadavuv::stress
