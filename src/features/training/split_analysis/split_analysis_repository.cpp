#include "features/training/split_analysis/split_analysis_repository.h"

#include "data/duckdb/duckdb_service.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>
#include <vector>

namespace vadavuv::training {

namespace {

// The halves are cut by sample count: a sample is 'first' while its number is at most half the
// count, so the middle one of an odd count goes to the second half. Spans keep their microseconds.
const char* kHalvesTail = R"(
), halves AS (
  SELECT *, CASE WHEN sample_num <= total_samples / 2.0 THEN 'first' ELSE 'second' END AS half FROM ranked
), metrics AS (
  SELECT session_id, half,
         (epoch_us(MAX(timestamp)) - epoch_us(MIN(timestamp))) / 1000000.0 AS duration_seconds,
         AVG(speed) AS avg_speed
  FROM halves GROUP BY session_id, half
)
SELECT f.session_id, f.duration_seconds AS first_duration, s.duration_seconds AS second_duration,
       f.avg_speed AS first_speed, s.avg_speed AS second_speed
FROM metrics f JOIN metrics s ON f.session_id = s.session_id AND f.half = 'first' AND s.half = 'second')";

QString statement(int idCount) {
  QStringList marks;
  for (int i = 0; i < idCount; ++i) marks << QStringLiteral("?");
  return QStringLiteral(R"(WITH ranked AS (
  SELECT sm.sqlite_session_id AS session_id, ts.timestamp, ts.speed,
         ROW_NUMBER() OVER (PARTITION BY sm.sqlite_session_id ORDER BY ts.timestamp) AS sample_num,
         COUNT(*) OVER (PARTITION BY sm.sqlite_session_id) AS total_samples
  FROM training_samples ts
  JOIN session_mapping sm ON ts.duckdb_session_id = sm.duckdb_session_id
  WHERE sm.sqlite_session_id IN ()") +
         marks.join(QStringLiteral(", ")) + QStringLiteral(")") + QString::fromLatin1(kHalvesTail);
}

std::optional<SplitAnalysis> fromRow(const duck::DuckRow& row) {
  const QString id = duck::toText(row[0]).value_or(QString());
  return splitAnalysisFromSpans(id, duck::toDouble(row[1]).value_or(0.0), duck::toDouble(row[2]).value_or(0.0),
                                duck::toDouble(row[3]), duck::toDouble(row[4]));
}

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
  if (!duck::isInitialized(service_.get())) return std::nullopt;
  try {
    const duck::DuckResult result = run(*service_, {sessionId});
    if (result.empty()) return std::nullopt;
    return fromRow(result.rows.front());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get split analysis for session ") + sessionId,
                      QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

QHash<QString, SplitAnalysis> SplitAnalysisRepository::getSplitsForSessions(const QStringList& sessionIds) const {
  QHash<QString, SplitAnalysis> out;
  if (sessionIds.isEmpty() || !duck::isInitialized(service_.get())) return out;
  QStringList ids = sessionIds;
  ids.removeDuplicates();
  try {
    const duck::DuckResult result = run(*service_, ids);
    for (const duck::DuckRow& row : result.rows) {
      if (auto split = fromRow(row)) out.insert(split->sessionId, *split);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get split analysis for sessions"), QString::fromUtf8(e.what()));
    return {};
  }
  return out;
}

SplitAnalysisSplitSource::SplitAnalysisSplitSource(std::shared_ptr<duck::DuckDBService> service)
    : repository_(std::move(service)) {}

QHash<QString, SessionSplit> SplitAnalysisSplitSource::getSplitsForSessions(const QStringList& sessionIds) {
  QHash<QString, SessionSplit> out;
  const auto splits = repository_.getSplitsForSessions(sessionIds);
  for (auto it = splits.begin(); it != splits.end(); ++it)
    out.insert(it.key(), SessionSplit{splitTypeName(it->splitType), it->differencePercent});
  return out;
}

}  // namespace vadavuv::training
