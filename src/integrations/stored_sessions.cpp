/*
 * Combines two stores: the relational one says which sessions exist, the analytical one which of
 * them have samples. The relational side leads, so samples of a session it does not hold are
 * ignored. A missing or failing analytical store yields "no samples" and a warning at most, while
 * errors of the relational store pass to the caller.
 */
#include "integrations/stored_sessions.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "features/training/data/queries/session_queries.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {
namespace {

// Ids of the mapped sessions with at least one sample; `onlyId` narrows the read to one.
QSet<QString> idsWithSamples(duck::DuckDBService* samples, const QString* onlyId) {
  QSet<QString> ids;
  if (!duck::isInitialized(samples)) return ids;
  try {
    const duck::DuckResult rows = samples->executeWithConnection([onlyId](duck::DuckDBConnection& c) {
      // EXISTS gives one row per mapping however many samples there are. The %1 slot takes the
      // optional condition on the id.
      const QString sql = QStringLiteral(
          "SELECT m.sqlite_session_id FROM session_mapping m WHERE %1EXISTS (SELECT 1 FROM training_samples s "
          "WHERE s.duckdb_session_id = m.duckdb_session_id)");
      // Only the condition goes into the text; the id itself is bound as $1.
      if (onlyId) return c.query(sql.arg(QStringLiteral("m.sqlite_session_id = $1 AND ")), {*onlyId});
      // The empty argument is needed: without it the %1 would stay in the SQL.
      return c.query(sql.arg(QString()));
    });
    for (const duck::DuckRow& row : rows.rows) {
      if (row.empty()) continue;
      // get_if skips a value that is not text, where std::get would throw.
      if (const auto* id = std::get_if<QString>(&row[0])) ids.insert(*id);
    }
  } catch (const std::exception& error) {
    getLogger().warning(QStringLiteral("Could not read which stored sessions have samples"),
                        QString::fromUtf8(error.what()));
  }
  return ids;
}

}  // namespace

QHash<QString, bool> storedSessionsWithSampleFlags(db::Database& database, duck::DuckDBService* samples,
                                                   const QString& integration) {
  QHash<QString, bool> stored;
  for (const auto& row : database.select(QStringLiteral("SELECT id FROM training_sessions WHERE integration = ?"),
                                         {integration})) {
    // Each session starts as having no samples, which stands if the second store cannot answer.
    stored.insert(db::sqlValueToString(row.value(u"id")), false);
  }
  // Saves the analytical read when there is nothing to flag.
  if (stored.isEmpty()) return stored;
  for (const QString& id : idsWithSamples(samples, nullptr)) {
    // Looked up with find, as operator[] would add unknown ids. With A and B stored and samples
    // for B and C, the result is A false, B true, and no C.
    if (auto it = stored.find(id); it != stored.end()) *it = true;
  }
  return stored;
}

QSet<QString> sessionIdsStoredWithSamples(db::Database& database, duck::DuckDBService* samples,
                                          const QString& integration) {
  QSet<QString> ids;
  const QHash<QString, bool> stored = storedSessionsWithSampleFlags(database, samples, integration);
  for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
    if (it.value()) ids.insert(it.key());
  }
  return ids;
}

bool sessionStoredWithSamples(db::Database& database, duck::DuckDBService* samples, const QString& id) {
  // Samples alone are not enough: an id still mapped there but absent from the relational store
  // gives false.
  if (!training::isTrainingSessionStored(database, id)) return false;
  return idsWithSamples(samples, &id).contains(id);
}

}  // namespace vadavuv::integrations
