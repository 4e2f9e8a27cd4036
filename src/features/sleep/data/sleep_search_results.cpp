/*
 * Reads the stored nights of four providers into one list of search results, and averages chosen
 * fields over recent nights. Each provider has its own SELECT, whose rows pass through readEachRow
 * into a lambda that fills one result in common units and appends it to a shared list. The small
 * search helpers turn missing or null columns into empty values, while an unreadable day throws
 * and so drops that row. Once all four tables are read, the list is sorted by day across
 * providers. The averages take another path, from getSleepForRange through Sleep::toMap to the
 * shared averaging function.
 */
#include "features/sleep/data/sleep_search_results.h"

#include "data/table/column_types.h"
#include "data/table/database.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/model/sleep.h"
#include "features/sleep/model/sleep_mappers.h"
#include "utils/number_statistics.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::sleep {

namespace {

// 28 days of 86,400 seconds make 2,419,200. The span is elapsed time, so across a clock change the
// window starts at another local hour than `now`.
constexpr qint64 kAverageWindowSeconds = 28 * 86'400;

// Fractions are cut toward zero, so a stored 57.9 reads as 57. A missing column, a null or a text
// value gives nothing, which lets callers choose between an absent value and 0.
std::optional<qint64> searchInt(const db::Row& row, const char* column) {
  const db::SqlValue* v = row.find(QString::fromLatin1(column));
  if (!v) return std::nullopt;
  if (const auto* i = std::get_if<qint64>(v)) return *i;
  if (const auto* d = std::get_if<double>(v)) return static_cast<qint64>(std::trunc(*d));
  return std::nullopt;
}

// A missing column and a null both give an empty string, so callers cannot tell them apart from
// stored empty text.
QString searchText(const db::Row& row, const char* column) {
  const db::SqlValue* v = row.find(QString::fromLatin1(column));
  return v && !db::isNull(*v) ? db::sqlValueToString(*v) : QString();
}

std::optional<QDateTime> searchTime(const db::Row& row, const char* column) {
  const db::SqlValue* v = row.find(QString::fromLatin1(column));
  if (!v || db::isNull(*v)) return std::nullopt;
  return db::DateTime::fromSql(*v);
}

// The day is the one column a result cannot do without, as the final sort depends on it. Throwing
// here makes readEachRow leave the row out.
QDateTime searchDay(const db::Row& row, const char* column) {
  const QString text = searchText(row, column);
  const auto parsed = tryParseIsoDateTime(text);
  if (!parsed) throw SleepMapError(QString::fromLatin1(column), QStringLiteral("not an ISO-8601 date: ") + text);
  return *parsed;
}

// Absent stays absent rather than becoming 0, while 95 minutes become 5,700 seconds.
std::optional<qint64> minutesAsSeconds(const std::optional<qint64>& minutes) {
  if (!minutes) return std::nullopt;
  return *minutes * 60;
}

// One stored row that cannot be read (a day that is no date, say) is left out and named in the
// log; the other nights still list.
template <class Read>
void readEachRow(const std::vector<db::Row>& rows, const char* table, const char* idColumn, Read read) {
  // Only the reading of a row is guarded. The SELECT runs while the arguments are evaluated,
  // before this loop, so a failed query leaves getSleepSearchResults as an exception. The lambdas
  // append as their last step, so a row that throws midway adds nothing.
  for (const db::Row& row : rows) {
    try {
      read(row);
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Skipping unreadable %1 row %2").arg(QLatin1String(table), searchText(row, idColumn)),
                          QString::fromUtf8(e.what()));
    }
  }
}

}  // namespace

// Rows are gathered in the order Oura, Polar, Garmin, Apple Health, and that order decides ties
// between nights of the same day in the sort at the end.
std::vector<SleepSessionSearchResult> getSleepSearchResults(db::Database& database) {
  std::vector<SleepSessionSearchResult> out;
  readEachRow(database.select(QStringLiteral(
           "SELECT id, type, day, bedtime_start, bedtime_end, total_sleep_duration, sleep_score, readiness_score, "
           "average_heart_rate, average_hrv, rem_sleep_duration, deep_sleep_duration, light_sleep_duration "
           "FROM oura_sleeps ORDER BY day DESC")),
              "oura_sleeps", "id", [&](const db::Row& row) {
    SleepSessionSearchResult r;
    r.id = searchText(row, "id");
    r.type = searchText(row, "type");
    r.date = searchDay(row, "day");
    r.startTime = searchTime(row, "bedtime_start");
    r.endTime = searchTime(row, "bedtime_end");
    // The duration has no absent state in the result, so a missing one becomes 0, whereas the
    // scores, averages and stages below stay optional.
    r.duration = searchInt(row, "total_sleep_duration").value_or(0);
    r.sleepScore = searchInt(row, "sleep_score");
    r.readinessScore = searchInt(row, "readiness_score");
    r.hrAvg = searchInt(row, "average_heart_rate");
    r.hrvAvg = searchInt(row, "average_hrv");
    r.remSleepDuration = searchInt(row, "rem_sleep_duration");
    r.deepSleepDuration = searchInt(row, "deep_sleep_duration");
    r.lightSleepDuration = searchInt(row, "light_sleep_duration");
    r.integration = QStringLiteral("oura");
    out.push_back(std::move(r));
  });
  readEachRow(database.select(QStringLiteral(
           "SELECT date, start_time, end_time, deep_sleep, light_sleep, rem_sleep, sleep_score, heart_rate_avg, "
           "hrv_avg FROM polar_sleeps ORDER BY start_time DESC")),
              "polar_sleeps", "date", [&](const db::Row& row) {
    SleepSessionSearchResult r;
    // The query reads no id column from this table; the night's id is built from its date text,
    // which also names the row in the log.
    r.id = polarSleepId(searchText(row, "date"));
    r.type = QStringLiteral("sleep");
    r.date = searchDay(row, "date");
    r.startTime = searchTime(row, "start_time");
    r.endTime = searchTime(row, "end_time");
    r.remSleepDuration = searchInt(row, "rem_sleep");
    r.deepSleepDuration = searchInt(row, "deep_sleep");
    r.lightSleepDuration = searchInt(row, "light_sleep");
    // Polar's sleep time, from falling asleep to waking, as the night's page reads it: the stages
    // alone leave out the interruptions and the unrecognised sleep.
    if (r.startTime && r.endTime) r.duration = r.startTime->secsTo(*r.endTime);
    r.sleepScore = searchInt(row, "sleep_score");
    r.hrAvg = searchInt(row, "heart_rate_avg");
    r.hrvAvg = searchInt(row, "hrv_avg");
    r.integration = QStringLiteral("polar");
    out.push_back(std::move(r));
  });
  readEachRow(database.select(QStringLiteral(
           "SELECT summary_id, calendar_date, start_time, end_time, duration_in_seconds, sleep_score, "
           "rem_sleep_in_seconds, deep_sleep_duration_in_seconds, light_sleep_duration_in_seconds "
           "FROM garmin_sleeps ORDER BY start_time DESC")),
              "garmin_sleeps", "summary_id", [&](const db::Row& row) {
    SleepSessionSearchResult r;
    r.id = searchText(row, "summary_id");
    r.type = QStringLiteral("sleep");
    r.date = searchDay(row, "calendar_date");
    r.startTime = searchTime(row, "start_time");
    r.endTime = searchTime(row, "end_time");
    r.duration = searchInt(row, "duration_in_seconds").value_or(0);
    r.sleepScore = searchInt(row, "sleep_score");
    r.remSleepDuration = searchInt(row, "rem_sleep_in_seconds");
    r.deepSleepDuration = searchInt(row, "deep_sleep_duration_in_seconds");
    r.lightSleepDuration = searchInt(row, "light_sleep_duration_in_seconds");
    r.integration = QStringLiteral("garmin");
    out.push_back(std::move(r));
  });
  readEachRow(database.select(QStringLiteral(
           "SELECT id, day, bedtime_start, bedtime_end, total_sleep_duration, heart_rate_avg, hrv_avg, "
           "rem_sleep_duration, deep_sleep_duration, light_sleep_duration, source_device_id, source_name "
           "FROM apple_health_sleeps ORDER BY bedtime_start DESC")),
              "apple_health_sleeps", "id", [&](const db::Row& row) {
    SleepSessionSearchResult r;
    r.id = searchText(row, "id");
    r.type = QStringLiteral("sleep");
    r.date = searchDay(row, "day");
    r.startTime = searchTime(row, "bedtime_start");
    r.endTime = searchTime(row, "bedtime_end");
    // The table keeps whole minutes.
    r.duration = searchInt(row, "total_sleep_duration").value_or(0) * 60;
    r.hrAvg = searchInt(row, "heart_rate_avg");
    r.hrvAvg = searchInt(row, "hrv_avg");
    r.remSleepDuration = minutesAsSeconds(searchInt(row, "rem_sleep_duration"));
    r.deepSleepDuration = minutesAsSeconds(searchInt(row, "deep_sleep_duration"));
    r.lightSleepDuration = minutesAsSeconds(searchInt(row, "light_sleep_duration"));
    r.integration = QStringLiteral("apple_health");
    // Both texts may be empty. The key and label builders treat a blank source as absent, so a
    // blank id with the name "My Watch" gives the key "apple_health:My_Watch".
    const QString sourceId = searchText(row, "source_device_id");
    const QString sourceName = searchText(row, "source_name");
    r.storedProviderKey = buildSleepProviderKey(r.integration, sourceId, sourceName);
    r.providerLabel = buildSleepProviderLabel(r.integration, sourceId, sourceName);
    out.push_back(std::move(r));
  });
  // The days are read once: comparing local date-times converts them on every comparison.
  std::vector<std::pair<qint64, std::size_t>> keys;
  keys.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) keys.emplace_back(out[i].date.toMSecsSinceEpoch(), i);
  // The sort is stable, so nights of equal day keep the order in which they were appended:
  // provider by provider, and within one provider as its query returned them.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<SleepSessionSearchResult> sorted;
  sorted.reserve(out.size());
  // Each index occurs once in the keys, so no result is moved from twice. `out` holds only emptied
  // results afterwards.
  for (const auto& [key, i] : keys) sorted.push_back(std::move(out[i]));
  return sorted;
}

// Each night is flattened once by toMap and the maps serve all fields, so asking for more fields
// does not read the database again.
Json getAverageForSleepFields(db::Database& database, const QStringList& fields, const QDateTime& now) {
  const auto sleeps = getSleepForRange(database, now.addSecs(-kAverageWindowSeconds), now);
  std::vector<Json> maps;
  maps.reserve(sleeps.size());
  for (const Sleep& s : sleeps) {
    Json map = s.toMap();
    // A provider that measured no heart rate, HRV, breathing or score for a night stores 0: the
    // night has no value there, and counting it would pull the average toward nothing.
    for (const QString& field : fields) {
      const std::string key = field.toStdString();
      // The contains test comes first because indexing a missing key would insert it, and the
      // number test keeps get<double> from throwing on text or null.
      if (map.contains(key) && map[key].is_number() && map[key].get<double>() == 0.0) map[key] = nullptr;
    }
    maps.push_back(std::move(map));
  }
  Json out = Json::object();
  for (const QString& field : fields) {
    const std::string key = field.toStdString();
    // A field named twice is averaged only once.
    if (out.contains(key)) continue;
    out[key] = ui::getAverageForVariable(field, maps);
  }
  return out;
}

}  // namespace vadavuv::sleep
