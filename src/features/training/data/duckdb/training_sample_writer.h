#pragma once

#include <QString>

namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::training {

struct TrainingSampleColumns;

// Replaces the stored samples of the session with those of its laps, in one analytical
// transaction: on any failure the session keeps the samples it had. Raises on failure
// (DuckDBStateError "DuckDB is not initialized" before anything is written).
void saveTrainingSessionSamplesToDuckDB(duck::DuckDBService& service, const training::TrainingSession& session);

// The same with columns built beforehand (buildTrainingSampleColumns), so a caller can build
// them before it takes any lock: the session's mapping id, the delete of its old rows and the
// append of the new ones commit together or not at all.
void saveTrainingSampleColumnsToDuckDB(duck::DuckDBService& service, const QString& sessionId,
                                       const TrainingSampleColumns& columns);

}  // namespace vadavuv::training
