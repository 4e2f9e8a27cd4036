#pragma once

#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::duck {
class DuckDBConnection;
class DuckDBService;
class WorkerAwaitsThisThread;
}

namespace vadavuv::training {

struct TrainingSampleColumns;

// Each save records here, with its samples, the state of the relational rows it writes, so that
// start-up can find a save that stopped between its two commits. Made on first use.
void ensurePendingSessionSavesTable(duck::DuckDBConnection& connection);

// The state a delete records for its session before its relational rows go, and removes with
// the samples: a delete cut off in between leaves samples that start-up then finds by it.
inline constexpr const char* kSessionDeletePendingState = "deleting";
void recordPendingSessionDelete(duck::DuckDBConnection& connection, const QString& sessionId);

// Replaces the stored samples of the session with those of its laps, in one analytical
// transaction: on any failure the session keeps the samples it had. Raises on failure
// (DuckDBStateError "DuckDB is not initialized" before anything is written).
void saveTrainingSessionSamplesToDuckDB(duck::DuckDBService& service, const training::TrainingSession& session);

// The same with columns built beforehand (buildTrainingSampleColumns), so a caller can build
// them before it takes any lock: the session's mapping id, the delete of its old rows and the
// append of the new ones commit together or not at all.
void saveTrainingSampleColumnsToDuckDB(duck::DuckDBService& service, const QString& sessionId,
                                       const TrainingSampleColumns& columns);

// Removes the journal rows of saves both stores have committed, on the analytical worker
// without waiting (every later statement finds them gone); a failure is logged only (the next
// start clears what is left).
void clearPendingSessionSaves(duck::DuckDBService& service, const QStringList& sessionIds);

// The samples of one session in a group write: the columns must outlive the write.
struct SessionSampleColumns {
  QString sessionId;
  const TrainingSampleColumns* columns = nullptr;
};

// The same write started at once and committed later: the old rows are deleted and the new ones
// appended on the analytical worker while the caller goes on (with its relational writes), and
// the transaction commits only on commit(). Until then the worker waits for the caller, who
// must not use the analytical database in between (such calls raise DuckDBStateError). The
// columns must outlive the write. Destroyed without commit(), it rolls back. Several sessions
// go in one transaction, one after the other: one failing fails them all.
class PendingSampleWrite {
 public:
  PendingSampleWrite(duck::DuckDBService& service, const QString& sessionId, const TrainingSampleColumns& columns);
  PendingSampleWrite(duck::DuckDBService& service, std::vector<SessionSampleColumns> sessions);
  // The same started before the columns are built: the transaction begins and the sessions'
  // mapping ids are drawn while the caller builds them. `columns` gives them for those ids; a
  // broken promise rolls the write back.
  PendingSampleWrite(duck::DuckDBService& service, const QStringList& sessionIds,
                     std::future<std::vector<SessionSampleColumns>> columns);
  ~PendingSampleWrite();
  PendingSampleWrite(const PendingSampleWrite&) = delete;
  PendingSampleWrite& operator=(const PendingSampleWrite&) = delete;

  // Commits once the rows are written, together with `relationalState` (what the relational
  // rows of the session will be once their own commit follows) in pending_session_saves;
  // raises the failure of the write or of the commit (the stored samples are then as they were).
  void commit(const QString& relationalState);
  // The same for a group: the state of every session written (session id, state), each id once.
  void commit(const std::vector<std::pair<QString, QString>>& relationalStates);

 private:
  using Decision = std::optional<std::vector<std::pair<QString, QString>>>;
  void decide(Decision relationalStates);

  QStringList ids_;
  std::future<void> outcome_;  // the job's on the worker
  std::promise<Decision> decision_;
  std::unique_ptr<duck::WorkerAwaitsThisThread> awaited_;
  bool decided_ = false;
};

}  // namespace vadavuv::training
