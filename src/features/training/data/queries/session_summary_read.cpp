/*
 * Copies a single training_sessions row into a TrainingSession, reading no other table. Do not
 * pass the result to a save: that deletes the stored sub-sessions and laps and writes back only
 * what the session carries, here none.
 */
#include "features/training/data/queries/session_summary_read.h"

#include "data/table/database.h"
#include "features/training/data/entity/training_session_tables.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>

namespace vadavuv::training {

std::optional<TrainingSession> loadSessionSummary(db::Database& database, const QString& sessionId) {
  try {
    auto row = database.from<training::TrainingSessionEntity>().where(QStringLiteral("id"), sessionId).getSingleOrNull();
    if (!row) return std::nullopt;
    TrainingSession s;
    s.id = row->id;
    s.type = row->type;
    s.integration = row->integration;
    // A missing start becomes the moment of the read, so two reads of such a row differ.
    const DateTime start = row->startTime ? DateTime::fromQDateTime(row->startTime->toUTC()) : DateTime::now().toUtc();
    s.startTime = start;
    s.date = start;
    s.startTimeUtcOffset = 0;
    const qint64 durationSeconds = row->durationSeconds.value_or(0);
    // Without a stored end it is start plus duration: 10:00:00 and 1800 s give 10:30:00. With no
    // duration either, the end equals the start.
    s.endTime = row->endTime ? DateTime::fromQDateTime(row->endTime->toUTC()) : start.plus(seconds(durationSeconds));
    s.duration = seconds(durationSeconds);
    // From here on a missing figure becomes 0 and cannot be told from a stored 0.
    s.totalDistance = row->totalDistance.value_or(0);
    s.caloriesTotal = row->caloriesTotal.value_or(0);
    s.hrAverage = row->hrAverage.value_or(0);
    s.hrMax = row->hrMax.value_or(0);
    s.cadenceAverage = row->cadenceAverage.value_or(0);
    s.speedMax = row->speedMax.value_or(0);
    s.speedAvg = row->speedAvg.value_or(0);
    s.powerAverage = row->powerAverage.value_or(0);
    s.powerMax = row->powerMax.value_or(0);
    return s;
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Session %1 not read: ").arg(sessionId) + QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

}  // namespace vadavuv::training
