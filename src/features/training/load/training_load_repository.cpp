/*
 * Reads the stored effort series from DuckDB as one load per session, adds the loads up per local
 * day and has DailyEffortAggregator turn them into the load series. For a range, the query reaches
 * back over the lead-in and the warm-up, the series are computed over all of it, and the warm-up
 * days are cut off last. The service has to be initialized before a query runs.
 */
#include "features/training/load/training_load_repository.h"

#include "data/duckdb/duckdb_service.h"
#include "features/training/load/daily_effort_aggregator.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

#include <exception>

namespace vadavuv::training {

namespace {

// The stored series restarts at 0 on every lap and only grows within a lap, so a lap's total is
// the value before a drop (or the session's last value): summing those gives the session's load.
const char* kSessionLoadsSql = R"sql(
SELECT MIN(timestamp) AS session_time,
       SUM(CASE WHEN next_effort IS NULL OR next_effort < effort_score THEN effort_score ELSE 0 END) AS session_load
FROM (
  SELECT duckdb_session_id, timestamp, effort_score,
         LEAD(effort_score) OVER (PARTITION BY duckdb_session_id ORDER BY timestamp) AS next_effort
  FROM training_samples
  WHERE timestamp BETWEEN $1 AND $2 AND effort_score IS NOT NULL
)
GROUP BY duckdb_session_id
ORDER BY session_time
)sql";

// The same sum per session, for the sessions of the mapping named in the list.
const char* kLoadsOfSessionsSql = R"sql(
SELECT sqlite_session_id,
       SUM(CASE WHEN next_effort IS NULL OR next_effort < effort_score THEN effort_score ELSE 0 END) AS session_load
FROM (
  SELECT sm.sqlite_session_id, ts.effort_score,
         LEAD(ts.effort_score) OVER (PARTITION BY ts.duckdb_session_id ORDER BY ts.timestamp) AS next_effort
  FROM training_samples ts INNER JOIN session_mapping sm ON ts.duckdb_session_id = sm.duckdb_session_id
  WHERE sm.sqlite_session_id IN (%1) AND ts.effort_score IS NOT NULL
)
GROUP BY sqlite_session_id
)sql";

// Ids per statement: a year of sessions stays a few statements of bounded size.
constexpr int kSessionsPerStatement = 256;

// A timestamp gives its microseconds as they are. Text is parsed as ISO and kept to the
// millisecond, as local time where it names no offset. Any other value, or text that does not
// parse, gives nothing.
std::optional<qint64> rowMicros(const duck::DuckValue& v) {
  if (auto ts = std::get_if<duck::DuckTimestamp>(&v)) return ts->micros;
  if (auto text = std::get_if<QString>(&v)) {
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (parsed.isValid()) return parsed.toMSecsSinceEpoch() * 1000;
  }
  return std::nullopt;
}

}  // namespace

TrainingLoadRepository::TrainingLoadRepository(duck::DuckDBService& service) : service_(service) {}

DailyValues TrainingLoadRepository::getDailyEfforts(const DateTime& lower, const DateTime& upper) {
  if (!service_.isInitialized()) throw duck::DuckDBStateError("DuckDB is not initialized");
  try {
    const auto connection = service_.getConnection();
    if (!connection) throw duck::DuckDBStateError("DuckDB is not initialized");
    // A session stored as 0, 10, 25, 0, 8 comes back as 33: 25 before the drop and 8 at its end.
    const duck::DuckResult result = connection->query(
        QString::fromLatin1(kSessionLoadsSql),
        {duck::DuckTimestamp{lower.microseconds()}, duck::DuckTimestamp{upper.microseconds()}});
    return parseDailyEffortsRows(result.rows);
  } catch (const duck::DuckDBStateError&) {
    // Passed on unlogged, ahead of the general handler, so that only failures of the query work
    // are logged as such.
    throw;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get daily efforts from DuckDB"), QString::fromUtf8(e.what()));
    throw;
  }
}

QHash<QString, double> TrainingLoadRepository::getSessionLoads(const QStringList& sessionIds) {
  QHash<QString, double> out;
  // Answered before the store is checked: an empty list gives an empty result even without an
  // initialized store, and no statement is built with an empty IN list.
  if (sessionIds.isEmpty()) return out;
  if (!service_.isInitialized()) throw duck::DuckDBStateError("DuckDB is not initialized");
  try {
    const auto connection = service_.getConnection();
    if (!connection) throw duck::DuckDBStateError("DuckDB is not initialized");
    // 600 ids make three statements, of 256, 256 and 88 ids; placeholders and parameters both
    // start again at $1 in each.
    for (qsizetype from = 0; from < sessionIds.size(); from += kSessionsPerStatement) {
      const QStringList ids = sessionIds.mid(from, kSessionsPerStatement);
      QStringList placeholders;
      std::vector<duck::DuckValue> params;
      for (qsizetype i = 0; i < ids.size(); ++i) {
        placeholders << QStringLiteral("$%1").arg(i + 1);
        params.emplace_back(ids[i]);
      }
      // Only the placeholder list goes into the SQL text; the ids themselves travel as bound
      // parameters, in the same order.
      const duck::DuckResult result =
          connection->query(QString::fromLatin1(kLoadsOfSessionsSql).arg(placeholders.join(QStringLiteral(", "))), params);
      for (const auto& row : result.rows) {
        if (row.size() < 2) continue;
        const auto* id = std::get_if<QString>(&row[0]);
        const std::optional<double> load = duck::toDouble(row[1]);
        if (id && load) out.insert(*id, *load);
      }
    }
    return out;
  } catch (const duck::DuckDBStateError&) {
    throw;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get session loads from DuckDB"), QString::fromUtf8(e.what()));
    throw;
  }
}

TrainingLoadData TrainingLoadRepository::getTrainingLoadData(const DateTime& rangeStart, const DateTime& rangeEnd) {
  // The query starts 60 + 365 = 425 days before rangeStart; the lead-in's 60 days stay in the
  // result, the 365 before them do not.
  const DateTime leadIn = rangeStart.plusSeconds(-kLeadInSeconds);
  const DailyValues efforts = getDailyEfforts(leadIn.plusSeconds(-kWarmUpSeconds), rangeEnd);
  TrainingLoadData data = DailyEffortAggregator::calculateTrainingLoad(efforts, localDayOf(rangeEnd));
  const QDate first = localDayOf(leadIn);
  // Cut only after the series are computed: without the warm-up efforts the averages would start
  // from 0 at the lead-in. lower_bound keeps the first lead-in day itself, and all five series
  // lose the same days.
  for (DailyValues* series : {&data.dailyEfforts, &data.atl, &data.ctl, &data.tsb, &data.acwr})
    series->erase(series->begin(), series->lower_bound(first));
  return data;
}

// The range starts 60 days before now and gets its own lead-in and warm-up, so the efforts are
// read from 60 + 60 + 365 = 485 days back.
TrainingLoadSnapshot TrainingLoadRepository::getLatestTrainingLoad(const DateTime& now) {
  return getTrainingLoadData(now.plusSeconds(-kLeadInSeconds), now).getLatest();
}

DailyValues parseDailyEffortsRows(const std::vector<duck::DuckRow>& rows) {
  DailyValues out;
  for (const auto& row : rows) {
    if (row.size() < 2) continue;
    const std::optional<qint64> us = rowMicros(row[0]);
    if (!us) continue;
    // Checked before the conversion, whose result is dereferenced unconditionally; a null or text
    // load skips the row.
    if (!std::holds_alternative<double>(row[1]) && !std::holds_alternative<int64_t>(row[1])) continue;
    const double load = *duck::toDouble(row[1]);
    // A new day starts at 0, so sessions of 50 and 30 on one day give 80.
    out[localDayOf(DateTime::fromMicroseconds(*us, true))] += load;
  }
  return out;
}

}  // namespace vadavuv::training
