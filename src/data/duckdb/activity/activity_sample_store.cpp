/*
 * Turns the sample texts of Garmin, Polar and Oura into rows of activity_samples and reads those
 * rows back grouped by local day. Each save function parses its own format into one map keyed by
 * UTC microseconds, so values of different metrics at the same instant share a row, and hands the
 * map to storeDay, which replaces the activity's rows. Both readers join activity_mapping to pick
 * an integration and convert the stored instants to local time. One returns a flat list of entries
 * per day, the other separate maps per metric.
 */
#include "data/duckdb/activity/activity_samples.h"

#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_util.h"
#include "data/duckdb/mapping/duckdb_mapping.h"
#include "utils/date_time.h"
#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

#include <QElapsedTimer>

#include <array>
#include <cmath>
#include <functional>

namespace vadavuv::duck {

namespace {

// Positions in a row's value array. storeDay copies the array right behind the id and the
// timestamp, so this order has to match the column order of activity_samples.
enum Col { kMet, kClass, kSteps, kZoneIndex, kZoneDuration, kHr, kColCount };
using Rows = std::map<int64_t, std::array<DuckValue, kColCount>>;  // UTC microseconds; later value wins


// The whole text must be an integer: " 12 " gives 12, while "12.5", "12x" and an empty text give
// nothing.
std::optional<qint64> parseInt(const QString& s) {
  bool ok = false;
  const qlonglong n = s.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// Replaces everything stored for the activity that `sourceName` and `key` map to. An empty `rows`
// still runs the delete, so a day that arrives without samples ends up with none.
void storeDay(DuckDBService* service, const QString& provider, const QString& sourceName, const QString& key, const Rows& rows) {
  try {
    if (!service) {
      getLogger().debug(QStringLiteral("DuckDB service not available - skipping activity samples write"));
      return;
    }
    if (!service->isInitialized()) return;
    // The returned connection is not used; the call makes a failure to connect surface here,
    // before any row is built.
    service->getConnection();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error saving %1 activity samples").arg(provider), errorText(e));
    throw;
  }
  try {
    // The id is resolved before the transaction because each row built below carries it.
    const int id = service->executeWithConnection(
        [&](DuckDBConnection& c) { return getOrCreateDuckDbActivityId(c, sourceName, key); });
    std::vector<DuckRow> table;
    table.reserve(rows.size());
    for (const auto& [us, values] : rows) {
      // Metrics not set at this instant stay default values, which are written as NULL. A Polar
      // step count without a zone gives id, time, NULL, NULL, steps, NULL, NULL, NULL.
      DuckRow row{DuckValue{int64_t{id}}, DuckValue{DuckTimestamp{us}}};
      row.insert(row.end(), values.begin(), values.end());
      table.push_back(std::move(row));
    }
    service->executeInTransaction([&](DuckDBConnection& c) {
      c.execute(QStringLiteral("DELETE FROM activity_samples WHERE duckdb_activity_id = $1"), {DuckValue{int64_t{id}}});
      c.appendRows(QStringLiteral("activity_samples"), table);
    });
  } catch (const std::exception& e) {
    // Raised, so that the sync counts the day as failed and a rerun writes it.
    getLogger().error(QStringLiteral("Failed to write %1 samples to DuckDB: %2").arg(provider, errorText(e)), errorText(e));
    throw;
  }
}

// startOfDay gives the first moment that exists on the date, which is later than 00:00 where a
// clock change skips midnight.
QDateTime localMidnight(const QDate& d) { return d.startOfDay(Qt::LocalTime); }

}  // namespace

// Zones have no map in this type, so a day that holds nothing but zone values counts as empty.
bool ActivitySamplesData::isEmpty() const {
  return metSamples.empty() && activityClassSamples.empty() && stepSamples.empty() && hrSamples.empty();
}

// The code is the position in the list, so reordering the names would change the meaning of rows
// already stored. " High " gives 4; an unknown name gives the same 0 as "rest".
int ouraActivityClassCode(const QString& name) {
  static const std::array<const char*, 6> names = {"rest", "inactive", "low", "medium", "high", "non_wear"};
  const QString n = name.trimmed().toLower();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (n == QLatin1String(names[i])) return static_cast<int>(i);
  }
  return 0;
}

// With a start of 1000 and an entry "15": 72.9, the row key is (1000 + 15) * 1,000,000 =
// 1,015,000,000 and the stored rate is 72, as the cast drops the fraction.
void saveGarminActivitySamples(DuckDBService* service, const QString& summaryId, const QDate& /*day*/, const QString& heartRateJson,
                               qint64 startTimeInSeconds, qint64 /*startTimeOffsetInSeconds*/) {
  // Keys count seconds from the summary's start, itself a UTC instant; the stored times are
  // those instants (local days come from the machine zone when read).
  Rows rows;
  // Blank text, "{}" and text that is no JSON object all leave `rows` empty, and storeDay then
  // clears what the summary had.
  const QString text = heartRateJson.trimmed();
  if (!text.isEmpty() && text != QLatin1String("{}")) {
    try {
      auto read = readJson(text.toStdString());
      const Json object = read.isSuccess() ? std::move(read.value()) : Json();
      if (object.is_object()) {
        for (auto it = object.begin(); it != object.end(); ++it) {
          const auto offset = parseInt(QString::fromStdString(it.key()));
          if (!offset || !it.value().is_number()) break;  // stops at the first bad entry
          const double v = it.value().get<double>();
          if (!std::isfinite(v)) break;
          rows[(startTimeInSeconds + *offset) * 1'000'000][kHr] = DuckValue{static_cast<int64_t>(v)};
        }
      }
    } catch (const std::exception&) {
      // Keep what was parsed before the failure.
    }
  }
  storeDay(service, QStringLiteral("Garmin"), QStringLiteral("garmin"), summaryId, rows);
}

// Both texts are comma-separated items with fields split by semicolons: "time;steps" and
// "time;zone;duration", the time in epoch milliseconds. Steps "1000;5" and zones "1000;2;60" meet
// in one row at 1,000,000 microseconds.
void savePolarActivitySamples(DuckDBService* service, const QDateTime& day, const QString& stepText, const QString& zoneText) {
  Rows rows;
  for (const QString& item : stepText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList p = item.split(QLatin1Char(';'));
    if (p.size() != 2) continue;
    const auto ms = parseInt(p[0]);
    const auto steps = parseInt(p[1]);
    // The range check has to precede the multiplication by 1000, which could overflow for an
    // arbitrary 64-bit time. A bad item is skipped alone and the rest still count.
    if (!ms || !steps || *ms > DateTime::maxMilliseconds || *ms < -DateTime::maxMilliseconds) continue;
    rows[*ms * 1000][kSteps] = DuckValue{int64_t{*steps}};
  }
  for (const QString& item : zoneText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList p = item.split(QLatin1Char(';'));
    if (p.size() != 3) continue;
    const auto ms = parseInt(p[0]);
    const auto zone = parseInt(p[1]);
    const auto duration = parseInt(p[2]);
    if (!ms || !zone || !duration || *ms > DateTime::maxMilliseconds || *ms < -DateTime::maxMilliseconds) continue;
    // Finds the row the step loop may have made for this instant, so the zone values join its
    // steps instead of replacing them.
    auto& row = rows[*ms * 1000];
    row[kZoneIndex] = DuckValue{int64_t{*zone}};
    row[kZoneDuration] = DuckValue{int64_t{*duration}};
  }
  // The day's text is the key, so saving the same day again replaces its rows only if `day`
  // formats to the same text, time part included.
  storeDay(service, QStringLiteral("Polar"), QStringLiteral("polar"), day.toString(Qt::ISODateWithMs), rows);
}

// Times follow from list positions: MET item i lies i * metIntervalSeconds after the start, class
// item i lies i * 300 seconds after it. With an interval of 60, MET item 5 and class item 1 share
// the row at 300 seconds.
void saveOuraActivitySamples(DuckDBService* service, const QString& activityId, const QString& metText, const QString& classText,
                             const QDateTime& start, double metIntervalSeconds) {
  Rows rows;
  const int64_t startUs = start.toMSecsSinceEpoch() * 1000;
  if (!metText.trimmed().isEmpty()) {
    const QStringList items = metText.split(QLatin1Char(','));
    for (int i = 0; i < items.size(); ++i) {
      bool ok = false;
      const double v = items[i].trimmed().toDouble(&ok);
      // A skipped item still uses up its index, so the items after it keep their times.
      if (!ok || !std::isfinite(v)) continue;
      // Offsets are cut to whole seconds: with an interval of 0.5, items 2 and 3 both land on
      // second 1 and item 3 stays.
      const auto offset = static_cast<int64_t>(std::trunc(static_cast<double>(i) * metIntervalSeconds));
      rows[startUs + offset * 1'000'000][kMet] = DuckValue{v};
    }
  }
  if (!classText.trimmed().isEmpty()) {
    const QStringList items = classText.split(QLatin1Char(','));
    for (int i = 0; i < items.size(); ++i) {
      // A blank item inside the list is stored as class 0, not as a gap.
      rows[startUs + static_cast<int64_t>(i) * 300 * 1'000'000][kClass] =
          DuckValue{int64_t{ouraActivityClassCode(items[i])}};
    }
  }
  storeDay(service, QStringLiteral("Oura"), QStringLiteral("oura"), activityId, rows);
}

// `from` is included and `to` excluded, so adjoining ranges do not return a sample twice. Days
// without a row have no key in the result.
std::map<QDate, std::vector<ActivityMetricEntry>> getActivitySamplesForRange(DuckDBService* service, const QDateTime& from,
                                                                             const QDateTime& to,
                                                                             const QString& integration) {
  std::map<QDate, std::vector<ActivityMetricEntry>> out;
  if (!service) {
    getLogger().debug(QStringLiteral("DuckDB service not available - returning empty activity samples"));
    return out;
  }
  if (!service->isInitialized()) return out;
  try {
    const DuckResult r = service->getConnection()->query(
        QStringLiteral("SELECT a.timestamp, a.met, a.activity_class, a.steps, a.zone_index, a.zone_duration, a.hr "
                       "FROM activity_samples a INNER JOIN activity_mapping m ON a.duckdb_activity_id = m.duckdb_activity_id "
                       "WHERE m.source = $1 AND a.timestamp >= $2 AND a.timestamp < $3 ORDER BY a.timestamp"),
        {DuckValue{int64_t{sourceToInt(integration)}}, DuckValue{DuckTimestamp::fromDateTime(from)},
         DuckValue{DuckTimestamp::fromDateTime(to)}});
    static const char* metrics[] = {"met", "activity_class", "steps", "zone_index", "zone_duration", "hr"};
    for (const DuckRow& row : r.rows) {
      const auto ts = toTimestamp(row[0]);
      if (!ts) continue;
      const QDateTime t = ts->toLocal();
      auto& list = out[t.date()];
      // Column 0 is the timestamp, so names and columns are shifted by one: c = 2 reads row[3] and
      // yields "steps".
      for (int c = 0; c < 6; ++c) {
        const DuckValue& v = row[c + 1];
        if (isNull(v)) continue;
        Json value = std::holds_alternative<double>(v) ? Json(std::get<double>(v)) : Json(toInt(v).value_or(0));
        list.push_back(ActivityMetricEntry{t, QString::fromLatin1(metrics[c]), value});
      }
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get activity samples range from DuckDB"), errorText(e));
    return {};
  }
  return out;
}

std::map<QDate, ActivitySamplesData> getMultipleActivitySamplesFromDuckDB(DuckDBService& service,
                                                                          const std::vector<QDate>& days,
                                                                          const QString& integration) {
  if (!service.isInitialized()) throw DuckDBStateError("DuckDB is not initialized");
  if (days.empty()) return {};
  try {
    return service.executeWithConnection([&](DuckDBConnection& c) {
      // The sorted copy gives the outermost days for a single time span. For days 1, 5 and 3 the
      // query covers 1 to 5, and rows of days 2 and 4 are dropped at the lookup below.
      std::vector<QDate> sorted = days;
      std::sort(sorted.begin(), sorted.end());
      // Next local midnight rather than +24 h, so a day with a clock change keeps its last hour.
      const QDateTime start = localMidnight(sorted.front());
      const QDateTime end = localMidnight(sorted.back().addDays(1));
      QElapsedTimer timer;
      timer.start();
      const DuckResult r = c.query(
          QStringLiteral("SELECT ass.timestamp, ass.met, ass.activity_class, ass.steps, ass.hr FROM activity_samples ass "
                         "INNER JOIN activity_mapping am ON ass.duckdb_activity_id = am.duckdb_activity_id "
                         "WHERE am.source = $1 AND ass.timestamp >= $2 AND ass.timestamp < $3 ORDER BY ass.timestamp ASC"),
          {DuckValue{int64_t{sourceToInt(integration)}}, DuckValue{DuckTimestamp::fromDateTime(start)},
           DuckValue{DuckTimestamp::fromDateTime(end)}});
      getLogger().debug(QStringLiteral("⏱️  [Multiple Activity Samples] DuckDB: %1ms (%2 dates, %3 columns)")
                            .arg(timer.elapsed())
                            .arg(days.size())
                            .arg(4));
      std::map<QDate, ActivitySamplesData> out;
      // Creates an entry for each requested day up front, so a day without samples is present but
      // empty.
      for (const QDate& d : days) out[d];
      for (const DuckRow& row : r.rows) {
        const auto ts = toTimestamp(row[0]);
        if (!ts) continue;
        const QDateTime t = ts->toLocal();
        auto it = out.find(t.date());
        if (it == out.end()) continue;
        if (auto v = toDouble(row[1])) it->second.metSamples[t] = *v;
        if (auto v = toInt(row[2])) it->second.activityClassSamples[t] = static_cast<int>(*v);
        if (auto v = toInt(row[3])) it->second.stepSamples[t] = static_cast<int>(*v);
        if (auto v = toInt(row[4])) it->second.hrSamples[t] = static_cast<int>(*v);
      }
      getLogger().debug(QStringLiteral("Loaded activity samples for %1 dates from DuckDB").arg(out.size()));
      return out;
    });
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get multiple activity samples from DuckDB"), errorText(e));
    throw;
  }
}

}  // namespace vadavuv::duck
