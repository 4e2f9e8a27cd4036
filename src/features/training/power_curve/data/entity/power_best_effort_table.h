/*
 * Declares the row type and the insert companion for best power efforts, both generated from a
 * single column list so that their fields cannot drift apart.
 */
#pragma once

#include "data/table/table_macros.h"

namespace vadavuv::training {

// Each entry gives the member, SQL name, type, nullability, default and constraint. Rows refer to
// a training session and are declared to go when it is deleted. The created_at default is cast
// because strftime returns text, while the column keeps integer Unix seconds.
#define VADAVUV_POWER_BEST_EFFORTS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(sessionId, "session_id", ::vadavuv::db::Text, NotNull, "", "REFERENCES training_sessions (id) ON DELETE CASCADE") \
  C(sportType, "sport_type", ::vadavuv::db::Text, NotNull, "", "") \
  C(durationSeconds, "duration_seconds", ::vadavuv::db::Integer, NotNull, "", "") \
  C(avgPowerW, "avg_power_w", ::vadavuv::db::Real, NotNull, "", "") \
  C(effortStartAt, "effort_start_at", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(sessionStartAt, "session_start_at", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(createdAt, "created_at", ::vadavuv::db::DateTime, NotNull, "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)", "")

VADAVUV_DB_ROW(PowerBestEffort, VADAVUV_POWER_BEST_EFFORTS_COLUMNS)
VADAVUV_DB_COMPANION_EX(PowerBestEffortsCompanion, PowerBestEffort, VADAVUV_POWER_BEST_EFFORTS_COLUMNS,
  static PowerBestEffortsCompanion insert(const QString& id, const QString& sessionId, const QString& sportType, qint64 durationSeconds, double avgPowerW, const QDateTime& effortStartAt, const QDateTime& sessionStartAt, ::vadavuv::db::Value<QDateTime> createdAt = {});)


}  // namespace vadavuv::training
