#include "features/training/data/duckdb/training_sample_writer.h"

#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_worker.h"
#include "data/duckdb/mapping/duckdb_mapping.h"
#include "features/training/data/duckdb/training_sample_columns.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"

#include <stdexcept>

namespace vadavuv::training {

namespace {

void logFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Failed to save training session samples to DuckDB"), QString::fromUtf8(e.what()));
}

// The session's old rows deleted and its new ones appended, inside the caller's transaction.
void writeRows(duck::DuckDBConnection& c, const QString& sessionId, const TrainingSampleColumns& columns) {
  const std::int32_t id = duck::getOrCreateDuckDbSessionId(c, sessionId);
  c.execute(QStringLiteral("DELETE FROM training_samples WHERE duckdb_session_id = $1"), {duck::DuckValue{int64_t{id}}});
  if (columns.rowCount() == 0) {
    getLogger().debug(QStringLiteral("No samples to save for session ") + sessionId);
    return;
  }
  // Times are unique per session and its old rows are gone, so a plain append holds exactly
  // what an insert-or-replace would.
  std::vector<duck::DuckAppendColumn> append;
  append.reserve(kStoredSampleColumnCount + 2);
  append.push_back({QStringLiteral("duckdb_session_id"), duck::DuckColumnType::integer, &id, nullptr, true});
  for (auto& column : columns.appendColumns()) append.push_back(std::move(column));
  c.appendColumns(QStringLiteral("training_samples"), append, columns.rowCount());
}

// Ends a pending write that is not to commit; the transaction's rollback follows.
struct NotCommitted : std::runtime_error {
  NotCommitted() : std::runtime_error("The save did not reach its commit; its samples were rolled back") {}
};

}  // namespace

void ensurePendingSessionSavesTable(duck::DuckDBConnection& connection) {
  connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS pending_session_saves (sqlite_session_id VARCHAR "
                                    "PRIMARY KEY, relational_state VARCHAR NOT NULL)"));
}

void saveTrainingSampleColumnsToDuckDB(duck::DuckDBService& service, const QString& sessionId,
                                       const TrainingSampleColumns& columns) {
  if (!service.isInitialized()) throw duck::DuckDBStateError("DuckDB is not initialized");
  try {
    service.executeInTransaction([&](duck::DuckDBConnection& c) { writeRows(c, sessionId, columns); });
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

PendingSampleWrite::PendingSampleWrite(duck::DuckDBService& service, const QString& sessionId,
                                       const TrainingSampleColumns& columns) {
  if (!service.isInitialized()) throw duck::DuckDBStateError("DuckDB is not initialized");
  std::shared_future<std::optional<QString>> decision = decision_.get_future().share();
  // The transaction runs as one job on the analytical worker; this helper thread only waits
  // for it, so the caller's thread is free until commit().
  outcome_ = std::async(std::launch::async, [&service, sessionId, &columns, decision] {
    service.executeInTransaction([&](duck::DuckDBConnection& c) {
      writeRows(c, sessionId, columns);
      const std::optional<QString> relationalState = decision.get();
      if (!relationalState) throw NotCommitted();
      ensurePendingSessionSavesTable(c);
      c.execute(QStringLiteral("INSERT OR REPLACE INTO pending_session_saves VALUES ($1, $2)"),
                {duck::DuckValue{sessionId}, duck::DuckValue{*relationalState}});
    });
  });
  awaited_ = std::make_unique<duck::WorkerAwaitsThisThread>();
}

PendingSampleWrite::~PendingSampleWrite() {
  if (decided_) return;
  try {
    decide(std::nullopt);
  } catch (...) {
    // Rolled back either way; the failure that ends the save is the caller's to report.
  }
}

void PendingSampleWrite::decide(std::optional<QString> relationalState) {
  decided_ = true;
  awaited_.reset();
  decision_.set_value(std::move(relationalState));
  outcome_.get();
}

void PendingSampleWrite::commit(const QString& relationalState) {
  if (decided_) throw duck::DuckDBStateError("The sample write was already decided");
  try {
    decide(relationalState);
  } catch (const std::exception& e) {
    logFailure(e);
    throw;
  }
}

}  // namespace vadavuv::training
