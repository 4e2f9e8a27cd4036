/*
 * Turns a night's samples from Apple Health, Garmin, Polar or Oura into rows and stores nights in
 * batches. The builders parse their provider's format into a map from UTC microseconds to one cell
 * per column, so series sampled at the same instant share a row. saveSleepNights replaces the
 * stored rows of the readable nights, first all at once through column buffers and, if that fails,
 * night by night, dropping a failing night and starting again. The ids that tie rows to nights
 * come from sleep_mapping. A further pair reads the stored nights before a write and puts them
 * back.
 */
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_util.h"
#include "data/duckdb/mapping/duckdb_mapping.h"
#include "data/duckdb/sleep/sleep_samples.h"
#include "utils/date_time.h"
#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>

namespace vadavuv::duck {

namespace {

// sleepWriteBatch appends a row as id, timestamp and then these cells in this order without naming
// any column, so the order must match that of the table. kSleepColCount sizes the arrays and has
// to stay last.
enum SleepCol { kHeartRate, kHrv, kBreathing, kPhase, kSpo2, kStress, kMovement, kSleepColCount };
using SleepRows = std::map<int64_t, std::array<DuckValue, kSleepColCount>>;  // UTC microseconds

// QDateTime counts in milliseconds, so samples within the same millisecond end in the same row.
int64_t micros(const QDateTime& t) { return t.toMSecsSinceEpoch() * 1000; }

// The first value at an instant creates the row, and its other cells stay at the default
// DuckValue. A second value for the same instant and column replaces the first.
void put(SleepRows& rows, int64_t us, SleepCol col, DuckValue v) { rows[us][col] = std::move(v); }

// Times beyond the limit on either side are refused here, before the caller multiplies them by
// 1000 to get microseconds.
std::optional<int64_t> parseMillisKey(const std::string& key) {
  bool ok = false;
  const qlonglong ms = QString::fromStdString(key).trimmed().toLongLong(&ok);
  if (!ok || ms > DateTime::maxMilliseconds || ms < -DateTime::maxMilliseconds) return std::nullopt;
  return ms;
}

// Takes a JSON integer or a string that holds one, such as "62". A JSON real is refused even when
// it is whole, such as 62.0.
std::optional<int64_t> parseIntValue(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_string()) {
    bool ok = false;
    const qlonglong n = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

std::optional<double> parseRealValue(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    bool ok = false;
    const double d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
    if (ok && std::isfinite(d)) return d;
  }
  return std::nullopt;
}

QString dumpValue(const Json& v) { return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump()); }

// A JSON object keyed by epoch milliseconds. Entries that fail are logged and skipped; a
// failing decode leaves the series empty.
template <class Parse>
void parseMillisObject(const QString& text, const QString& decodeError, const QString& entryError, SleepRows& rows,
                       SleepCol col, Parse parseValue) {
  auto read = readJson(text.toStdString());
  if (read.isFailure() || !read.value().is_object()) {
    getLogger().debug(decodeError +
                      (read.isFailure() ? QString::fromStdString(read.error().message) : QStringLiteral("not a JSON object")));
    return;
  }
  const Json& object = read.value();
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Key and value are both parsed before either is judged, so a fault in one or the other ends
    // in the same log line and costs this entry alone.
    const auto ms = parseMillisKey(it.key());
    const auto value = parseValue(it.value());
    if (!ms || !value) {
      getLogger().debug(entryError + QString::fromStdString(it.key()) + QStringLiteral("->") + dumpValue(it.value()));
      continue;
    }
    // Key "1000" lands in row 1000000. The value parser may give a plain number or a ready
    // DuckValue; either becomes one cell.
    put(rows, *ms * 1000, col, DuckValue{*value});
  }
}

// An empty object counts as no data, like an absent or blank text, so it is neither parsed nor
// logged. The Polar hypnogram goes through this test as well.
bool skippedGarminJson(const std::optional<QString>& t) {
  return !t || t->trimmed().isEmpty() || t->trimmed() == QLatin1String("{}");
}

// Polar series: "ms;value" items joined by ","; the data-export callers pass a JSON object.
template <class Parse>
void parsePolarSeries(const std::optional<QString>& text, const QString& sampleError, const QString& seriesError,
                      SleepRows& rows, SleepCol col, Parse parseText, std::function<std::optional<DuckValue>(const Json&)> fromJson) {
  if (!text || text->trimmed().isEmpty()) return;
  const QString trimmed = text->trimmed();
  // An opening brace selects the JSON form. The two messages change places in the call, since
  // parseMillisObject takes the one for the whole series first and the one for an entry second.
  if (trimmed.startsWith(QLatin1Char('{'))) {
    parseMillisObject(trimmed, seriesError, sampleError, rows, col, fromJson);
    return;
  }
  for (const QString& item : trimmed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList parts = item.split(QLatin1Char(';'));
    // An item without exactly one semicolon is passed over without a log line. "1000;60" puts 60
    // into row 1000000.
    if (parts.size() != 2) continue;
    bool ok = false;
    const qlonglong ms = parts[0].trimmed().toLongLong(&ok);
    // The time is checked before the value is parsed, so a time that is unreadable or out of range
    // ends in the same logged skip as a bad value, and `ms * 1000` below sees checked times only.
    const auto value = ok && ms <= DateTime::maxMilliseconds && ms >= -DateTime::maxMilliseconds ? parseText(parts[1].trimmed()) : std::nullopt;
    if (!value) {
      getLogger().debug(sampleError + item);
      continue;
    }
    put(rows, ms * 1000, col, *value);
  }
}

// The whole text must be an integer: "62" gives 62, while "62.5" gives nothing and the caller
// skips the sample.
std::optional<DuckValue> intText(const QString& s) {
  bool ok = false;
  const qlonglong n = s.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return DuckValue{int64_t{n}};
}

std::optional<DuckValue> realText(const QString& s) {
  bool ok = false;
  const double d = s.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return DuckValue{d};
}

// Oura: item i at start + trunc(i * interval) seconds; a failing item keeps its index.
template <class Parse>
void parseOuraSeries(const QString& text, const QDateTime& start, double interval, const QString& error, SleepRows& rows,
                     SleepCol col, Parse parse) {
  // Empty items are kept, unlike in the Polar split, because an item's position is its time:
  // dropping one would move all later samples forward.
  const QStringList items = text.split(QLatin1Char(','));
  const int64_t startUs = micros(start);
  for (int i = 0; i < items.size(); ++i) {
    const auto value = parse(items[i].trimmed());
    if (!value) {
      getLogger().debug(error + QString::number(i) + QStringLiteral(": ") + items[i]);
      continue;
    }
    // With an interval of 2.5 the items 0 to 3 fall at 0, 2, 5 and 7 seconds. With an interval
    // below one second several items share a second, and the last valid one stays.
    const auto offsetSeconds = static_cast<int64_t>(std::trunc(static_cast<double>(i) * interval));
    put(rows, startUs + offsetSeconds * 1'000'000, col, *value);
  }
}

// Reads a night's series; a failing read is logged and leaves the night unreadable.
SleepNightSamples sleepReadNight(const QString& provider, const QString& sourceName, const QString& key,
                                 const std::function<SleepRows()>& parse);

}  // namespace

// A night refers to its rows through a shared pointer to const, so they are not changed once they
// have been set.
struct SleepSampleRows {
  SleepRows rows;
};

// `rows` follows the pointer without a check, so it may be called only for a night whose rows were
// set. saveSleepNights passes on none but the readable ones.
struct SleepNightSamplesAccess {
  static const SleepRows& rows(const SleepNightSamples& night) { return night.rows_->rows; }
  static void set(SleepNightSamples& night, SleepRows rows) {
    night.rows_ = std::make_shared<const SleepSampleRows>(SleepSampleRows{std::move(rows)});
  }
};

namespace {

SleepNightSamples sleepReadNight(const QString& provider, const QString& sourceName, const QString& key,
                                 const std::function<SleepRows()>& parse) {
  SleepNightSamples night(provider, sourceName, key);
  try {
    // The rows are set only after the parser has returned. One that throws halfway therefore
    // leaves no partly filled night, but one without rows, for which rowCount gives 0.
    SleepNightSamplesAccess::set(night, parse());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error saving %1 sleep samples to DuckDB").arg(provider), errorText(e));
  }
  return night;
}

// The batch at once: every night's id from one look-up (and one insert for the new ones), one
// delete for the nights stored before, and the rows column by column. The store's cost is per
// statement far more than per row, which a statement per night paid several times over.
constexpr std::size_t kSleepKeysPerStatement = 500;
// A threshold tested after each whole night, not a cap: 65,000 buffered rows and a next night of
// 1,000 go out together as 66,000.
constexpr std::size_t kSleepRowsPerAppend = 65536;

// Column by column, in the C types of sleep_samples; false for a value its column cannot hold
// as is (left to the night-by-night write, which gives the store's own verdict).
struct SleepColumnBuffers {
  // Row i is element i of each vector, so a row has to add one element to all of them, null cells
  // included.
  std::vector<int32_t> id;
  std::vector<int64_t> timestamp;
  std::vector<uint8_t> hr, phase, spo2, stress;
  std::vector<uint16_t> hrv;
  std::vector<float> breathing, movement;
  // One byte per row and value column: 0 marks a null, for which the data vector holds a 0 to fill
  // the place. The id and the timestamp have no such list, as no row lacks them.
  std::array<std::vector<uint8_t>, kSleepColCount> valid;

  std::size_t size() const { return id.size(); }
  // Clearing a vector keeps its capacity, so the rows after an append reuse the memory already
  // taken.
  void clear() {
    for (auto* v : {&hr, &phase, &spo2, &stress}) v->clear();
    id.clear();
    timestamp.clear();
    hrv.clear();
    breathing.clear();
    movement.clear();
    for (auto& v : valid) v.clear();
  }
};

// Accepts a null or an integer from 0 to `most`, so the narrowing cast cannot change the value:
// with 255 as the limit, 255 passes while 256, -1 and a real number give false. On false nothing
// is pushed, which leaves the columns at different lengths, and the buffers must then not be
// appended.
template <class T>
bool sleepWholeCell(const DuckValue& v, std::vector<T>& out, std::vector<uint8_t>& valid, int64_t most) {
  if (isNull(v)) {
    out.push_back(0);
    valid.push_back(0);
    return true;
  }
  const auto* n = std::get_if<int64_t>(&v);
  if (!n || *n < 0 || *n > most) return false;
  out.push_back(static_cast<T>(*n));
  valid.push_back(1);
  return true;
}

bool sleepRealCell(const DuckValue& v, std::vector<float>& out, std::vector<uint8_t>& valid) {
  if (isNull(v)) {
    out.push_back(0);
    valid.push_back(0);
    return true;
  }
  double d = 0;
  // An integer is taken as well and widened to double.
  if (const auto* r = std::get_if<double>(&v)) d = *r;
  else if (const auto* n = std::get_if<int64_t>(&v)) d = double(*n);
  else return false;
  // The cast to float is undefined for a finite double beyond float's range, so the magnitude is
  // tested first. Within the range the cast rounds to the nearest precision a float offers.
  if (!std::isfinite(d) || std::abs(d) > double(std::numeric_limits<float>::max())) return false;
  out.push_back(static_cast<float>(d));
  valid.push_back(1);
  return true;
}

// Stops at the first cell that does not fit, with the id and timestamp of that row already pushed.
// The buffers are then unusable, and the caller gives up the whole attempt.
bool sleepAddRows(SleepColumnBuffers& b, int32_t id, const SleepRows& rows) {
  for (const auto& [us, values] : rows) {
    b.id.push_back(id);
    b.timestamp.push_back(us);
    if (!sleepWholeCell(values[kHeartRate], b.hr, b.valid[kHeartRate], 255) ||
        !sleepWholeCell(values[kHrv], b.hrv, b.valid[kHrv], 65535) ||
        !sleepRealCell(values[kBreathing], b.breathing, b.valid[kBreathing]) ||
        !sleepWholeCell(values[kPhase], b.phase, b.valid[kPhase], 255) ||
        !sleepWholeCell(values[kSpo2], b.spo2, b.valid[kSpo2], 255) ||
        !sleepWholeCell(values[kStress], b.stress, b.valid[kStress], 255) ||
        !sleepRealCell(values[kMovement], b.movement, b.valid[kMovement])) {
      return false;
    }
  }
  return true;
}

void sleepAppendBuffers(DuckDBConnection& c, const SleepColumnBuffers& b) {
  // The final flush finds nothing when the last night has just triggered an append, or when no
  // night has any rows.
  if (b.size() == 0) return;
  using T = DuckColumnType;
  // The pointers lead straight into the buffers, so the caller clears them only after this call
  // has returned. The value columns also pass their validity bytes, without which a null would be
  // taken for the 0 that fills its place.
  c.appendColumns(QStringLiteral("sleep_samples"),
                  {{QStringLiteral("duckdb_sleep_id"), T::integer, b.id.data()},
                   {QStringLiteral("timestamp"), T::timestamp, b.timestamp.data()},
                   {QStringLiteral("hr"), T::utinyint, b.hr.data(), b.valid[kHeartRate].data()},
                   {QStringLiteral("hrv"), T::usmallint, b.hrv.data(), b.valid[kHrv].data()},
                   {QStringLiteral("breathing_rate"), T::real, b.breathing.data(), b.valid[kBreathing].data()},
                   {QStringLiteral("sleep_phase"), T::utinyint, b.phase.data(), b.valid[kPhase].data()},
                   {QStringLiteral("spo2"), T::utinyint, b.spo2.data(), b.valid[kSpo2].data()},
                   {QStringLiteral("stress"), T::utinyint, b.stress.data(), b.valid[kStress].data()},
                   {QStringLiteral("movement"), T::real, b.movement.data(), b.valid[kMovement].data()}},
                  b.size());
}

// The ids of `keys` under one source; the keys without one get theirs drawn now (`fresh`).
void sleepResolveIds(DuckDBConnection& c, int64_t source, const std::vector<QString>& keys, std::map<QString, int>& ids,
                     std::set<int>& fresh) {
  std::vector<QString> missing;
  // 1,200 keys take three queries, of 500, 500 and 200 keys. $1 is the source in each of them, so
  // the keys start at $2.
  for (std::size_t first = 0; first < keys.size(); first += kSleepKeysPerStatement) {
    const std::size_t n = std::min(kSleepKeysPerStatement, keys.size() - first);
    std::vector<DuckValue> params{DuckValue{source}};
    for (std::size_t i = 0; i < n; ++i) params.emplace_back(keys[first + i]);
    const DuckResult found = c.query(QStringLiteral("SELECT sqlite_sleep_id, duckdb_sleep_id FROM sleep_mapping "
                                                    "WHERE source = $1 AND sqlite_sleep_id IN (%1)")
                                         .arg(parameterList(2, n)),
                                     params);
    for (const DuckRow& row : found.rows) {
      const auto key = toText(row.at(0));
      const auto id = toInt(row.at(1));
      if (key && id) ids[*key] = static_cast<int>(*id);
    }
  }
  // Keys the look-up did not find get an id below. `keys` must hold no duplicates, since a
  // repeated new key would be inserted twice and draw two ids.
  for (const QString& key : keys) {
    if (!ids.count(key)) missing.push_back(key);
  }
  for (std::size_t first = 0; first < missing.size(); first += kSleepKeysPerStatement) {
    const std::size_t n = std::min(kSleepKeysPerStatement, missing.size() - first);
    std::vector<DuckValue> params{DuckValue{source}};
    for (std::size_t i = 0; i < n; ++i) params.emplace_back(missing[first + i]);
    // The sequence gives each new row its own id, and RETURNING pairs it with its key, so the
    // order in which the rows come back does not matter.
    const DuckResult made = c.query(QStringLiteral("INSERT INTO sleep_mapping (duckdb_sleep_id, source, sqlite_sleep_id) "
                                                   "SELECT nextval('sleep_id_seq'), $1, k FROM (VALUES %1) AS t(k) "
                                                   "RETURNING sqlite_sleep_id, duckdb_sleep_id")
                                        .arg(parameterList(2, n, QStringLiteral("($%1)"))),
                                    params);
    for (const DuckRow& row : made.rows) {
      const auto key = toText(row.at(0));
      const auto id = toInt(row.at(1));
      if (!key || !id) throw DuckDBError("Failed to create sleep mapping");
      ids[*key] = static_cast<int>(*id);
      // Remembered so that the caller can leave these nights out of its delete.
      fresh.insert(static_cast<int>(*id));
    }
  }
  // The caller looks the ids up with `at` and relies on an entry for each key; a gap is raised
  // here, inside its transaction.
  for (const QString& key : keys) {
    if (!ids.count(key)) throw DuckDBError("Failed to create sleep mapping");
  }
}

// Writes every night of `pending` in one transaction; false (nothing written) when a value needs
// the store's own conversion or any statement fails, so that the night-by-night write finds the
// night at fault.
bool sleepWriteBatchAtOnce(DuckDBService& service, const std::vector<SleepNightSamples>& nights,
                           const std::vector<std::size_t>& pending) {
  // A night given twice ends as the later one.
  std::map<std::pair<QString, QString>, std::size_t> last;
  for (std::size_t i : pending) last[{nights[i].sourceName(), nights[i].key()}] = i;
  // The look-up handles one source per statement, so the keys are grouped by the numeric source
  // code.
  std::map<int64_t, std::vector<QString>> keysBySource;
  for (const auto& [sourceKey, i] : last) keysBySource[sourceToInt(sourceKey.first)].push_back(sourceKey.second);
  try {
    // Look-up, new ids, deletes and appends share this transaction, so a failure at any step takes
    // back the steps before it.
    return service.executeInTransaction([&](DuckDBConnection& c) {
      std::map<int64_t, std::map<QString, int>> ids;
      std::set<int> fresh;
      for (const auto& [source, keys] : keysBySource) sleepResolveIds(c, source, keys, ids[source], fresh);
      std::vector<int> stale;
      for (const auto& [source, byKey] : ids) {
        for (const auto& [key, id] : byKey) {
          // An id drawn a moment ago has no samples yet, so the delete covers only the nights that
          // were known before.
          if (!fresh.count(id)) stale.push_back(id);
        }
      }
      for (std::size_t first = 0; first < stale.size(); first += kSleepKeysPerStatement) {
        const std::size_t n = std::min(kSleepKeysPerStatement, stale.size() - first);
        std::vector<DuckValue> params;
        for (std::size_t i = 0; i < n; ++i) params.emplace_back(int64_t{stale[first + i]});
        c.execute(QStringLiteral("DELETE FROM sleep_samples WHERE duckdb_sleep_id IN (%1)").arg(parameterList(1, n)),
                  params);
      }
      SleepColumnBuffers buffers;
      for (const auto& [sourceKey, i] : last) {
        const int id = ids[sourceToInt(sourceKey.first)].at(sourceKey.second);
        if (!sleepAddRows(buffers, id, SleepNightSamplesAccess::rows(nights[i]))) {
          // Raised rather than returned, because a plain return would commit the deletes and the
          // appends already made. The catch below turns it into false.
          throw std::range_error("a sleep sample needs the store's conversion");
        }
        if (buffers.size() >= kSleepRowsPerAppend) {
          sleepAppendBuffers(c, buffers);
          buffers.clear();
        }
      }
      sleepAppendBuffers(c, buffers);
      return true;
    });
  } catch (const std::exception& e) {
    // Logged at debug level only, since the caller goes on with the night-by-night write, which
    // reports a real failure as an error.
    getLogger().debug(QStringLiteral("Sleep samples written night by night: ") + errorText(e));
    return false;
  }
}

// Writes the nights of `pending` in one transaction. On a night's failure the transaction is
// rolled back and that night's position in `pending` is given; a failure outside any night (the
// commit) gives nothing and raises.
std::optional<std::size_t> sleepWriteBatch(DuckDBService& service, const std::vector<SleepNightSamples>& nights,
                                           const std::vector<std::size_t>& pending) {
  // Tried on each call, so once saveSleepNights has taken out a failing night, the remaining ones
  // get the faster write again.
  if (sleepWriteBatchAtOnce(service, nights, pending)) return std::nullopt;
  std::optional<std::size_t> failedAt;
  try {
    service.executeInTransaction([&](DuckDBConnection& c) {
      for (std::size_t p = 0; p < pending.size(); ++p) {
        const SleepNightSamples& night = nights[pending[p]];
        // Set before the night's first statement, so that a failure of its id look-up, delete or
        // append is charged to this night.
        failedAt = p;
        const int id = getOrCreateDuckDbSleepId(c, night.sourceName(), night.key());
        const SleepRows& rows = SleepNightSamplesAccess::rows(night);
        std::vector<DuckRow> table;
        table.reserve(rows.size());
        for (const auto& [us, values] : rows) {
          // Id and time come first, then the seven values in SleepCol order, which makes nine
          // cells per row.
          DuckRow row{DuckValue{int64_t{id}}, DuckValue{DuckTimestamp{us}}};
          row.insert(row.end(), values.begin(), values.end());
          table.push_back(std::move(row));
        }
        // Runs before the append, so that saving a night again replaces its rows instead of adding
        // to them. A night without rows thereby clears what was stored for it.
        c.execute(QStringLiteral("DELETE FROM sleep_samples WHERE duckdb_sleep_id = $1"), {DuckValue{int64_t{id}}});
        c.appendRows(QStringLiteral("sleep_samples"), table);
      }
      // Cleared while still inside the transaction, so that a failing commit is not blamed on the
      // last night.
      failedAt.reset();
    });
  } catch (const std::exception& e) {
    if (!failedAt) throw;
    const SleepNightSamples& night = nights[pending[*failedAt]];
    getLogger().error(QStringLiteral("Failed to write %1 sleep samples to DuckDB: %2").arg(night.provider(), errorText(e)),
                      errorText(e));
    return failedAt;
  }
  return std::nullopt;
}

}  // namespace

bool SleepSamplesData::isEmpty() const {
  return hrSamples.empty() && hrvSamples.empty() && breathingSamples.empty() && sleepPhaseSamples.empty() &&
         spo2Samples.empty() && stressSamples.empty() && movementSamples.empty();
}

// The counterpart of phaseFromCode for sources other than garmin and polar: deep is stored as 4
// and read back as deep. Code 3 is not written here, though it reads as light.
int appleHealthPhaseCode(SleepPhase phase) {
  switch (phase) {
    case SleepPhase::rem: return 1;
    case SleepPhase::light: return 2;
    case SleepPhase::deep: return 4;
    case SleepPhase::awake: return 0;
  }
  return 0;
}

// The same code differs by source: 3 is REM for garmin and polar but light for the others, so the
// name must be that of the night's own source. An unknown code reads as awake.
SleepPhase phaseFromCode(int code, const QString& sourceName) {
  if (sourceName == QLatin1String("garmin") || sourceName == QLatin1String("polar")) {
    switch (code) {
      case 1: return SleepPhase::light;
      case 2: return SleepPhase::deep;
      case 3: return SleepPhase::rem;
      default: return SleepPhase::awake;
    }
  }
  switch (code) {
    case 1: return SleepPhase::rem;
    case 2:
    case 3: return SleepPhase::light;
    case 4: return SleepPhase::deep;
    default: return SleepPhase::awake;
  }
}

SleepNightSamples appleHealthSleepNight(const QString& sleepId, const std::vector<PhaseSample>& phases,
                                 const std::vector<RealSample>& breathing, const std::vector<IntSample>& heartRate,
                                 const std::vector<IntSample>& hrv) {
  return sleepReadNight(QStringLiteral("Apple Health"), QStringLiteral("apple_health"), sleepId, [&] {
    SleepRows rows;
    for (const auto& p : phases) {
      if (p.phase < 0 || p.phase > 3) continue;  // not a SleepPhase position
      // `p.phase` is an enum position, not a stored code, so it is mapped first. The cast relies
      // on the range check above.
      put(rows, micros(p.timestamp), kPhase, DuckValue{int64_t{appleHealthPhaseCode(static_cast<SleepPhase>(p.phase))}});
    }
    for (const auto& s : heartRate) put(rows, micros(s.timestamp), kHeartRate, DuckValue{int64_t{s.value}});
    for (const auto& s : hrv) put(rows, micros(s.timestamp), kHrv, DuckValue{int64_t{s.value}});
    // The row for this instant is made even when the breathing value is not finite, unlike in the
    // Polar builder from parsed series, which leaves such a sample out.
    for (const auto& s : breathing) put(rows, micros(s.timestamp), kBreathing, finiteOrNull(s.value));
    return rows;
  });
}

SleepNightSamples garminSleepNight(const QString& summaryId, const std::optional<QString>& hrvJson,
                            const std::optional<QString>& stressJson, const std::optional<QString>& heartRateJson,
                            const std::optional<QString>& sleepLevelsJson) {
  return sleepReadNight(QStringLiteral("Garmin"), QStringLiteral("garmin"), summaryId, [&] {
    SleepRows rows;
    // `text` refers to the caller's argument. That holds because sleepReadNight runs this lambda
    // before it returns.
    struct Series {
      const std::optional<QString>& text;
      const char* decode;
      const char* entry;
      SleepCol col;
    };
    const Series series[] = {
        {heartRateJson, "Failed to parse Garmin heart rate samples: ", "Failed to parse Garmin HR sample: ", kHeartRate},
        {hrvJson, "Failed to parse Garmin HRV samples: ", "Failed to parse Garmin HRV sample: ", kHrv},
        {stressJson, "Failed to parse Garmin stress samples: ", "Failed to parse Garmin stress sample: ", kStress},
        {sleepLevelsJson, "Failed to parse Garmin sleep levels: ", "Failed to parse Garmin sleep level: ", kPhase},
    };
    // The series are parsed independently: one that cannot be decoded is logged, and the others
    // still fill their columns.
    for (const Series& s : series) {
      if (skippedGarminJson(s.text)) continue;
      parseMillisObject(*s.text, QString::fromUtf8(s.decode), QString::fromUtf8(s.entry), rows, s.col, parseIntValue);
    }
    return rows;
  });
}

SleepNightSamples polarSleepNight(const QString& nightDate, const std::optional<QString>& heartRate,
                           const std::optional<QString>& hrv, const std::optional<QString>& breathing,
                           const std::optional<QString>& hypnogramJson) {
  return sleepReadNight(QStringLiteral("Polar"), QStringLiteral("polar"), nightDate, [&] {
    SleepRows rows;
    // These wrap the parsed number in a DuckValue, the result type that parsePolarSeries expects
    // from its JSON parser.
    auto jsonInt = [](const Json& v) -> std::optional<DuckValue> {
      if (auto n = parseIntValue(v)) return DuckValue{*n};
      return std::nullopt;
    };
    auto jsonReal = [](const Json& v) -> std::optional<DuckValue> {
      if (auto d = parseRealValue(v)) return DuckValue{*d};
      return std::nullopt;
    };
    parsePolarSeries(heartRate, QStringLiteral("Failed to parse Polar HR sample: "),
                     QStringLiteral("Failed to parse Polar heart rate samples: "), rows, kHeartRate, intText, jsonInt);
    parsePolarSeries(hrv, QStringLiteral("Failed to parse Polar HRV sample: "),
                     QStringLiteral("Failed to parse Polar HRV samples: "), rows, kHrv, intText, jsonInt);
    parsePolarSeries(breathing, QStringLiteral("Failed to parse Polar breathing sample: "),
                     QStringLiteral("Failed to parse Polar breathing samples: "), rows, kBreathing, realText, jsonReal);
    // The hypnogram has no "ms;value" form and is read as JSON. Its codes are stored as they come,
    // and phaseFromCode later gives them the Polar meaning: 1 light, 2 deep, 3 REM.
    if (!skippedGarminJson(hypnogramJson)) {
      parseMillisObject(*hypnogramJson, QStringLiteral("Failed to parse Polar hypnogram: "),
                        QStringLiteral("Failed to parse hypnogram entry: "), rows, kPhase, parseIntValue);
    }
    return rows;
  });
}

// Takes series that are parsed already, with times in epoch milliseconds; the caller must keep
// them small enough for the product with 1000 to fit in 64 bits.
SleepNightSamples polarSleepNight(const QString& nightDate, const PolarSleepSeries& series) {
  return sleepReadNight(QStringLiteral("Polar"), QStringLiteral("polar"), nightDate, [&] {
    SleepRows rows;
    for (const auto& [ms, v] : series.heartRate) put(rows, ms * 1000, kHeartRate, DuckValue{v});
    for (const auto& [ms, v] : series.hrv) put(rows, ms * 1000, kHrv, DuckValue{v});
    for (const auto& [ms, v] : series.breathing) {
      // A value that is not finite is left out, so it creates no row of its own.
      if (std::isfinite(v)) put(rows, ms * 1000, kBreathing, DuckValue{v});
    }
    for (const auto& [ms, v] : series.hypnogram) put(rows, ms * 1000, kPhase, DuckValue{v});
    return rows;
  });
}

std::vector<PhaseSample> ouraPhasesFromFiveMinuteText(const QString& text, const QDateTime& bedtimeStart) {
  std::vector<PhaseSample> out;
  // The times all count from the start, so without a valid one there is nothing to give.
  if (!bedtimeStart.isValid()) return out;
  // A night is at most a day or so; a longer text is cut there rather than sized by the provider.
  constexpr qsizetype kMostFiveMinuteSteps = 24 * 12 * 2;
  // 24 * 12 * 2 = 576 steps of five minutes cover 48 hours; characters after the 576th are
  // ignored.
  const qsizetype n = std::min(text.size(), kMostFiveMinuteSteps);
  out.reserve(static_cast<std::size_t>(n));
  // As addSecs does, from the start's instant taken once: a local start would convert it again
  // for every step.
  const qint64 startMs = bedtimeStart.toMSecsSinceEpoch();
  // Changing the instant of a copy keeps the time zone of the start. Step 3 falls 900,000 ms, or
  // 15 minutes, after it.
  const auto at = [&](qsizetype i) {
    QDateTime t = bedtimeStart;
    t.setMSecsSinceEpoch(startMs + static_cast<qint64>(i) * 300'000);
    return t;
  };
  for (qsizetype i = 0; i < n; ++i) {
    std::optional<SleepPhase> phase;
    switch (text[i].unicode()) {
      case u'1': phase = SleepPhase::deep; break;
      case u'2': phase = SleepPhase::light; break;
      case u'3': phase = SleepPhase::rem; break;
      case u'4': phase = SleepPhase::awake; break;
      // Any other character gives no sample but still takes up its five minutes: "4x2" gives awake
      // at the start and light ten minutes later.
      default: break;
    }
    if (phase) out.push_back({static_cast<int>(*phase), at(i)});
  }
  return out;
}

SleepNightSamples ouraSleepNight(const QString& sleepId, const std::optional<QString>& heartRate,
                          const std::optional<QString>& hrv, const std::optional<QString>& movement,
                          const std::optional<QDateTime>& heartRateStart, const std::optional<QDateTime>& hrvStart,
                          const std::optional<double>& heartRateInterval, const std::optional<double>& hrvInterval,
                          const std::optional<QString>& sleepPhase5Min, const std::optional<QDateTime>& bedtimeStart) {
  return sleepReadNight(QStringLiteral("Oura"), QStringLiteral("oura"), sleepId, [&] {
    SleepRows rows;
    // A series needs its text, its start and its interval. If one of them is absent, only this
    // series is left out.
    if (heartRate && !heartRate->trimmed().isEmpty() && heartRateStart && heartRateInterval) {
      parseOuraSeries(*heartRate, *heartRateStart, *heartRateInterval,
                      QStringLiteral("Failed to parse Oura HR sample at index "), rows, kHeartRate, intText);
    }
    if (hrv && !hrv->trimmed().isEmpty() && hrvStart && hrvInterval) {
      parseOuraSeries(*hrv, *hrvStart, *hrvInterval, QStringLiteral("Failed to parse Oura HRV sample at index "), rows,
                      kHrv, intText);
    }
    if (movement && !movement->trimmed().isEmpty() && heartRateStart) {
      // Movement has no start of its own: its items are placed every 30 seconds from the heart
      // rate start, and without that start they are left out.
      parseOuraSeries(*movement, *heartRateStart, 30.0, QStringLiteral("Failed to parse Oura movement sample at index "),
                      rows, kMovement, realText);
    }
    if (sleepPhase5Min && bedtimeStart) {
      // Oura nights are stored with the Apple Health codes, because phaseFromCode reads any source
      // but garmin and polar that way. The character 1 means deep, is stored as 4 and reads back
      // as deep.
      for (const PhaseSample& p : ouraPhasesFromFiveMinuteText(*sleepPhase5Min, *bedtimeStart))
        put(rows, micros(p.timestamp), kPhase, DuckValue{int64_t{appleHealthPhaseCode(static_cast<SleepPhase>(p.phase))}});
    }
    return rows;
  });
}

SleepNightSamples::SleepNightSamples(QString provider, QString sourceName, QString key)
    : provider_(std::move(provider)), sourceName_(std::move(sourceName)), key_(std::move(key)) {}

// Counts instants, not samples: heart rate and HRV at the same time are one row. An unreadable
// night gives 0, just like an empty one.
std::size_t SleepNightSamples::rowCount() const { return rows_ ? rows_->rows.size() : 0; }

std::vector<bool> saveSleepNights(DuckDBService* service, const std::vector<SleepNightSamples>& nights) {
  // Element i answers for nights[i]. An unreadable night never enters `pending`, so its answer
  // stays false.
  std::vector<bool> stored(nights.size(), false);
  std::vector<std::size_t> pending;
  for (std::size_t i = 0; i < nights.size(); ++i) {
    if (nights[i].readable()) pending.push_back(i);
  }
  if (!isInitialized(service)) {
    // Without an initialized service there is nowhere to write, and the readable nights are
    // reported as stored all the same.
    for (std::size_t i : pending) stored[i] = true;
    return stored;
  }
  try {
    // Asked for only to find out whether a connection can be had; if not, no night is reported as
    // stored.
    service->getConnection();
  } catch (const std::exception& e) {
    getLogger().debug(QStringLiteral("DuckDB service not available: ") + errorText(e));
    getLogger().error(QStringLiteral("Failed to write sleep samples to DuckDB: %1").arg(errorText(e)), errorText(e));
    return stored;
  }
  // Each failed night leaves the batch, so this ends after at most one attempt per night.
  while (!pending.empty()) {
    try {
      const auto failed = sleepWriteBatch(*service, nights, pending);
      if (!failed) break;
      // `failed` is a position in `pending`, not in `nights`. The rollback also undid the nights
      // before it, so they stay in the list: of 0, 1, 2 and 3 with position 1 failing, the next
      // round writes 0, 2 and 3.
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(*failed));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Failed to write sleep samples to DuckDB: %1").arg(errorText(e)), errorText(e));
      // A failure that belongs to no single night ends the save. Nothing of the batch was
      // committed, so all answers are still false.
      return stored;
    }
  }
  // What is left in `pending` is exactly what the last transaction committed; it is empty if each
  // night failed on its own.
  for (std::size_t i : pending) {
    stored[i] = true;
    const SleepNightSamples& night = nights[i];
    if (night.rowCount() > 0 && night.sourceName() != QLatin1String("apple_health")) {
      getLogger().debug(QStringLiteral("Saved %1 %2 sleep sample rows to DuckDB").arg(night.rowCount()).arg(night.provider()));
    }
  }
  return stored;
}

namespace {

// Gives `each` a query of the nights' ids and its parameters, per source and batch of keys.
template <typename Each>
void forNightIds(const std::vector<std::pair<QString, QString>>& nights, const Each& each) {
  // Grouped by source code, because each query compares one source. 700 nights of one source give
  // two calls, with 500 and 200 keys.
  std::map<int64_t, std::vector<QString>> keysBySource;
  for (const auto& [source, key] : nights) keysBySource[sourceToInt(source)].push_back(key);
  for (const auto& [source, keys] : keysBySource) {
    for (std::size_t first = 0; first < keys.size(); first += kSleepKeysPerStatement) {
      const std::size_t n = std::min(kSleepKeysPerStatement, keys.size() - first);
      std::vector<DuckValue> params{DuckValue{source}};
      for (std::size_t i = 0; i < n; ++i) params.emplace_back(keys[first + i]);
      // Meant to stand inside the IN of another statement. Its parameters start at $1, so the
      // statement around it can pass `params` on unchanged as long as it adds none of its own.
      each(QStringLiteral("SELECT duckdb_sleep_id FROM sleep_mapping WHERE source = $1 AND sqlite_sleep_id IN (%1)")
               .arg(parameterList(2, n)),
           params);
    }
  }
}

}  // namespace

SleepNightsBefore readSleepNightsBefore(DuckDBService* service, const std::vector<SleepNightSamples>& nights) {
  SleepNightsBefore before;
  if (!isInitialized(service)) return before;
  // Nights without stored rows are listed too, so that a restore also clears what was first
  // written for them after this read.
  for (const SleepNightSamples& night : nights) before.nights.emplace_back(night.sourceName(), night.key());
  service->executeWithConnection([&](DuckDBConnection& c) {
    forNightIds(before.nights, [&](const QString& ids, const std::vector<DuckValue>& params) {
      // All columns are read in table order, the order in which restoreSleepNights hands the rows
      // to appendRows.
      DuckResult r = c.query(QStringLiteral("SELECT * FROM sleep_samples WHERE duckdb_sleep_id IN (%1)").arg(ids), params);
      for (DuckRow& row : r.rows) before.rows.push_back(std::move(row));
    });
  });
  return before;
}

void restoreSleepNights(DuckDBService* service, const SleepNightsBefore& before) {
  if (!isInitialized(service) || before.nights.empty()) return;
  // One transaction for the deletes and the append, so a failure does not leave the nights
  // cleared. The rows go back under their old duckdb_sleep_id, which works because the entries in
  // sleep_mapping are left alone.
  service->executeInTransaction([&](DuckDBConnection& c) {
    forNightIds(before.nights, [&](const QString& ids, const std::vector<DuckValue>& params) {
      c.execute(QStringLiteral("DELETE FROM sleep_samples WHERE duckdb_sleep_id IN (%1)").arg(ids), params);
    });
    // The append waits until all deletes are done, since the rows are kept in one list for all
    // nights and a later delete would remove some of them again.
    if (!before.rows.empty()) c.appendRows(QStringLiteral("sleep_samples"), before.rows);
  });
}

bool saveAppleHealthSleepSamples(DuckDBService* service, const QString& sleepId, const std::vector<PhaseSample>& phases,
                                 const std::vector<RealSample>& breathing, const std::vector<IntSample>& heartRate,
                                 const std::vector<IntSample>& hrv) {
  // One night goes in, so the answer has exactly one element and `front` is valid.
  return saveSleepNights(service, {appleHealthSleepNight(sleepId, phases, breathing, heartRate, hrv)}).front();
}

bool saveGarminSleepSamples(DuckDBService* service, const QString& summaryId, const std::optional<QString>& hrvJson,
                            const std::optional<QString>& stressJson, const std::optional<QString>& heartRateJson,
                            const std::optional<QString>& sleepLevelsJson) {
  return saveSleepNights(service, {garminSleepNight(summaryId, hrvJson, stressJson, heartRateJson, sleepLevelsJson)}).front();
}

bool savePolarSleepSamples(DuckDBService* service, const QString& nightDate, const std::optional<QString>& heartRate,
                           const std::optional<QString>& hrv, const std::optional<QString>& breathing,
                           const std::optional<QString>& hypnogramJson) {
  return saveSleepNights(service, {polarSleepNight(nightDate, heartRate, hrv, breathing, hypnogramJson)}).front();
}

bool saveOuraSleepSamples(DuckDBService* service, const QString& sleepId, const std::optional<QString>& heartRate,
                          const std::optional<QString>& hrv, const std::optional<QString>& movement,
                          const std::optional<QDateTime>& heartRateStart, const std::optional<QDateTime>& hrvStart,
                          const std::optional<double>& heartRateInterval, const std::optional<double>& hrvInterval) {
  // Passes on neither a phase text nor a bedtime start; a caller that has them builds the night
  // with ouraSleepNight and saves it through saveSleepNights.
  return saveSleepNights(service, {ouraSleepNight(sleepId, heartRate, hrv, movement, heartRateStart, hrvStart,
                                                  heartRateInterval, hrvInterval)})
      .front();
}

}  // namespace vadavuv::duck
