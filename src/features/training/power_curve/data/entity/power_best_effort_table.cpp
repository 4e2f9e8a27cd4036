/*
 * Describes the table of best power efforts and builds the records inserted into it.
 */
#include "features/training/power_curve/data/entity/power_best_effort_table.h"

namespace vadavuv::training {

const db::TableDescription& PowerBestEffort::table() {
  // Built once, on first use, so callers share one description and may hold on to the reference.
  // The id is the key; session, sport and duration are listed together as a further column set.
  static const auto t = describeTable(QStringLiteral("power_best_efforts"), columnDescriptions(), {QStringLiteral("id")}, {{QStringLiteral("session_id"), QStringLiteral("sport_type"), QStringLiteral("duration_seconds")}});
  return t;
}

PowerBestEffortsCompanion PowerBestEffortsCompanion::insert(const QString& id, const QString& sessionId, const QString& sportType,
                                                            qint64 durationSeconds, double avgPowerW,
                                                            const QDateTime& effortStartAt, const QDateTime& sessionStartAt,
                                                            db::Value<QDateTime> createdAt) {
  // Takes every column without a default as a required argument, leaving only createdAt optional.
  PowerBestEffortsCompanion c;
  c.id = id;
  c.sessionId = sessionId;
  c.sportType = sportType;
  c.durationSeconds = durationSeconds;
  c.avgPowerW = avgPowerW;
  c.effortStartAt = effortStartAt;
  c.sessionStartAt = sessionStartAt;
  c.createdAt = std::move(createdAt);
  return c;
}

}  // namespace vadavuv::db
