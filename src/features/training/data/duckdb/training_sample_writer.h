#pragma once

#include <QString>

namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::duck {

class DuckDBService;

// Replaces the stored samples of the session with those of its laps, in one analytical
// transaction: on any failure the session keeps the samples it had. Raises on failure
// (DuckDBStateError "DuckDB is not initialized" before anything is written).
void saveTrainingSessionSamplesToDuckDB(DuckDBService& service, const training::TrainingSession& session);

}  // namespace vadavuv::duck
