/*
 * Supplies the table description for the capacity estimates and the helper that fills a row to
 * insert, both resting on the column list in the header.
 */
#include "features/training/capacity/data/entity/capacity_estimate_table.h"

namespace vadavuv::training {

const db::TableDescription& CapacityEstimate::table() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const auto t = describeTable(QStringLiteral("capacity_estimates"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

CapacityEstimatesCompanion CapacityEstimatesCompanion::insert(const QString& id, const QString& metricType, double value,
                                                              const QString& source, const QDateTime& recordedAt,
                                                              db::Value<QString> sessionId) {
  // createdAt is left untouched here; the column list gives it a default.
  CapacityEstimatesCompanion c;
  c.id = id;
  c.metricType = metricType;
  c.value = value;
  c.source = source;
  c.recordedAt = recordedAt;
  c.sessionId = std::move(sessionId);
  return c;
}

}  // namespace vadavuv::db
