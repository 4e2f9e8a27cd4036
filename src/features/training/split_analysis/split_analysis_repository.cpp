/*
 * Reads split analyses from DuckDB, using the same query for one session or many. The query finds
 * each session's halfway point and returns the two time spans and mean speeds; fromRow passes them
 * to splitAnalysisFromSpans, which decides the type. Errors raised while querying are logged and
 * end as an empty result, so callers see no exception from them. SplitAnalysisSplitSource reduces
 * the analyses to a type name and a percentage.
 */
#include "features/training/split_analysis/split_analysis_repository.h"

#include "data/duckdb/duckdb_service.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>
#include <vector>

namespace vadavuv::training {

namespace {

// The halves are cut where half the covered distance is reached: the first sample at or past
// it starts the second half. Covered distance sums the rises of the distance samples, so a
// brick's reset of the counter adds nothing and takes nothing away. Without distance the cut is
// at half the time. Each half's time runs from its start to its end; the speeds are the means
// of the samples before the cut and from it on.
const char* kSplitHalvesTail = R"(
), steps AS (
  -- Partitioned by missing distance too, so each step is to the previous sample with a distance.
  SELECT session_id, us, speed,
         distance - LAG(distance) OVER (PARTITION BY session_id, distance IS NULL ORDER BY us) AS step
  FROM samples
), covered AS (
  SELECT session_id, us, speed,
         SUM(CASE WHEN step > 0 THEN step ELSE 0 END)
             OVER (PARTITION BY session_id ORDER BY us ROWS UNBOUNDED PRECEDING) AS covered
  FROM steps
), bounds AS (
  SELECT session_id, MIN(us) AS first_us, MAX(us) AS last_us, MAX(covered) AS total FROM covered GROUP BY session_id
), distance_cut AS (
  SELECT c.session_id, MIN(c.us) AS cut_us
  FROM covered c JOIN bounds b ON c.session_id = b.session_id
  WHERE b.total > 0 AND c.covered >= b.total / 2.0
  GROUP BY c.session_id
), cuts AS (
  SELECT b.session_id, b.first_us, b.last_us, COALESCE(d.cut_us, (b.first_us + b.last_us) / 2.0) AS cut_us
  FROM bounds b LEFT JOIN distance_cut d ON b.session_id = d.session_id
)
SELECT k.session_id, (k.cut_us - k.first_us) / 1000000.0 AS first_duration,
       (k.last_us - k.cut_us) / 1000000.0 AS second_duration,
       AVG(CASE WHEN c.us < k.cut_us THEN c.speed END) AS first_speed,
       AVG(CASE WHEN c.us >= k.cut_us THEN c.speed END) AS second_speed
FROM cuts k JOIN covered c ON c.session_id = k.session_id
GROUP BY k.session_id, k.first_us, k.last_us, k.cut_us)";

// Writes one placeholder per id, so three ids give "?, ?, ?" and the ids themselves never enter
// the SQL text. The count must be at least 1, as an empty IN list is not valid, and must match the
// number of bound parameters. The tail opens with the parenthesis that closes the samples step.
QString statement(int idCount) {
  QStringList marks;
  for (int i = 0; i < idCount; ++i) marks << QStringLiteral("?");
  return QStringLiteral(R"(WITH samples AS (
  SELECT sm.sqlite_session_id AS session_id, epoch_us(ts.timestamp) AS us, ts.speed, ts.distance
  FROM training_samples ts
  JOIN session_mapping sm ON ts.duckdb_session_id = sm.duckdb_session_id
  WHERE sm.sqlite_session_id IN ()") +
         marks.join(QStringLiteral(", ")) + QStringLiteral(")") + QString::fromLatin1(kSplitHalvesTail);
}

// Columns are read by position and must follow the final SELECT. Samples at 0, 10, 20 and 30
// seconds with distances 0, 100, 300 and 400 reach half of 400 at 20 seconds, so the spans are 20
// and 10: a negative split of -50%. A missing span becomes 0 and so yields no analysis, as does a
// session with a single sample; a missing speed just stays empty.
std::optional<SplitAnalysis> fromRow(const duck::DuckRow& row) {
  const QString id = duck::toText(row[0]).value_or(QString());
  return splitAnalysisFromSpans(id, duck::toDouble(row[1]).value_or(0.0), duck::toDouble(row[2]).value_or(0.0),
                                duck::toDouble(row[3]), duck::toDouble(row[4]));
}

// Both the placeholders and the parameters come from ids, which keeps their counts equal.
// Exceptions pass through to the callers, which catch them.
duck::DuckResult run(duck::DuckDBService& service, const QStringList& ids) {
  std::vector<duck::DuckValue> params;
  for (const QString& id : ids) params.emplace_back(id);
  const QString sql = statement(static_cast<int>(ids.size()));
  return service.executeWithConnection([&](duck::DuckDBConnection& c) { return c.query(sql, params); });
}

}  // namespace

SplitAnalysisRepository::SplitAnalysisRepository(std::shared_ptr<duck::DuckDBService> service)
    : service_(std::move(service)) {}

std::optional<SplitAnalysis> SplitAnalysisRepository::getSplitForSession(const QString& sessionId) const {
  // Has to come first, because run dereferences the service.
  if (!duck::isInitialized(service_.get())) return std::nullopt;
  try {
    const duck::DuckResult result = run(*service_, {sessionId});
    // A session without a mapping or without samples produces no row.
    if (result.empty()) return std::nullopt;
    return fromRow(result.rows.front());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get split analysis for session ") + sessionId,
                      QString::fromUtf8(e.what()));
    // The caller cannot tell a failed query from a session without a split; only the log shows the
    // difference.
    return std::nullopt;
  }
}

QHash<QString, SplitAnalysis> SplitAnalysisRepository::getSplitsForSessions(const QStringList& sessionIds) const {
  QHash<QString, SplitAnalysis> out;
  // The check for an empty list is what keeps statement from being called with no ids.
  if (sessionIds.isEmpty() || !duck::isInitialized(service_.get())) return out;
  QStringList ids = sessionIds;
  // Repeated ids would only add placeholders, since the query groups its rows by session.
  ids.removeDuplicates();
  try {
    const duck::DuckResult result = run(*service_, ids);
    for (const duck::DuckRow& row : result.rows) {
      // Sessions whose halves cannot be compared are left out, so a caller has to expect missing
      // keys.
      if (auto split = fromRow(row)) out.insert(split->sessionId, *split);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get split analysis for sessions"), QString::fromUtf8(e.what()));
    // Gives up the rows gathered so far, so a failure yields nothing rather than part of the
    // sessions.
    return {};
  }
  return out;
}

SplitAnalysisSplitSource::SplitAnalysisSplitSource(std::shared_ptr<duck::DuckDBService> service)
    : repository_(std::move(service)) {}

// Ids without an analysis stay absent here as well, and a failed query looks like an empty answer.
QHash<QString, SessionSplit> SplitAnalysisSplitSource::getSplitsForSessions(const QStringList& sessionIds) {
  QHash<QString, SessionSplit> out;
  const auto splits = repository_.getSplitsForSessions(sessionIds);
  for (auto it = splits.begin(); it != splits.end(); ++it)
    out.insert(it.key(), SessionSplit{splitTypeName(it->splitType), it->differencePercent});
  return out;
}

}  // namespace vadavuv::training
