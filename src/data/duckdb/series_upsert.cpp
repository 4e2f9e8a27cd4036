/*
 * Writes, replaces, restores and reads the samples of tables that share one shape: an integration
 * code, a timestamp and one value. The names and the column type come from a single lookup, so the
 * SQL is built from fixed identifiers while the data travels as parameters or appended rows. A
 * replace deletes the ranges, upserts the new points and hands back the deleted rows; a restore
 * clears the same ranges and inserts those rows again. Neither opens a transaction, so the caller
 * must hold one for delete and insert to count together.
 */
#include "data/duckdb/series_upsert.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_util.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

namespace vadavuv::duck {

namespace {

// `provider` and `value` are column names; the integration code sits under `source` in hr_samples
// and under `integration` in the other tables. `integer` asks for truncation before the write.
struct TableInfo {
  const char* table;
  const char* provider;
  const char* value;
  const char* label;
  DuckColumnType type;
  bool integer;
};

TableInfo info(SeriesTable t) {
  switch (t) {
    case SeriesTable::hr: return {"hr_samples", "source", "hr", "HR Samples", DuckColumnType::utinyint, true};
    case SeriesTable::steps:
      return {"step_samples", "integration", "steps", "Step Samples", DuckColumnType::usmallint, true};
    case SeriesTable::met: return {"met_samples", "integration", "met", "MET Samples", DuckColumnType::real, false};
  }
  return {"", "", "", "", DuckColumnType::real, false};
}

}  // namespace

void upsertSeries(DuckDBConnection& connection, SeriesTable table, const std::vector<SeriesPoint>& points) {
  if (points.empty()) return;
  const TableInfo t = info(table);
  // Keyed by the conflict key of the insert, so one statement never carries the same key twice.
  // Rows leave the map ordered by integration code and time.
  std::map<std::pair<int, int64_t>, DuckValue> unique;
  for (const SeriesPoint& p : points) {
    // Casting a NaN or an infinity to an integer is undefined, so such a value becomes null
    // instead. 72.9 is stored as 72.
    DuckValue v = t.integer ? (std::isfinite(p.value) ? DuckValue{static_cast<int64_t>(p.value)} : DuckValue{})
                            : finiteOrNull(p.value);
    unique[{sourceToInt(p.integration), DuckTimestamp::fromDateTime(p.timestamp).micros}] = std::move(v);
  }
  std::vector<DuckRow> rows;
  rows.reserve(unique.size());
  for (const auto& [key, v] : unique) {
    rows.push_back(DuckRow{DuckValue{int64_t{key.first}}, DuckValue{DuckTimestamp{key.second}}, v});
  }
  // Values are appended, never written into the statement.
  const QString sql = QStringLiteral(
                          "INSERT INTO %1 (%2, timestamp, %3) SELECT col1, col2, col3 FROM appended_data "
                          "ON CONFLICT (%2, timestamp) DO UPDATE SET %3 = excluded.%3")
                          .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.provider), QString::fromLatin1(t.value));
  connection.appendWithQuery(sql, {DuckColumnType::utinyint, DuckColumnType::timestamp, t.type}, rows);
}

namespace {

// Deletes the integration's rows within the ranges and gives them back (provider, time, value).
std::vector<DuckRow> deleteRanges(DuckDBConnection& connection, const TableInfo& t, const QString& integration,
                                  const std::vector<SeriesRange>& ranges) {
  if (ranges.empty()) return {};
  std::vector<DuckValue> params{DuckValue{int64_t{sourceToInt(integration)}}};
  qint64 first = ranges.front().fromMs, last = ranges.front().toMs;
  QStringList each;
  for (const SeriesRange& r : ranges) {
    first = std::min(first, r.fromMs);
    last = std::max(last, r.toMs);
    params.push_back(DuckValue{DuckTimestamp::fromMillis(r.fromMs)});
    params.push_back(DuckValue{DuckTimestamp::fromMillis(r.toMs)});
    // The size after the two pushes numbers the pair: the first range uses $2 and $3, the second
    // $4 and $5, and the outer bounds then take $6 and $7.
    each << QStringLiteral("(timestamp >= $%1 AND timestamp < $%2)").arg(params.size() - 1).arg(params.size());
  }
  // The outer bounds let the scan skip the row groups outside the span.
  params.push_back(DuckValue{DuckTimestamp::fromMillis(first)});
  params.push_back(DuckValue{DuckTimestamp::fromMillis(last)});
  // The first arg call fills %1 to %3, the later ones %4 to %6 in turn. The RETURNING order is the
  // one restoreSeriesRanges appends.
  const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = $1 AND timestamp >= $%4 AND timestamp < $%5 AND (%6) "
                                     "RETURNING %2, timestamp, %3")
                          .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.provider), QString::fromLatin1(t.value))
                          .arg(params.size() - 1)
                          .arg(params.size())
                          .arg(each.join(QStringLiteral(" OR ")));
  return connection.query(sql, params).rows;
}

}  // namespace

std::vector<DuckRow> replaceSeriesRanges(DuckDBConnection& connection, SeriesTable table, const QString& integration,
                                         const std::vector<SeriesRange>& ranges, const std::vector<SeriesPoint>& points) {
  // The delete must come first, or it would take the new points with it. Points outside the ranges
  // are upserted too, and a row they overwrite there is not among those given back.
  std::vector<DuckRow> removed = deleteRanges(connection, info(table), integration, ranges);
  upsertSeries(connection, table, points);
  return removed;
}

void restoreSeriesRanges(DuckDBConnection& connection, SeriesTable table, const QString& integration,
                         const std::vector<SeriesRange>& ranges, const std::vector<DuckRow>& removed) {
  const TableInfo t = info(table);
  // Clears what was written into the ranges since, because the insert below has no conflict clause
  // and would collide with a row of the same key.
  deleteRanges(connection, t, integration, ranges);
  if (removed.empty()) return;
  connection.appendWithQuery(QStringLiteral("INSERT INTO %1 (%2, timestamp, %3) SELECT col1, col2, col3 FROM appended_data")
                                 .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.provider), QString::fromLatin1(t.value)),
                             {DuckColumnType::utinyint, DuckColumnType::timestamp, t.type}, removed);
}

std::vector<SeriesRow> readSeriesRange(DuckDBConnection& connection, SeriesTable table, const QDateTime& from,
                                       const QDateTime& to, const QString& integration) {
  const TableInfo t = info(table);
  QElapsedTimer timer;
  timer.start();
  const DuckResult r = connection.query(
      QStringLiteral("SELECT %2, timestamp, %3 FROM %1 WHERE %2 = $1 AND timestamp >= $2 AND timestamp < $3 "
                     "ORDER BY timestamp")
          .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.provider), QString::fromLatin1(t.value)),
      {DuckValue{int64_t{sourceToInt(integration)}}, DuckValue{DuckTimestamp::fromDateTime(from)},
       DuckValue{DuckTimestamp::fromDateTime(to)}});
  printConsoleLine(QStringLiteral("⏱️  [%1] DuckDB: %2ms (%3 samples)")
                       .arg(QString::fromLatin1(t.label), QString::number(timer.elapsed()), QString::number(r.size())));
  std::vector<SeriesRow> out;
  out.reserve(r.size());
  for (const DuckRow& row : r.rows) {
    // A row without a readable time is dropped; an unreadable integration code falls back to 6.
    const auto ts = toTimestamp(row[1]);
    if (!ts) continue;
    out.push_back(SeriesRow{intToSource(static_cast<int>(toInt(row[0]).value_or(6))), ts->toLocal(), row[2]});
  }
  return out;
}

}  // namespace vadavuv::duck
