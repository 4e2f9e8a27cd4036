#include "features/stress/data/stress_reads.h"

#include "core/stored_day_rows.h"
#include "data/table/database.h"
#include "features/stress/data/intervals_stress_table.h"
#include "utils/json_reader.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace vadavuv::stress {

namespace {

template <class Row>
std::vector<Row> stressRowsBetween(db::Database& database, const QDateTime& start, const QDateTime& end) {
  return database.from<Row>()
      .whereOp(QStringLiteral("date"), QStringLiteral(">="), db::DateTime::toSql(start))
      .whereOp(QStringLiteral("date"), QStringLiteral("<="), db::DateTime::toSql(end))
      .orderBy(QStringLiteral("date"), db::SortOrder::descending)
      .get();
}

struct GarminLevelSeconds {
  double stress = 0;
  double recovery = 0;

  void count(qint64 level) {
    if (level > 70) stress += 60;
    else if (level < 30) recovery += 60;
  }
};

// A year of days holds ~500 levels each: the usual flat {"offset": level, ...} text is counted
// without building a document. Anything else (escapes, nested or text values, reals, a repeated
// key, broken text) gives nothing and the full reader decides.
std::optional<GarminLevelSeconds> scanFlatGarminLevels(std::string_view t, bool collectKeys, bool& needsKeys) {
  const char* p = t.data();
  const char* const e = p + t.size();
  const auto ws = [&] {
    while (p < e && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
  };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Whether a's bytes come after b's; offsets are a few digits, so no call to memcmp.
  const auto bytesAfter = [](const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) > static_cast<unsigned char>(b[i]);
    return false;
  };
  GarminLevelSeconds out;
  // Keys are checked for repeats once at the end: a sorted vector costs a fraction of a hash set
  // that allocates a node per level. Garmin writes its offsets in rising order, so keys that rise
  // by (length, bytes) -- numeric order for plain offsets -- are distinct without the sort.
  // The usual rising keys need only the last one; the first key out of order asks for a second
  // pass that keeps them all.
  std::vector<std::string_view> keys;
  const char* lastKey = nullptr;
  std::size_t lastKeySize = 0;
  if (collectKeys) keys.reserve(t.size() / 8);
  ws();
  if (p >= e || *p != '{') return std::nullopt;
  ++p;
  ws();
  if (p < e && *p == '}') {
    ++p;
  } else {
    while (true) {
      if (p >= e || *p != '"') return std::nullopt;
      const char* const keyStart = ++p;
      while (p < e && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
      if (p >= e || *p != '"') return std::nullopt;
      const std::size_t keySize = static_cast<std::size_t>(p - keyStart);
      if (collectKeys) {
        keys.emplace_back(keyStart, keySize);
      } else if (lastKey && (keySize != lastKeySize ? keySize < lastKeySize : !bytesAfter(keyStart, lastKey, keySize))) {
        needsKeys = true;
        return std::nullopt;
      }
      lastKey = keyStart;
      lastKeySize = keySize;
      ++p;
      ws();
      if (p >= e || *p != ':') return std::nullopt;
      ++p;
      ws();
      if (p >= e) return std::nullopt;
      if (*p == '-' || digit(*p)) {
        const char* const numberStart = p;
        const bool negative = *p == '-';
        if (negative) ++p;
        const char* const body = p;
        while (p < e && digit(*p)) ++p;
        if (p < e && (*p == '.' || *p == 'e' || *p == 'E')) return std::nullopt;
        const std::size_t bodySize = static_cast<std::size_t>(p - body);
        // A lone minus or a leading zero is no JSON number.
        if (bodySize == 0 || (bodySize > 1 && *body == '0')) return std::nullopt;
        qint64 level = 0;
        if (bodySize <= 18) {
          for (const char* d = body; d < p; ++d) level = level * 10 + (*d - '0');
          if (negative) level = -level;
        } else {
          const auto parsed = std::from_chars(numberStart, p, level);
          if (parsed.ec != std::errc() || parsed.ptr != p) return std::nullopt;
        }
        out.count(level);
      } else if (e - p >= 4 && (std::memcmp(p, "null", 4) == 0 || std::memcmp(p, "true", 4) == 0)) {
        p += 4;
      } else if (e - p >= 5 && std::memcmp(p, "false", 5) == 0) {
        p += 5;
      } else {
        return std::nullopt;
      }
      ws();
      if (p < e && *p == ',') {
        ++p;
        ws();
        continue;
      }
      if (p < e && *p == '}') {
        ++p;
        break;
      }
      return std::nullopt;
    }
  }
  ws();
  if (p != e) return std::nullopt;
  if (!collectKeys) return out;
  std::sort(keys.begin(), keys.end());
  if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return std::nullopt;
  return out;
}

// The text as Garmin writes it, {"0":12,"180":34,...}: offsets of plain digits in rising order,
// whole levels, no blanks. One tight pass, about five times quicker than the general scan above;
// anything else gives nothing and that scan decides, so both count the same levels.
std::optional<GarminLevelSeconds> scanGarminOffsetLevels(std::string_view t) {
  const char* p = t.data();
  const char* const e = p + t.size();
  const auto digit = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
  // A run of digits from p; only the first 18 are counted (they fit an integer), a longer run
  // is refused below by its length.
  const auto digits = [&p, e, digit] {
    const char* const from = p;
    qint64 value = 0;
    for (; p != e && digit(*p); ++p)
      if (p - from < 18) value = value * 10 + (*p - '0');
    return value;
  };
  GarminLevelSeconds out;
  if (p == e || *p != '{') return std::nullopt;
  ++p;
  if (p != e && *p == '}') return p + 1 == e ? std::optional(out) : std::nullopt;
  // Offsets rise by (length, value), the general scan's (length, bytes) order for digits.
  std::size_t lastSize = 0;
  qint64 lastOffset = -1;
  while (true) {
    if (p == e || *p != '"') return std::nullopt;
    const char* const key = ++p;
    const qint64 offset = digits();
    const auto keySize = static_cast<std::size_t>(p - key);
    if (keySize == 0 || keySize > 18 || e - p < 2 || p[0] != '"' || p[1] != ':') return std::nullopt;
    if (keySize < lastSize || (keySize == lastSize && offset <= lastOffset)) return std::nullopt;
    lastSize = keySize;
    lastOffset = offset;
    p += 2;
    const bool negative = p != e && *p == '-';
    if (negative) ++p;
    const char* const body = p;
    const qint64 level = digits();
    const auto bodySize = static_cast<std::size_t>(p - body);
    if (bodySize == 0 || bodySize > 18 || (bodySize > 1 && *body == '0') || p == e) return std::nullopt;
    out.count(negative ? -level : level);
    if (*p == ',') {
      ++p;
      continue;
    }
    if (*p == '}' && p + 1 == e) return out;
    return std::nullopt;
  }
}

GarminLevelSeconds garminLevelSeconds(std::string_view utf8) {
  if (const auto plain = scanGarminOffsetLevels(utf8)) return *plain;
  bool needsKeys = false;
  if (const auto fast = scanFlatGarminLevels(utf8, false, needsKeys)) return *fast;
  if (needsKeys)
    if (const auto fast = scanFlatGarminLevels(utf8, true, needsKeys)) return *fast;
  GarminLevelSeconds out;
  auto read = readJson(utf8);
  if (read.isSuccess() && read.value().is_object()) {
    for (const Json& v : read.value()) {
      if (v.is_number_integer()) out.count(v.get<qint64>());
    }
  }
  return out;
}

}  // namespace

std::vector<OuraStressEntity> getOuraStressEntityForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  return stressRowsBetween<OuraStressEntity>(database, start, end);
}

std::vector<PolarCardioLoadEntity> getPolarCardioLoadEntityForRange(db::Database& database, const QDateTime& start,
                                                                    const QDateTime& end) {
  return stressRowsBetween<PolarCardioLoadEntity>(database, start, end);
}

std::vector<GarminStressEntity> getGarminStressForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  return stressRowsBetween<GarminStressEntity>(database, start, end);
}

StressModel stressFromOura(const OuraStressEntity& row) {
  StressModel m;
  m.id = row.id;
  m.date = row.date;
  m.stressHigh = row.stressHigh;
  m.recoveryHigh = row.recoveryHigh;
  m.daySummary = row.daySummary;
  m.integration = QStringLiteral("oura");
  m.resilienceLevel = row.level;
  return m;
}

StressModel stressFromPolar(const PolarCardioLoadEntity& row) {
  StressModel m;
  m.id = row.id;
  m.date = row.date;
  m.integration = QStringLiteral("polar");
  m.cardioLoad = row.cardioLoad;
  m.strain = row.strain;
  m.tolerance = row.tolerance;
  m.cardioLoadRatio = row.cardioLoadRatio;
  m.veryLowLevel = row.veryLowLevel;
  m.lowLevel = row.lowLevel;
  m.mediumLevel = row.mediumLevel;
  m.highLevel = row.highLevel;
  m.veryHighLevel = row.veryHighLevel;
  m.cardioLoadStatus = row.cardioLoadStatus;
  return m;
}

namespace {

StressModel stressFromGarminLevels(const QString& id, const QDateTime& date, const GarminLevelSeconds& levels) {
  const double stressSeconds = levels.stress;
  const double recoverySeconds = levels.recovery;
  StressModel m;
  m.id = id;
  m.date = date;
  m.stressHigh = stressSeconds;
  m.recoveryHigh = recoverySeconds;
  if (stressSeconds > 2 * recoverySeconds) m.daySummary = QStringLiteral("High stress day");
  else if (stressSeconds > recoverySeconds) m.daySummary = QStringLiteral("Elevated stress");
  else if (recoverySeconds > stressSeconds) m.daySummary = QStringLiteral("Good recovery");
  else m.daySummary = QStringLiteral("Balanced");
  m.integration = QStringLiteral("garmin");
  return m;
}

// What the domain read needs of a Garmin day: the levels as the stored bytes (no round trip
// through UTF-16 for some 500 levels a day) and not the body battery series beside them.
struct GarminStressDay {
  QString id;
  db::SqlValue date;
  db::SqlValue startTime;
  qint64 startTimeOffsetInSeconds = 0;
  QByteArray levels;
};

// Newest first, as the other providers' rows, through the same ordered read. The levels make a
// year's rows some 2 MB: SQLite's sorter would copy all of them once more.
std::vector<GarminStressDay> garminStressDaysBetween(db::Database& database, const QDateTime& start, const QDateTime& end) {
  std::vector<GarminStressDay> out;
  for (const db::Row& row : core::storedRowsNewestFirst(
           database, GarminStressEntity::table().name,
           QStringLiteral("id, date, start_time, start_time_offset_in_seconds, CAST(time_offset_stress_level_values AS BLOB)"),
           1, start, end)) {
    const auto& v = row.values();
    GarminStressDay day;
    day.id = db::Text::fromSql(v[0]);
    day.date = v[1];
    day.startTime = v[2];
    day.startTimeOffsetInSeconds = db::Integer::fromSql(v[3]);
    day.levels = db::Blob::fromSql(v[4]);
    out.push_back(std::move(day));
  }
  return out;
}

}  // namespace

StressModel stressFromGarmin(const GarminStressEntity& row) {
  return stressFromGarminLevels(row.id, row.date, garminLevelSeconds(row.timeOffsetStressLevelValues.toStdString()));
}

std::vector<StressModel> getStressForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  std::vector<StressModel> out;
  for (const auto& r : getOuraStressEntityForRange(database, start, end)) out.push_back(stressFromOura(r));
  for (const auto& r : getPolarCardioLoadEntityForRange(database, start, end)) out.push_back(stressFromPolar(r));
  for (const auto& r : getGarminStressForRange(database, start, end)) out.push_back(stressFromGarmin(r));
  return out;
}

// A year's query counts some 500 levels in each of 365 texts again each time it runs, while the
// texts seldom change. A day's count is kept with the text it came from (shared with the read,
// not copied) and used again only when the text read now is byte for byte the same.
class StressDomainReader::GarminLevelCounts {
 public:
  GarminLevelSeconds count(const QString& id, const QByteArray& levels) {
    {
      std::lock_guard lock(mutex_);
      const auto it = days_.constFind(id);
      if (it != days_.cend() && it->levels.size() == levels.size() &&
          (it->levels.constData() == levels.constData() ||
           std::memcmp(it->levels.constData(), levels.constData(), static_cast<std::size_t>(levels.size())) == 0))
        return GarminLevelSeconds{it->stress, it->recovery};
    }
    const GarminLevelSeconds seconds = garminLevelSeconds(std::string_view(levels.constData(), levels.size()));
    std::lock_guard lock(mutex_);
    // Bounded: some four years of days; past that the counts start again.
    if (bytes_ + levels.size() > kMostBytes) {
      days_.clear();
      bytes_ = 0;
    }
    const auto it = days_.find(id);
    if (it != days_.end()) bytes_ -= it->levels.size();
    days_.insert(id, Day{levels, seconds.stress, seconds.recovery});
    bytes_ += levels.size();
    return seconds;
  }

 private:
  static constexpr qsizetype kMostBytes = 8 * 1024 * 1024;
  struct Day {
    QByteArray levels;
    double stress = 0;
    double recovery = 0;
  };
  std::mutex mutex_;
  QHash<QString, Day> days_;
  qsizetype bytes_ = 0;
};

StressDomainReader::StressDomainReader(db::Database& database)
    : database_(database), garminCounts_(std::make_shared<GarminLevelCounts>()) {}

QString StressDomainReader::domain() const { return QStringLiteral("stress"); }

namespace {

// Asked for by its name or a provider-qualified one ("oura.stress.stress").
bool stressNameAsked(const core::DomainReadRequest& request, const QString& name) {
  for (const QString& v : request.variables)
    if (v == name || (v.endsWith(name) && v.size() > name.size() && v[v.size() - name.size() - 1] == QLatin1Char('.')))
      return true;
  return false;
}

bool stressAnyAsked(const core::DomainReadRequest& request, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (stressNameAsked(request, QString::fromLatin1(n))) return true;
  return false;
}

Json stressOptional(const std::optional<qint64>& v) { return v ? Json(*v) : Json(); }

}  // namespace

core::QueryRows StressDomainReader::read(const core::DomainReadRequest& request) {
  // The record leaves out some columns the metric picker offers by name (Oura's contributors and
  // stress, Garmin's start time); a row carries them when they are asked for, so they chart.
  const bool ouraColumns =
      stressAnyAsked(request, {"stress.stress", "stress.contributor_sleep_recovery", "stress.contributor_daytime_recovery"});
  const bool garminColumns = stressAnyAsked(request, {"stress.start_time", "stress.start_time_offset_in_seconds"});
  // Intervals.icu's ratings have no record of their own; their rows come when one is asked for,
  // or Intervals.icu is named, so no other stress chart gains rows.
  const bool intervals = stressAnyAsked(request, {"stress.fatigue", "stress.soreness", "stress.mood"}) ||
                         (request.integrations && request.integrations->contains(QStringLiteral("intervals")));
  core::QueryRows rows;
  // The records' fields as the entity readers give them, read by position, each date once.
  for (const db::Row& stored :
       core::storedRowsNewestFirst(database_, OuraStressEntity::table().name,
                                   QStringLiteral("id, date, stress_high, recovery_high, day_summary, level, stress, "
                                                  "contributor_sleep_recovery, contributor_daytime_recovery"),
                                   1, request.start, request.end)) {
    const auto& v = stored.values();
    StressModel m;
    m.id = db::Text::fromSql(v[0]);
    m.stressHigh = db::Real::fromSql(v[2]);
    m.recoveryHigh = db::Real::fromSql(v[3]);
    m.daySummary = db::Text::fromSql(v[4]);
    m.integration = QStringLiteral("oura");
    m.resilienceLevel = db::Text::fromSql(v[5]);
    Json row = m.toMapDomainPrefixed(core::storedDateValue(v[1]));
    if (ouraColumns) {
      row["stress.stress"] = db::Real::fromSql(v[6]);
      row["stress.contributor_sleep_recovery"] = db::Real::fromSql(v[7]);
      row["stress.contributor_daytime_recovery"] = db::Real::fromSql(v[8]);
    }
    rows.push_back(std::move(row));
  }
  for (const db::Row& stored :
       core::storedRowsNewestFirst(database_, PolarCardioLoadEntity::table().name,
                                   QStringLiteral("id, date, cardio_load, strain, tolerance, cardio_load_ratio, very_low_level, "
                                                  "low_level, medium_level, high_level, very_high_level, cardio_load_status"),
                                   1, request.start, request.end)) {
    const auto& v = stored.values();
    StressModel m;
    m.id = db::Text::fromSql(v[0]);
    m.integration = QStringLiteral("polar");
    m.cardioLoad = db::Real::fromSql(v[2]);
    m.strain = db::Real::fromSql(v[3]);
    m.tolerance = db::Real::fromSql(v[4]);
    m.cardioLoadRatio = db::Real::fromSql(v[5]);
    m.veryLowLevel = db::Real::fromSql(v[6]);
    m.lowLevel = db::Real::fromSql(v[7]);
    m.mediumLevel = db::Real::fromSql(v[8]);
    m.highLevel = db::Real::fromSql(v[9]);
    m.veryHighLevel = db::Real::fromSql(v[10]);
    m.cardioLoadStatus = db::Text::fromSql(v[11]);
    rows.push_back(m.toMapDomainPrefixed(core::storedDateValue(v[1])));
  }
  for (const auto& r : garminStressDaysBetween(database_, request.start, request.end)) {
    const StressModel m = stressFromGarminLevels(r.id, QDateTime(), garminCounts_->count(r.id, r.levels));
    Json row = m.toMapDomainPrefixed(core::storedDateValue(r.date));
    if (garminColumns) {
      row["stress.start_time"] = core::storedDateValue(r.startTime);
      row["stress.start_time_offset_in_seconds"] = r.startTimeOffsetInSeconds;
    }
    rows.push_back(std::move(row));
  }
  if (intervals) {
    for (const auto& r : stressRowsBetween<IntervalsStressEntity>(database_, request.start, request.end)) {
      Json row = Json::object();
      row["domainType"] = "stress";
      row["stress.id"] = r.id.toStdString();
      row["stress.date"] = core::dateTimeValue(DateTime::fromQDateTime(r.date.toLocalTime()));
      row["stress.integration"] = "intervals";
      row["stress.stress"] = stressOptional(r.stress);
      row["stress.fatigue"] = stressOptional(r.fatigue);
      row["stress.soreness"] = stressOptional(r.soreness);
      row["stress.mood"] = r.mood ? Json(r.mood->toStdString()) : Json();
      row["stress.device_id"] = nullptr;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

}  // namespace vadavuv::stress
