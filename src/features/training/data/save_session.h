#pragma once

#include "features/training/data/training_services.h"

#include <QString>

#include <functional>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

struct TrainingSession;

struct SaveTrainingSessionOptions {
  bool shouldOverride = false;        // INSERT OR REPLACE instead of INSERT OR IGNORE
  bool requireDuckDbSamples = false;  // the samples must reach the analytical store
};

using SaveTrainingSessionFunction = std::function<void(const TrainingSession&, SaveTrainingSessionOptions)>;

// Saves a session as relational rows plus analytical samples; a second save of the same id
// replaces it. One outcome: either the session and its samples are stored, or the save raises
// and the version stored before stays as it was (a failed sample write included). Without an
// initialized analytical store (and samples not required) only the rows are written.
SaveTrainingSessionFunction saveTrainingSession(db::Database& database, const TrainingServices& services);
// Gives the session, its sub-sessions and laps new ids and saves the copy.
std::function<void(const TrainingSession&, const QString& newId)> saveTrainingSessionWithId(
    db::Database& database, const TrainingServices& services, SaveTrainingSessionOptions options = {});
// Deletes the session's rows with everything that refers to it (samples, route matches, section
// efforts, tag links, session links) in one relational transaction; the samples after it.
std::function<void(const QString& sessionId)> deleteTrainingSession(db::Database& database, const TrainingServices& services);

}  // namespace vadavuv::training
