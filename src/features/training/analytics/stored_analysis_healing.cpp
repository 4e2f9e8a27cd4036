/*
 * Puts every mapped session that has power samples on the session_sport_rescoring list, once per
 * analytical store. A named row in training_store_checks remembers that the step has run; the
 * scoring itself is left to whoever works through the list.
 */
#include "features/training/analytics/stored_analysis_healing.h"

#include "data/duckdb/duckdb_service.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::training {

namespace {

// This text is the key of the mark, so changing it would make the step run again on stores that
// already have it.
constexpr const char* kHeldSecondsCheck = "session analyses over held seconds";

}  // namespace

StoredAnalysisHealing healStoredSessionAnalyses(const TrainingServices& services) {
  StoredAnalysisHealing result;
  if (!services.analytical || !services.analytical->isInitialized()) return result;
  duck::DuckDBService& analytical = *services.analytical;
  auto connection = analytical.getConnection();
  // Both tables are created before the check, since the queries below would fail on a new store
  // without them.
  connection->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS training_store_checks (name VARCHAR PRIMARY KEY)"));
  connection->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS session_sport_rescoring (sqlite_session_id VARCHAR "
                                     "PRIMARY KEY, best_efforts INTEGER NOT NULL)"));
  const duck::DuckValue check{QString::fromLatin1(kHeldSecondsCheck)};
  result.ranBefore =
      !connection->query(QStringLiteral("SELECT 1 FROM training_store_checks WHERE name = $1"), {check}).rows.empty();
  if (result.ranBefore) return result;
  analytical.executeInTransaction([&](duck::DuckDBConnection& c) {
    // Counts with the same condition as the insert below and in the same transaction, so the
    // reported number agrees with the sessions listed.
    const duck::DuckResult sessions = c.query(QStringLiteral(
        "SELECT COUNT(*) FROM session_mapping m WHERE m.duckdb_session_id IN "
        "(SELECT DISTINCT duckdb_session_id FROM training_samples WHERE power IS NOT NULL)"));
    result.sessionsToRescore = sessions.rows.empty() ? 0 : static_cast<int>(duck::toInt(sessions.rows[0][0]).value_or(0));
    // A session already waiting keeps its place and now has its best efforts worked out too.
    c.execute(QStringLiteral(
        "INSERT OR REPLACE INTO session_sport_rescoring SELECT m.sqlite_session_id, 1 FROM session_mapping m "
        "WHERE m.duckdb_session_id IN (SELECT DISTINCT duckdb_session_id FROM training_samples WHERE power IS NOT NULL)"));
    // Written last in the transaction, so the mark cannot be stored without the list it stands
    // for.
    c.execute(QStringLiteral("INSERT OR IGNORE INTO training_store_checks VALUES ($1)"), {check});
  });
  if (result.sessionsToRescore > 0)
    getLogger().info(QStringLiteral("Stored sessions' best efforts and load are worked out again over held seconds: %1 "
                                    "to score again")
                         .arg(result.sessionsToRescore));
  return result;
}

}  // namespace vadavuv::training
