#pragma once

#include <QString>
#include <QStringList>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::training {

// What the session's relational rows are now, as a save records it beside its samples: the
// session's times and duration and the ids of its sub-sessions and laps.
QString relationalSaveState(db::Database& database, const QString& sessionId);

// The two stores commit one after the other (samples first), so a process killed in between
// leaves samples whose rows were never stored, or, for a session saved again, new samples
// beside the old rows; a delete cut off the same way leaves samples of a session that is gone.
// Run at start, before anything reads them. Only the sessions named in pending_session_saves
// are looked at, except on the first run over a store, which looks at every session with
// samples once (for those left by versions that named nothing).
struct TrainingStoreReconciliation {
  // Sessions whose samples were removed because the session itself was never stored (or was
  // deleted).
  int removedOrphanedSamples = 0;
  // Sessions saved again whose rows stayed at the earlier version while their samples moved on:
  // "running, 2024-07-15 10:00" in the session's own words.
  QStringList mismatchedSessions;
};
TrainingStoreReconciliation reconcileTrainingStores(db::Database& database, duck::DuckDBService& analytical);

// The notice naming the sessions of `mismatchedSessions`; empty when there are none.
QString mismatchedSessionsNotice(const QStringList& sessions);

}  // namespace vadavuv::training
