#pragma once

#include "features/training/data/training_services.h"

#include "features/training/data/duckdb/sample_column.h"
#include "features/training/model/session_model.h"
#include "utils/date_time.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// Whether the store holds a session with this id.
bool isTrainingSessionStored(db::Database& database, const QString& sessionId);
// The ids of the sessions starting from `from` to `to` (both included, whole seconds), earliest first.
std::vector<QString> sessionIdsStartingBetween(db::Database& database, const DateTime& from, const DateTime& to);
// The sport types the stored sessions name, each once, in order; blank types left out.
QStringList storedSportTypes(db::Database& database);

// One session with its sub-sessions, laps, device and samples, read table by table; none when
// no session has the id. Sample loading never fails the read (the laps then carry no samples).
std::function<std::optional<TrainingSession>()> getTrainingSessionById(db::Database& database, const TrainingServices& services, const QString& sessionId);

// The sessions with these ids, in the given order (unknown ids left out), samples loaded in one read.
std::function<std::vector<TrainingSession>()> getTrainingSessionsByIds(db::Database& database, const TrainingServices& services, const QStringList& ids);
// Sessions starting between start and end + 24 h (both included), optionally of one integration
// (its stored name), with every sample series.
std::function<std::vector<TrainingSession>(const QDateTime& start, const QDateTime& end,
                                           const std::optional<QString>& integration)>
getTrainingSessionsForRange(db::Database& database, const TrainingServices& services);
// As getTrainingSessionById, after checking the sample-series names (std::invalid_argument
// "Invalid sample column: <name>"); every series is read.
std::function<std::optional<TrainingSession>()> getTrainingSessionByIdWithSamples(db::Database& database, const TrainingServices& services,
                                                                                  const QString& sessionId,
                                                                                  const QStringList& sampleColumns);
// Every session, newest first, without samples.
std::function<std::vector<TrainingSession>()> readSessions(db::Database& database, const TrainingServices& services);

// As above with only the given sample series read (the other series stay empty).
std::vector<TrainingSession> loadTrainingSessionsByIds(db::Database& database, const TrainingServices& services, const QStringList& ids,
                                                       const training::SampleColumnSet& columns);

}  // namespace vadavuv::training
