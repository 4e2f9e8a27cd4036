#include "features/training/data/duckdb/training_sample_writer.h"

#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/mapping/duckdb_mapping.h"
#include "features/training/data/duckdb/training_sample_columns.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::training {

namespace {
void logFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Failed to save training session samples to DuckDB"), QString::fromUtf8(e.what()));
}
}  // namespace

void saveTrainingSampleColumnsToDuckDB(duck::DuckDBService& service, const QString& sessionId,
                                       const TrainingSampleColumns& columns) {
  if (!service.isInitialized()) throw duck::DuckDBStateError("DuckDB is not initialized");
  try {
    service.executeInTransaction([&](duck::DuckDBConnection& c) {
      const std::int32_t id = duck::getOrCreateDuckDbSessionId(c, sessionId);
      c.execute(QStringLiteral("DELETE FROM training_samples WHERE duckdb_session_id = $1"),
                {duck::DuckValue{int64_t{id}}});
      if (columns.rowCount() == 0) {
        getLogger().debug(QStringLiteral("No samples to save for session ") + sessionId);
        return;
      }
      // Times are unique per session and its old rows are gone, so a plain append holds
      // exactly what an insert-or-replace would.
      std::vector<duck::DuckAppendColumn> append;
      append.reserve(kStoredSampleColumnCount + 2);
      append.push_back({QStringLiteral("duckdb_session_id"), duck::DuckColumnType::integer, &id, nullptr, true});
      for (auto& column : columns.appendColumns()) append.push_back(std::move(column));
      c.appendColumns(QStringLiteral("training_samples"), append, columns.rowCount());
    });
  } catch (const std::exception& e) {
    logFailure(e);
    throw;
  }
}

void saveTrainingSessionSamplesToDuckDB(duck::DuckDBService& service, const training::TrainingSession& session) {
  if (!service.isInitialized()) throw duck::DuckDBStateError("DuckDB is not initialized");
  TrainingSampleColumns columns;
  try {
    columns = buildTrainingSampleColumns(session);
  } catch (const std::exception& e) {
    logFailure(e);
    throw;
  }
  saveTrainingSampleColumnsToDuckDB(service, session.id, columns);
}

}  // namespace vadavuv::duck
