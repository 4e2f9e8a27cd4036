/*
 * Gives relational records, known by text ids, the small integer ids used in the sample tables.
 * Every function looks for an existing pair first and draws from a sequence only when there is
 * none, so repeated calls return the same id. Sessions have their own path, which also reports
 * whether an id is new; sleeps and activities share one helper.
 */
#include "data/duckdb/mapping/duckdb_mapping.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_util.h"

namespace vadavuv::duck {

namespace {

// Empty when there is no row, no column, or a first cell that toInt cannot read, NULL included.
std::optional<int> firstId(const DuckResult& r) {
  if (r.rows.empty() || r.rows[0].empty()) return std::nullopt;
  auto v = toInt(r.rows[0][0]);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// Looks up, inserts, then looks up again. Both statements receive the same params, so $1 and $2
// must mean the same in each. An insert error is not reported itself; only a second look-up
// without a result raises, naming the kind in `what`.
int getOrCreate(DuckDBConnection& c, const QString& select, const QString& insert, const std::vector<DuckValue>& params,
                const char* what) {
  if (auto id = firstId(c.query(select, params))) return *id;
  try {
    c.execute(insert, params);
  } catch (const DuckDBError&) {
    // Another writer made the same pair first; the second look-up decides.
  }
  if (auto id = firstId(c.query(select, params))) return *id;
  throw DuckDBError(std::string("Failed to create ") + what + " mapping");
}

}  // namespace

int getOrCreateDuckDbSessionId(DuckDBConnection& c, const QString& sqliteSessionId) {
  bool created = false;
  return getOrCreateDuckDbSessionId(c, sqliteSessionId, created);
}

int getOrCreateDuckDbSessionId(DuckDBConnection& c, const QString& sqliteSessionId, bool& created) {
  // Reset first, so each return except the one after a successful insert reports false.
  created = false;
  const std::vector<DuckValue> params{DuckValue{sqliteSessionId}};
  if (auto id = firstId(c.query(QStringLiteral("SELECT duckdb_session_id FROM session_mapping WHERE sqlite_session_id = $1"),
                                params))) {
    return *id;
  }
  // The new row's id comes back with the insert, without a second look-up.
  if (auto id = firstId(c.query(QStringLiteral("INSERT INTO session_mapping (duckdb_session_id, sqlite_session_id) "
                                               "VALUES (nextval('session_id_seq'), $1) RETURNING duckdb_session_id"),
                                params))) {
    created = true;
    return *id;
  }
  // Reached when the insert ran but gave back no readable id. An exception from the insert is not
  // caught here, unlike in getOrCreate.
  if (auto id = firstId(c.query(QStringLiteral("SELECT duckdb_session_id FROM session_mapping WHERE sqlite_session_id = $1"),
                                params))) {
    return *id;
  }
  throw DuckDBError("Failed to create session mapping");
}

// Reads the known pairs in one query, inserts the rest in another, and merges both into a map
// keyed by the text id. The flag is false for pairs that were read and true for those just drawn.
std::unordered_map<QString, std::pair<int, bool>> getOrCreateDuckDbSessionIds(DuckDBConnection& c,
                                                                              const QStringList& sqliteSessionIds) {
  std::unordered_map<QString, std::pair<int, bool>> out;
  QStringList ids;
  for (const QString& id : sqliteSessionIds) {
    // A repeated id would put the same value twice into the insert below, which the UNIQUE column
    // refuses.
    if (!ids.contains(id)) ids << id;
  }
  // Without ids the query would contain "IN ()", which is not valid SQL.
  if (ids.isEmpty()) return out;
  std::vector<DuckValue> params;
  for (const QString& id : ids) params.push_back(DuckValue{id});
  // Three ids give "IN ($1, $2, $3)", with params in the same order as the markers.
  const DuckResult stored = c.query(QStringLiteral("SELECT sqlite_session_id, duckdb_session_id FROM session_mapping "
                                                   "WHERE sqlite_session_id IN (%1)")
                                        .arg(parameterList(1, std::size_t(ids.size()))),
                                    params);
  for (const DuckRow& row : stored.rows) {
    const auto id = toInt(row.at(1));
    if (id) out[toText(row.at(0)).value_or(QString())] = {static_cast<int>(*id), false};
  }
  QStringList missing;
  std::vector<DuckValue> missingParams;
  for (const QString& id : ids) {
    if (out.count(id)) continue;
    missing << id;
    missingParams.push_back(DuckValue{id});
  }
  if (missing.isEmpty()) return out;
  // Two missing ids give "VALUES ($1), ($2)", and nextval draws a separate number for each row.
  const DuckResult drawn = c.query(
      QStringLiteral("INSERT INTO session_mapping (duckdb_session_id, sqlite_session_id) SELECT nextval('session_id_seq'), "
                     "v FROM (VALUES %1) t(v) RETURNING sqlite_session_id, duckdb_session_id")
          .arg(parameterList(1, std::size_t(missing.size()), QStringLiteral("($%1)"))),
      missingParams);
  // Rows are matched by the returned text id, not by position, so their order does not matter.
  for (const DuckRow& row : drawn.rows) {
    const auto id = toInt(row.at(1));
    if (id) out[toText(row.at(0)).value_or(QString())] = {static_cast<int>(*id), true};
  }
  // Callers can rely on every requested id being in the map, or on an exception.
  for (const QString& id : missing) {
    if (!out.count(id)) throw DuckDBError("Failed to create session mapping");
  }
  return out;
}

// The source code is part of the key, so the same text id from two integrations gets two sleep
// ids. Unlisted integration names all share code 6 and therefore one set of ids.
int getOrCreateDuckDbSleepId(DuckDBConnection& c, const QString& sourceName, const QString& sqliteSleepId) {
  return getOrCreate(
      c, QStringLiteral("SELECT duckdb_sleep_id FROM sleep_mapping WHERE source = $1 AND sqlite_sleep_id = $2"),
      QStringLiteral("INSERT INTO sleep_mapping (duckdb_sleep_id, source, sqlite_sleep_id) "
                     "VALUES (nextval('sleep_id_seq'), $1, $2)"),
      {DuckValue{int64_t{sourceToInt(sourceName)}}, DuckValue{sqliteSleepId}}, "sleep");
}

// Works as for sleep, with its own table and sequence, so an activity and a sleep may carry the
// same number.
int getOrCreateDuckDbActivityId(DuckDBConnection& c, const QString& sourceName, const QString& sqliteActivityId) {
  return getOrCreate(
      c, QStringLiteral("SELECT duckdb_activity_id FROM activity_mapping WHERE source = $1 AND sqlite_activity_id = $2"),
      QStringLiteral("INSERT INTO activity_mapping (duckdb_activity_id, source, sqlite_activity_id) "
                     "VALUES (nextval('activity_id_seq'), $1, $2)"),
      {DuckValue{int64_t{sourceToInt(sourceName)}}, DuckValue{sqliteActivityId}}, "activity");
}

}  // namespace vadavuv::duck
