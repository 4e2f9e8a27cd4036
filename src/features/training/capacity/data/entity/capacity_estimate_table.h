/*
 * Declares the capacity estimates table from a single column list, which the macros expand into a
 * row type and a companion type for inserts.
 */
#pragma once

#include "data/table/table_macros.h"

namespace vadavuv::training {

// Deleting a session sets session_id to null, so its estimates outlive it. The default of
// created_at is the current time in whole seconds since 1970.
#define VADAVUV_CAPACITY_ESTIMATES_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(metricType, "metric_type", ::vadavuv::db::Text, NotNull, "", "") \
  C(value, "value", ::vadavuv::db::Real, NotNull, "", "") \
  C(source, "source", ::vadavuv::db::Text, NotNull, "", "") \
  C(sessionId, "session_id", ::vadavuv::db::Text, Nullable, "", "REFERENCES training_sessions (id) ON DELETE SET NULL") \
  C(recordedAt, "recorded_at", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(createdAt, "created_at", ::vadavuv::db::DateTime, NotNull, "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)", "")

// Both types take the same list, so a new column is added once there; the insert signature is
// written by hand and has to follow it.
VADAVUV_DB_ROW(CapacityEstimate, VADAVUV_CAPACITY_ESTIMATES_COLUMNS)
VADAVUV_DB_COMPANION_EX(CapacityEstimatesCompanion, CapacityEstimate, VADAVUV_CAPACITY_ESTIMATES_COLUMNS,
  static CapacityEstimatesCompanion insert(const QString& id, const QString& metricType, double value, const QString& source, const QDateTime& recordedAt, ::vadavuv::db::Value<QString> sessionId = {});)


}  // namespace vadavuv::training
