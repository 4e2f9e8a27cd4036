#include "features/training/data/duckdb/training_sample_writer.h"

#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_worker.h"
#include "data/duckdb/duckdb_value.h"
#include "data/duckdb/mapping/duckdb_mapping.h"
#include "features/training/data/duckdb/training_sample_columns.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace vadavuv::training {

namespace {

void logFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Failed to save training session samples to DuckDB"), QString::fromUtf8(e.what()));
}

// The columns of the table that hold values, in the table's order, quoted for SQL.
QStringList valueColumns(duck::DuckDBConnection& c) {
  const auto r = c.query(QStringLiteral(
      "SELECT column_name FROM duckdb_columns() WHERE schema_name = 'main' AND table_name = 'training_samples' "
      "AND column_name NOT IN ('duckdb_session_id', 'timestamp') ORDER BY column_index"));
  QStringList out;
  for (const auto& row : r.rows) {
    QString name = duck::toText(row.at(0)).value_or(QString());
    out << QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
  }
  return out;
}

// Replaces a stored session's rows with the new ones: the times that stay keep their rows and
// take the new values, the others are deleted or appended. Deleting every row and appending the
// same keys again cost a re-save two to three times a first save: the delete of the keyed rows,
// then a commit in which both indexes (the primary key and the time index) take every key out
// and put it back. An update of the value columns leaves both indexes untouched. The outcome is
// the same rows.
void replaceStoredRows(duck::DuckDBConnection& c, std::int32_t id, const TrainingSampleColumns& columns) {
  const QString staged = QStringLiteral("training_samples_replacement");
  c.execute(QStringLiteral("CREATE OR REPLACE TEMP TABLE %1 AS SELECT * EXCLUDE (duckdb_session_id) FROM "
                           "training_samples LIMIT 0").arg(staged));
  c.appendColumns(staged, columns.appendColumns(), columns.rowCount());
  const std::vector<duck::DuckValue> session{duck::DuckValue{int64_t{id}}};
  c.execute(QStringLiteral("DELETE FROM training_samples WHERE duckdb_session_id = $1 AND timestamp NOT IN "
                           "(SELECT timestamp FROM %1)").arg(staged),
            session);
  QStringList sets;
  for (const QString& column : valueColumns(c)) sets << QStringLiteral("%1 = r.%1").arg(column);
  c.execute(QStringLiteral("UPDATE training_samples SET %1 FROM %2 r WHERE training_samples.duckdb_session_id = $1 "
                           "AND training_samples.timestamp = r.timestamp")
                .arg(sets.join(QStringLiteral(", ")), staged),
            session);
  c.execute(QStringLiteral("INSERT INTO training_samples BY NAME SELECT $1::INTEGER AS duckdb_session_id, r.* FROM "
                           "%1 r WHERE r.timestamp NOT IN (SELECT timestamp FROM training_samples WHERE "
                           "duckdb_session_id = $1)").arg(staged),
            session);
  c.execute(QStringLiteral("DROP TABLE %1").arg(staged));
}

// The session's rows replaced by its new ones, inside the caller's transaction; `id` its mapping
// id, `created` when drawn in this transaction.
void writeRows(duck::DuckDBConnection& c, const QString& sessionId, std::int32_t id, bool created,
               const TrainingSampleColumns& columns) {
  // A first save draws a new id, under which nothing is stored: no look needed.
  const bool stored =
      !created && c.query(QStringLiteral("SELECT 1 FROM training_samples WHERE duckdb_session_id = $1 LIMIT 1"),
                          {duck::DuckValue{int64_t{id}}})
                          .size() > 0;
  if (columns.rowCount() == 0) {
    if (stored)
      c.execute(QStringLiteral("DELETE FROM training_samples WHERE duckdb_session_id = $1"),
                {duck::DuckValue{int64_t{id}}});
    getLogger().debug(QStringLiteral("No samples to save for session ") + sessionId);
    return;
  }
  if (stored) {
    replaceStoredRows(c, id, columns);
    return;
  }
  // Times are unique per session and none is stored, so a plain append holds exactly what an
  // insert-or-replace would.
  std::vector<duck::DuckAppendColumn> append;
  append.reserve(kStoredSampleColumnCount + 2);
  append.push_back({QStringLiteral("duckdb_session_id"), duck::DuckColumnType::integer, &id, nullptr, true});
  for (auto& column : columns.appendColumns()) append.push_back(std::move(column));
  c.appendColumns(QStringLiteral("training_samples"), append, columns.rowCount());
}

QStringList idsOf(const std::vector<SessionSampleColumns>& sessions) {
  QStringList ids;
  for (const SessionSampleColumns& s : sessions) ids << s.sessionId;
  return ids;
}

std::future<std::vector<SessionSampleColumns>> ready(const std::vector<SessionSampleColumns>& sessions) {
  std::promise<std::vector<SessionSampleColumns>> columns;
  columns.set_value(sessions);
  return columns.get_future();
}

// The journal's statements take a group's rows a few hundred at a time: each statement costs a
// fraction of a millisecond of its own.
constexpr qsizetype kJournalParametersPerStatement = 400;

void deleteJournalRows(duck::DuckDBConnection& c, const QStringList& sessionIds) {
  for (qsizetype from = 0; from < sessionIds.size(); from += kJournalParametersPerStatement) {
    const qsizetype to = std::min(sessionIds.size(), from + kJournalParametersPerStatement);
    QStringList marks;
    std::vector<duck::DuckValue> parameters;
    for (qsizetype i = from; i < to; ++i) {
      marks << QStringLiteral("$%1").arg(parameters.size() + 1);
      parameters.push_back(duck::DuckValue{sessionIds.at(i)});
    }
    c.execute(QStringLiteral("DELETE FROM pending_session_saves WHERE sqlite_session_id IN (") +
                  marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
              parameters);
  }
}

// Plain inserts, the sessions' rows being deleted: half what an insert-or-replace of the same
// rows costs after a large append.
void insertJournalRows(duck::DuckDBConnection& c, const std::vector<std::pair<QString, QString>>& states) {
  const std::size_t rowsPerStatement = kJournalParametersPerStatement / 2;
  for (std::size_t from = 0; from < states.size(); from += rowsPerStatement) {
    const std::size_t to = std::min(states.size(), from + rowsPerStatement);
    QStringList values;
    std::vector<duck::DuckValue> parameters;
    for (std::size_t i = from; i < to; ++i) {
      values << QStringLiteral("($%1, $%2)").arg(parameters.size() + 1).arg(parameters.size() + 2);
      parameters.push_back(duck::DuckValue{states[i].first});
      parameters.push_back(duck::DuckValue{states[i].second});
    }
    c.execute(QStringLiteral("INSERT INTO pending_session_saves VALUES ") + values.join(QStringLiteral(", ")),
              parameters);
  }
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

void recordPendingSessionDelete(duck::DuckDBConnection& connection, const QString& sessionId) {
  ensurePendingSessionSavesTable(connection);
  connection.execute(QStringLiteral("INSERT OR REPLACE INTO pending_session_saves VALUES ($1, $2)"),
                     {duck::DuckValue{sessionId}, duck::DuckValue{QString::fromLatin1(kSessionDeletePendingState)}});
}

void clearPendingSessionSaves(duck::DuckDBService& service, const QStringList& sessionIds) {
  if (sessionIds.isEmpty() || !service.isInitialized()) return;
  // No save waits for its journal's clearing: statements after it find it done, and journal
  // rows a crash leaves behind match their sessions, which the next start clears.
  const qsizetype count = sessionIds.size();
  service.postInTransaction(
      [sessionIds](duck::DuckDBConnection& c) { deleteJournalRows(c, sessionIds); },
      [count](const std::exception& e) {
        getLogger().warning(QStringLiteral("Could not clear the save journal of %1 sessions; the next start does").arg(count),
                            QString::fromUtf8(e.what()));
      });
}

void saveTrainingSampleColumnsToDuckDB(duck::DuckDBService& service, const QString& sessionId,
                                       const TrainingSampleColumns& columns) {
  if (!service.isInitialized()) throw duck::DuckDBStateError("DuckDB is not initialized");
  try {
    service.executeInTransaction([&](duck::DuckDBConnection& c) {
      bool created = false;
      const std::int32_t id = duck::getOrCreateDuckDbSessionId(c, sessionId, created);
      writeRows(c, sessionId, id, created, columns);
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

PendingSampleWrite::PendingSampleWrite(duck::DuckDBService& service, const QString& sessionId,
                                       const TrainingSampleColumns& columns)
    : PendingSampleWrite(service, std::vector<SessionSampleColumns>{{sessionId, &columns}}) {}

PendingSampleWrite::PendingSampleWrite(duck::DuckDBService& service, std::vector<SessionSampleColumns> sessions)
    : PendingSampleWrite(service, idsOf(sessions), ready(sessions)) {}

PendingSampleWrite::PendingSampleWrite(duck::DuckDBService& service, const QStringList& sessionIds,
                                       std::future<std::vector<SessionSampleColumns>> columns)
    : ids_(sessionIds) {
  if (!service.isInitialized()) throw duck::DuckDBStateError("DuckDB is not initialized");
  std::shared_future<Decision> decision = decision_.get_future().share();
  auto pending = std::make_shared<std::future<std::vector<SessionSampleColumns>>>(std::move(columns));
  awaited_ = std::make_unique<duck::WorkerAwaitsThisThread>();
  // The transaction runs as one job queued on the analytical worker, so the caller's thread is
  // free until commit(); no thread of its own has to start first. Nothing can fail once it is
  // queued.
  outcome_ = service.startInTransaction([sessionIds, decision, pending](duck::DuckDBConnection& c) {
    auto mapping = duck::getOrCreateDuckDbSessionIds(c, sessionIds);
    // The sessions' old journal rows go while their columns may still be in the making; the
    // decision brings their new ones.
    ensurePendingSessionSavesTable(c);
    deleteJournalRows(c, sessionIds);
    for (const SessionSampleColumns& s : pending->get()) {
      auto& [id, created] = mapping.at(s.sessionId);
      writeRows(c, s.sessionId, id, created, *s.columns);
      created = false;  // a second save of the same session in the group finds the first's rows
    }
    const Decision states = decision.get();
    if (!states) throw NotCommitted();
    insertJournalRows(c, *states);
  });
}

PendingSampleWrite::~PendingSampleWrite() {
  if (decided_) return;
  try {
    decide(std::nullopt);
  } catch (...) {
    // Rolled back either way; the failure that ends the save is the caller's to report.
  }
}

void PendingSampleWrite::decide(Decision relationalStates) {
  decided_ = true;
  awaited_.reset();
  decision_.set_value(std::move(relationalStates));
  outcome_.get();
}

void PendingSampleWrite::commit(const QString& relationalState) {
  if (ids_.size() != 1) throw duck::DuckDBStateError("A group write commits with the state of each session");
  commit(std::vector<std::pair<QString, QString>>{{ids_.front(), relationalState}});
}

void PendingSampleWrite::commit(const std::vector<std::pair<QString, QString>>& relationalStates) {
  if (decided_) throw duck::DuckDBStateError("The sample write was already decided");
  // The write deleted the journal rows of its sessions as it began: each needs its state back.
  QStringList stated;
  for (const auto& state : relationalStates) stated << state.first;
  QStringList written = ids_;
  written.removeDuplicates();
  stated.sort();
  written.sort();
  if (stated != written) throw duck::DuckDBStateError("A group write commits with the state of each of its sessions, once");
  try {
    decide(relationalStates);
  } catch (const std::exception& e) {
    logFailure(e);
    throw;
  }
}

}  // namespace vadavuv::training
