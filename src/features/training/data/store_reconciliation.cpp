/*
 * Brings the relational store and the analytical sample store back into agreement after a save or
 * delete was cut off between its two commits. Samples whose session is not stored are deleted;
 * sessions whose rows do not match the state recorded for their save are only reported, since the
 * rows cannot be rebuilt here. The link between the two stores is the pending_session_saves table,
 * whose recorded state is compared with a fresh relationalSaveState. Because the run empties that
 * table, it must not overlap with a save or delete in progress.
 */
#include "features/training/data/store_reconciliation.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "features/training/data/duckdb/training_sample_writer.h"
#include "features/training/data/queries/session_queries.h"
#include "vadavuv_logger/log_manager.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSet>

#include <optional>
#include <variant>

namespace vadavuv::training {
namespace {

// The text goes into the hash of relationalSaveState, so changing a format here makes states
// recorded earlier stop matching. Seventeen significant digits tell any two different doubles
// apart, and blobs are written as hex.
QString reconciliationValueText(const db::SqlValue& value) {
  return std::visit(
      [](const auto& v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return QStringLiteral("null");
        } else if constexpr (std::is_same_v<T, qint64>) {
          return QString::number(v);
        } else if constexpr (std::is_same_v<T, double>) {
          return QString::number(v, 'g', 17);
        } else if constexpr (std::is_same_v<T, QString>) {
          return v;
        } else {
          return QString::fromLatin1(v.toHex());
        }
      },
      value);
}

// One text per row with its cells joined by commas; no rows give an empty list.
QStringList reconciliationColumnTexts(db::Database& database, const QString& sql, const QString& id) {
  QStringList out;
  for (const db::Row& row : database.select(sql, {id})) {
    QStringList cells;
    for (const db::SqlValue& v : row.values()) cells << reconciliationValueText(v);
    out << cells.join(QLatin1Char(','));
  }
  return out;
}

// "running, 2024-07-15 10:00" for the user; the id where the row says nothing else.
QString sessionInWords(db::Database& database, const QString& id) {
  const auto rows = database.select(QStringLiteral("SELECT type, start_time FROM training_sessions WHERE id = ?"), {id});
  if (rows.empty()) return id;
  const QString type = reconciliationValueText(rows.front().value(u"type"));
  const db::SqlValue start = rows.front().value(u"start_time");
  QDateTime when;
  // The start may be stored as epoch seconds or as ISO text. Anything else leaves the time
  // invalid, and the id is shown in its place.
  if (auto seconds = std::get_if<qint64>(&start)) when = QDateTime::fromSecsSinceEpoch(*seconds);
  if (auto text = std::get_if<QString>(&start)) when = QDateTime::fromString(*text, Qt::ISODate);
  if (!when.isValid()) return QStringLiteral("%1 (%2)").arg(type, id);
  return QStringLiteral("%1, %2").arg(type, when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// Names the full look at the samples for sessions that are not stored, once done.
constexpr const char* kOrphanSweepCheck = "orphaned samples swept";
// Up to 64 candidates are looked up one by one; from 65 on, all stored ids are read at once.
constexpr qsizetype kLookupsBeforeOneRead = 64;

}  // namespace

// A fingerprint of the session's times and of the ids of its sub-sessions and laps. Other figures,
// such as distance or notes, do not change it. A session from 100 to 160 with one sub-session and
// two laps hashes "100,160,60|subs|s1|laps|l1|l2". The words between the lists keep an id from
// counting the same in either, and the fixed order of the ids makes equal rows give equal hashes.
QString relationalSaveState(db::Database& database, const QString& sessionId) {
  QStringList parts;
  parts << reconciliationColumnTexts(
      database, QStringLiteral("SELECT start_time, end_time, duration_seconds FROM training_sessions WHERE id = ?"),
      sessionId);
  parts << QStringLiteral("subs")
        << reconciliationColumnTexts(
               database, QStringLiteral("SELECT id FROM training_session_sessions WHERE session_id = ? ORDER BY id"),
               sessionId);
  parts << QStringLiteral("laps")
        << reconciliationColumnTexts(
               database, QStringLiteral("SELECT id FROM training_session_laps WHERE session_id = ? ORDER BY id"),
               sessionId);
  return QString::fromLatin1(
      QCryptographicHash::hash(parts.join(QLatin1Char('|')).toUtf8(), QCryptographicHash::Sha256).toHex());
}

TrainingStoreReconciliation reconcileTrainingStores(db::Database& database, duck::DuckDBService& analytical) {
  TrainingStoreReconciliation result;
  // Nothing is read or cleared in this case, so the pending entries wait for a later run.
  if (!analytical.isInitialized()) return result;
  const auto stored = [&database](const QString& id) {
    return isTrainingSessionStored(database, id);
  };

  auto connection = analytical.getConnection();
  // Both tables must exist before the queries below, also in a database that has never recorded a
  // save.
  ensurePendingSessionSavesTable(*connection);
  connection->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS training_store_checks (name VARCHAR PRIMARY KEY)"));
  // Read before the transaction empties the table; the loop at the end still needs these rows.
  const duck::DuckResult pending =
      connection->query(QStringLiteral("SELECT sqlite_session_id, relational_state FROM pending_session_saves"));
  // The marker row tells whether the full sweep has already been completed once.
  const bool swept =
      !connection->query(QStringLiteral("SELECT 1 FROM training_store_checks WHERE name = $1"),
                         {duck::DuckValue{QString::fromLatin1(kOrphanSweepCheck)}})
           .rows.empty();

  // Every save and delete names its session here before its relational commit, so once the
  // samples of earlier versions have been looked at in full, the pending ids are all there is.
  QStringList candidates;
  if (swept) {
    for (const duck::DuckRow& row : pending.rows) candidates << duck::toText(row[0]).value_or(QString());
  } else {
    const duck::DuckResult withSamples = connection->query(QStringLiteral(
        "SELECT m.sqlite_session_id FROM session_mapping m WHERE m.duckdb_session_id IN "
        "(SELECT DISTINCT duckdb_session_id FROM training_samples)"));
    for (const duck::DuckRow& row : withSamples.rows) candidates << duck::toText(row[0]).value_or(QString());
  }
  // The first sweep after a bulk import looks at every session with samples: one read of the
  // stored ids rather than a look-up each.
  std::optional<QSet<QString>> storedIds;
  if (candidates.size() > kLookupsBeforeOneRead) {
    storedIds.emplace();
    for (const db::Row& row : database.select(QStringLiteral("SELECT id FROM training_sessions")))
      if (const auto* id = std::get_if<QString>(&row.values().front())) storedIds->insert(*id);
  }
  QStringList orphaned;
  QSet<QString> seen;
  for (const QString& id : candidates) {
    // An id can turn up more than once, and an unreadable one has become empty text; each id is
    // checked a single time and empty ones are passed over.
    if (id.isEmpty() || seen.contains(id)) continue;
    seen.insert(id);
    if (storedIds ? !storedIds->contains(id) : !stored(id)) orphaned << id;
  }

  // Deleting the samples, clearing the pending entries and setting the marker belong in one
  // transaction: if it fails, the entries are still there and the next run starts again from the
  // same state. The session_mapping rows are only read.
  analytical.executeInTransaction([&](duck::DuckDBConnection& c) {
    for (const QString& id : orphaned) {
      c.execute(QStringLiteral("DELETE FROM training_samples WHERE duckdb_session_id IN "
                               "(SELECT duckdb_session_id FROM session_mapping WHERE sqlite_session_id = $1)"),
                {duck::DuckValue{id}});
    }
    // Every save recorded here has ended one way or the other by now.
    c.execute(QStringLiteral("DELETE FROM pending_session_saves"));
    if (!swept)
      c.execute(QStringLiteral("INSERT OR IGNORE INTO training_store_checks VALUES ($1)"),
                {duck::DuckValue{QString::fromLatin1(kOrphanSweepCheck)}});
  });
  // Counts sessions, not sample rows, and includes pending ids that had no samples left to delete.
  result.removedOrphanedSamples = static_cast<int>(orphaned.size());
  if (!orphaned.isEmpty()) {
    getLogger().warning(QStringLiteral("Removed the samples of %1 sessions that were never stored or were deleted (a "
                                       "save or a delete was cut off between its two commits): %2")
                            .arg(orphaned.size())
                            .arg(orphaned.join(QStringLiteral(", "))));
  }

  for (const duck::DuckRow& row : pending.rows) {
    const QString id = duck::toText(row[0]).value_or(QString());
    const QString state = duck::toText(row[1]).value_or(QString());
    // A delete whose rows are still there did not commit: the session is whole.
    if (state == QLatin1String(kSessionDeletePendingState) || !stored(id)) continue;
    // Equal states mean that the relational commit went through as well. If the save recorded
    // three laps and the rows still hold the earlier two, the hashes differ and the session is
    // reported.
    if (state == relationalSaveState(database, id)) continue;
    // Reported in this run only, since the pending entry is already gone; the caller has to pass
    // the result on to the user.
    result.mismatchedSessions << sessionInWords(database, id);
    getLogger().error(QStringLiteral("Session %1 keeps its earlier rows beside newer samples: a save was cut off").arg(id));
  }
  return result;
}

QString mismatchedSessionsNotice(const QStringList& sessions) {
  // No mismatches give an empty text, which the caller can take as nothing to show.
  if (sessions.isEmpty()) return {};
  return QStringLiteral("Vadavuv stopped while saving %1: its samples were stored, its laps and figures were not. "
                        "Import the file again to store it whole.")
      .arg(sessions.size() == 1 ? QStringLiteral("the session ") + sessions.front()
                                : QStringLiteral("these sessions: ") + sessions.join(QStringLiteral("; ")));
}

}  // namespace vadavuv::training
