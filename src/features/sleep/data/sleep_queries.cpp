/*
 * Reads stored nights of Oura, Polar, Apple Health and Garmin and brings them into one form,
 * either full Sleep values or the lighter SleepNightFigures. Range and day reads query provider by
 * provider, map the rows, append them to one list and sort it by end, latest first. Reads by id
 * try the providers in turn and can add samples from the analytical store. Apple Health nights can
 * also be enriched with readings from apple_health_vitals, matched by time. Rows that cannot be
 * mapped are logged and skipped in lists, while a read by id lets the mapper's exception through.
 */
#include "features/sleep/data/sleep_queries.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "data/table/database_error.h"
#include "features/sleep/model/sleep_mappers.h"
#include "utils/json_reader.h"
#include "utils/time_utils.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace vadavuv::sleep {

namespace {

// One day, added to the range end where nights are selected by bedtime_end. With a range ending on
// 10 March at 00:00, a night that ends on 10 March at 07:00 is still found, since the bound
// becomes 11 March at 00:00.
constexpr qint64 kSleepRangeEndReachSeconds = 86'400;

// Bound instants must have the same encoding as the stored date-time columns, or the SQL
// comparisons would compare unlike values.
db::SqlValue storedInstant(const QDateTime& t) { return db::DateTime::toSql(t); }

// The ISO date part of a date-time (its text up to the "T").
QString isoDatePart(const QDateTime& t) { return t.toString(Qt::ISODate).section(QLatin1Char('T'), 0, 0); }

// The instants are read once: comparing local date-times converts them on every comparison.
void sortByEndLatestFirst(std::vector<Sleep>& sleeps) {
  // Small pairs of end instant and index are sorted instead of the large Sleep values, which then
  // move just once, into their final place.
  std::vector<std::pair<qint64, std::size_t>> keys;
  keys.reserve(sleeps.size());
  for (std::size_t i = 0; i < sleeps.size(); ++i) keys.emplace_back(sleeps[i].endTime.toMSecsSinceEpoch(), i);
  // Stable, so nights that end at the same instant keep the order in which their providers were
  // appended.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Sleep> sorted;
  sorted.reserve(sleeps.size());
  for (const auto& [key, i] : keys) sorted.push_back(std::move(sleeps[i]));
  sleeps = std::move(sorted);
}

// No value means every provider and stays that way; a given name is lowered so that it matches the
// lower-case names compared below. A name that matches none of them gives an empty result, not all
// providers.
std::optional<QString> lowerProvider(const std::optional<QString>& integration) {
  if (!integration) return std::nullopt;
  return integration->toLower();
}

// A stored night that cannot be read (a day that is no date, say) is left out and named in the
// log: one such row never empties a list, the readiness or the averages.
template <class Row, class Mapper>
std::vector<Sleep> mapSleepRows(const std::vector<Row>& rows, Mapper mapper) {
  std::vector<Sleep> out;
  out.reserve(rows.size());
  for (const Row& row : rows) {
    // The try sits inside the loop so that a failure costs one row. The query has already run by
    // then, so errors from the database itself still reach the caller.
    try {
      out.push_back(mapper(row));
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Skipping a stored night that cannot be read"), QString::fromUtf8(e.what()));
    }
  }
  return out;
}

// Garmin range reads hand back raw rows, so this mapping step is shared by the range and the day
// path. It maps without stored samples.
std::vector<Sleep> mapGarminRows(const std::vector<GarminSleep>& rows) {
  return mapSleepRows(rows, [](const GarminSleep& row) { return sleepFromGarmin(row); });
}

// Moves the nights over, so the source list must not be used for its contents afterwards.
void appendSleeps(std::vector<Sleep>& out, std::vector<Sleep>&& more) {
  out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// One provider's nights of one calendar day.
std::vector<Sleep> providerSleepsOfDay(db::Database& database, const QString& provider, const QString& day) {
  // Day columns are compared as exact text, so the day must be written just as it is stored. Apple
  // Health nights come back from here without the vitals that a read by id adds.
  if (provider == QLatin1String("oura"))
    return mapSleepRows(database.from<OuraSleep>().where(QStringLiteral("day"), day).get(),
                        [](const OuraSleep& r) { return sleepFromOura(r); });
  if (provider == QLatin1String("polar"))
    return mapSleepRows(database.from<PolarSleep>().where(QStringLiteral("date"), day).get(),
                        [](const PolarSleep& r) { return sleepFromPolar(r); });
  if (provider == QLatin1String("apple_health"))
    return mapSleepRows(database.from<AppleHealthSleep>().where(QStringLiteral("day"), day).get(),
                        [](const AppleHealthSleep& r) { return sleepFromAppleHealth(r); });
  if (provider == QLatin1String("garmin"))
    return mapGarminRows(database.from<GarminSleep>().where(QStringLiteral("calendar_date"), day).get());
  return {};
}

// Finds one night by the key of its provider's table and maps it outside mapSleepRows, so a row
// that cannot be mapped throws instead of being skipped. An unknown provider gives none, the same
// as an unknown id.
std::optional<Sleep> sleepOfProviderById(db::Database& database, const QString& provider, const QString& id) {
  if (provider == QLatin1String("polar")) {
    // Both forms of a Polar id are accepted: "2024-03-10-polar" loses its last six characters and
    // becomes the key "2024-03-10", and a bare date is used as it is.
    const QString date = id.endsWith(QLatin1String("-polar")) ? id.chopped(6) : id;
    if (auto row = getPolarSleepById(database, date)) return sleepFromPolar(*row);
    return std::nullopt;
  }
  if (provider == QLatin1String("oura")) {
    if (auto row = getOuraSleepById(database, id)) return sleepFromOura(*row);
    return std::nullopt;
  }
  if (provider == QLatin1String("garmin")) {
    if (auto row = getGarminSleepById(database, id)) return sleepFromGarmin(*row);
    return std::nullopt;
  }
  if (provider == QLatin1String("apple_health")) {
    // Of the four providers, only Apple Health keeps its readings in a separate table, so they are
    // merged in here after mapping.
    if (auto row = getAppleHealthSleepById(database, id))
      return enrichAppleHealthSleepWithVitals(database, sleepFromAppleHealth(*row));
    return std::nullopt;
  }
  return std::nullopt;
}

// Running figures of one kind of vital sign.
struct VitalFigures {
  double min = 0, max = 0, sum = 0;
  qint64 count = 0;
  void add(double v) {
    // The first reading replaces the initial 0, which would otherwise stay as the minimum: after
    // 52 and 48 the figures are min 48 and max 52.
    min = count == 0 ? v : std::min(min, v);
    max = count == 0 ? v : std::max(max, v);
    sum += v;
    ++count;
  }
  // Needs at least one reading, as the sum is divided by the count; callers test count first.
  // Halves round away from zero, so 52 and 53 give 53.
  qint64 roundedMean() const { return static_cast<qint64>(std::round(sum / static_cast<double>(count))); }
};

// One reading already assigned to a night; kind is held in lower case, which the comparisons in
// withVitals rely on.
struct SleepVital {
  QDateTime timestamp;
  QString kind;
  double value;
};

// Sorts the readings by kind into series and running figures, then overwrites a group of the
// sleep's fields only if that kind had a reading. A night with heart rates but no breathing
// readings thus keeps whatever breathing values it had. Kinds not named here are ignored.
Sleep withVitals(Sleep sleep, const std::vector<SleepVital>& vitals) {
  IntSleepSeries hr, hrv, spo2;
  RealSleepSeries breathing;
  VitalFigures hrF, hrvF, brF;
  for (const SleepVital& v : vitals) {
    if (v.kind == QLatin1String("heart_rate")) {
      // Rounded before it is added, so the minimum, maximum and mean describe the same whole
      // numbers as the series: 61.4 and 62.6 count as 61 and 63, with a mean of 62.
      const int rounded = static_cast<int>(std::round(v.value));
      // A later reading with the same timestamp replaces the earlier one in the series, while the
      // running figures count both.
      hr[v.timestamp] = rounded;
      hrF.add(rounded);
    } else if (v.kind == QLatin1String("hrv_sdnn") || v.kind == QLatin1String("heart_rate_variability_sdnn")) {
      const int rounded = static_cast<int>(std::round(v.value));
      hrv[v.timestamp] = rounded;
      hrvF.add(rounded);
    } else if (v.kind == QLatin1String("respiratory_rate")) {
      // Breathing rates stay fractional, in the series and in the figures alike.
      breathing[v.timestamp] = v.value;
      brF.add(v.value);
    } else if (v.kind == QLatin1String("blood_oxygen")) {
      spo2[v.timestamp] = static_cast<int>(std::round(v.value));
    }
  }
  if (hrF.count > 0) {
    sleep.hrSamples = std::move(hr);
    sleep.hrMin = static_cast<qint64>(hrF.min);
    sleep.hrMax = static_cast<qint64>(hrF.max);
    sleep.hrAvg = hrF.roundedMean();
  }
  if (hrvF.count > 0) {
    sleep.hrvSamples = std::move(hrv);
    sleep.hrvMin = static_cast<qint64>(hrvF.min);
    sleep.hrvMax = static_cast<qint64>(hrvF.max);
    sleep.hrvAvg = hrvF.roundedMean();
  }
  if (brF.count > 0) {
    sleep.breathingSamples = std::move(breathing);
    sleep.breathingMin = brF.min;
    sleep.breathingMax = brF.max;
    sleep.breathingAvg = brF.sum / static_cast<double>(brF.count);
  }
  // Blood oxygen has a series but no minimum, maximum or mean, so the emptiness of the series is
  // the test here.
  if (!spo2.empty()) sleep.spo2Samples = std::move(spo2);
  return sleep;
}

// Calendar days as read, by their text: the providers file several nights under each day.
using DayTexts = QHash<QString, std::optional<QDateTime>>;

// A plain "YYYY-MM-DD" as the ISO reader takes it (local midnight), without its general parse;
// any other text, or no such day, is left to that reader.
std::optional<QDateTime> plainDayText(const QString& text) {
  // The length is checked first because the positions after it are read without a bounds check of
  // their own.
  if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')) return std::nullopt;
  int fields[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, sizes[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    for (int i = starts[f]; i < starts[f] + sizes[f]; ++i) {
      const char16_t c = text[i].unicode();
      // Accepts ASCII digits alone; digits of other scripts are left to the general reader.
      if (c < u'0' || c > u'9') return std::nullopt;
      fields[f] = fields[f] * 10 + (c - u'0');
    }
  }
  const QDate date(fields[0], fields[1], fields[2]);
  // A text of the right shape can still name no day: 2024-02-30 passes the digit loop and is
  // turned away here.
  if (!date.isValid() || fields[0] == 0) return std::nullopt;
  return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

// The figures' columns by their place in the select, as readField reads them by name (a NOT
// NULL column that is NULL throws the same error), without a name search per field.
template <class Trait>
std::optional<typename Trait::Cpp> nullableField(const db::Row& row, std::size_t at) {
  // The position is that of the column in the SELECT text, so reordering a SELECT means
  // renumbering the reads that go with it.
  const db::SqlValue& v = row.values()[at];
  if (db::isNull(v)) return std::nullopt;
  return Trait::fromSql(v);
}

// Table and column names serve the error text alone; the value is found by position, so a wrong
// name here misleads the log but not the result.
template <class Trait>
typename Trait::Cpp requiredField(const db::Row& row, std::size_t at, const char* table, const char* column) {
  const db::SqlValue& v = row.values()[at];
  if (db::isNull(v))
    throw db::DatabaseException(QStringLiteral("Missing value for the NOT NULL column %1 of %2")
                                    .arg(QLatin1String(column), QLatin1String(table)));
  return Trait::fromSql(v);
}

// A figures row whose calendar day (its first column) reads as a date, or none (named in the
// log, as a night that cannot be mapped is).
std::optional<QDateTime> figuresDay(const db::Row& row, const char* table, const char* column, DayTexts& days) {
  const QString text = requiredField<db::Text>(row, 0, table, column);
  auto known = days.constFind(text);
  // Failed texts are cached as well, as an empty entry, so a bad day is parsed once however many
  // rows carry it, though the warning is still logged for each of those rows.
  if (known == days.cend()) {
    auto day = plainDayText(text);
    known = days.insert(text, day ? day : tryParseIsoDateTime(text));
  }
  if (*known) return *known;
  getLogger().warning(QStringLiteral("Skipping a stored night that cannot be read"),
                      QStringLiteral("%1: not an ISO-8601 date: %2").arg(QLatin1String(column), text));
  return std::nullopt;
}

// Stored seconds whose instant the plain product gives, as the local QDateTime does; seconds
// outside 1970 to 2100 ask the QDateTime.
bool plainSeconds(qint64 seconds) { return seconds >= 0 && seconds < 4'102'444'800; }  // 1970 to 2100

// A stored date-time column as its instant in UTC (no local conversion a night), and in
// milliseconds for the final order.
struct StoredEnd {
  QDateTime time;
  qint64 ms = 0;
};

// Reads the column first as plain integer seconds: 1700000000 becomes 1700000000000 ms without a
// local conversion. Seconds outside the plain span are read again through the DateTime type, and
// both paths give the time in UTC.
StoredEnd storedEnd(const db::Row& row, std::size_t at, const char* table, const char* column) {
  const qint64 seconds = requiredField<db::Integer>(row, at, table, column);
  if (plainSeconds(seconds)) return {QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::UTC), seconds * 1000};
  const QDateTime read = requiredField<db::DateTime>(row, at, table, column);
  return {read.toUTC(), read.toMSecsSinceEpoch()};
}

}  // namespace

// Reads only the columns a night's summary needs, skipping the full row mappers, and must agree
// with what those mappers give without samples. Providers are read in the same order as in
// getSleepForRange, so nights with equal ends come out in the same order. longSleepOnly narrows
// the Oura part alone.
std::vector<SleepNightFigures> getSleepFiguresForRange(db::Database& database, const QDateTime& start,
                                                       const QDateTime& end, bool longSleepOnly) {
  std::vector<SleepNightFigures> out;
  // Each night's end instant beside it, for the final order.
  std::vector<qint64> endKeys;
  // Shared by the four provider blocks, so a day that several providers hold is parsed once.
  DayTexts days;
  const auto reach = storedInstant(end.addSecs(kSleepRangeEndReachSeconds));
  // The figures each mapper takes from its row when the night comes without stored samples.
  {
    const char* t = "oura_sleeps";
    const auto rows = database.transaction([&] {
      // The column order in this SELECT fixes the positions 0 to 5 read in the loop below.
      return database.select(
          QStringLiteral("SELECT day, bedtime_end, total_sleep_duration, sleep_score, average_hrv, average_heart_rate "
                         "FROM oura_sleeps WHERE bedtime_end >= ? AND bedtime_end <= ?") +
              (longSleepOnly ? QStringLiteral(" AND type = 'long_sleep'") : QString()) +
              QStringLiteral(" ORDER BY bedtime_start DESC"),
          {storedInstant(start), reach});
    });
    for (const db::Row& row : rows) {
      const auto day = figuresDay(row, t, "day", days);
      if (!day) continue;
      // From here to the end of the loop body, end is the night's end and hides the range end of
      // the same name.
      StoredEnd end = storedEnd(row, 1, t, "bedtime_end");
      // A missing score stays empty so that it can be told from a real one, whereas a missing HRV
      // becomes 0. The average heart rate is cut, not rounded: 57.8 gives 57.
      out.push_back({*day, std::move(end.time), requiredField<db::Integer>(row, 2, t, "total_sleep_duration"),
                     nullableField<db::Integer>(row, 3),
                     nullableField<db::Integer>(row, 4).value_or(0),
                     static_cast<qint64>(std::trunc(requiredField<db::Real>(row, 5, t, "average_heart_rate")))});
      // Each night put into out needs its key in endKeys right away, since the final sort pairs
      // the two lists by index.
      endKeys.push_back(end.ms);
    }
  }
  {
    const char* t = "polar_sleeps";
    // Polar nights are chosen by their start, so the range end is used as it is, without the extra
    // day.
    const auto rows = database.select(
        QStringLiteral("SELECT date, start_time, end_time, sleep_score, hrv_avg, heart_rate_avg FROM polar_sleeps "
                       "WHERE start_time >= ? AND start_time <= ? ORDER BY start_time DESC"),
        {storedInstant(start), storedInstant(end)});
    for (const db::Row& row : rows) {
      const auto day = figuresDay(row, t, "date", days);
      if (!day) continue;
      const qint64 fromSeconds = requiredField<db::Integer>(row, 1, t, "start_time");
      const qint64 toSeconds = requiredField<db::Integer>(row, 2, t, "end_time");
      StoredEnd end = storedEnd(row, 2, t, "end_time");
      // The length is the whole span from start to end: 23:00 to 07:00 gives 28800 seconds. Plain
      // subtraction is used only when both instants lie in the plain span; otherwise secsTo works
      // it out from the date-times.
      const qint64 duration = plainSeconds(fromSeconds) && plainSeconds(toSeconds)
                                  ? toSeconds - fromSeconds
                                  : requiredField<db::DateTime>(row, 1, t, "start_time")
                                        .secsTo(requiredField<db::DateTime>(row, 2, t, "end_time"));
      out.push_back({*day, std::move(end.time), duration, requiredField<db::Integer>(row, 3, t, "sleep_score"),
                     nullableField<db::Integer>(row, 4).value_or(0),
                     nullableField<db::Integer>(row, 5).value_or(0)});
      endKeys.push_back(end.ms);
    }
  }
  {
    const char* t = "apple_health_sleeps";
    const auto rows = database.transaction([&] {
      return database.select(
          QStringLiteral("SELECT day, bedtime_end, total_sleep_duration, hrv_avg, heart_rate_avg, health_data_json "
                         "FROM apple_health_sleeps WHERE bedtime_end >= ? AND bedtime_end <= ? "
                         "ORDER BY bedtime_start DESC"),
          {storedInstant(start), reach});
    });
    for (const db::Row& row : rows) {
      // The night's mapper refuses a stored health document that is no JSON object.
      if (const auto json = nullableField<db::Text>(row, 5)) {
        // Checked before the day is read, so a refused document skips the night without touching
        // the figures. A NULL document is accepted and goes straight on.
        auto read = readJson(json->toStdString());
        if (read.isFailure() || !read.value().is_object()) {
          getLogger().warning(QStringLiteral("Skipping a stored night that cannot be read"),
                              QStringLiteral("health_data_json: not a JSON object"));
          continue;
        }
      }
      const auto day = figuresDay(row, t, "day", days);
      if (!day) continue;
      StoredEnd end = storedEnd(row, 1, t, "bedtime_end");
      // Minutes are turned into seconds to match the other providers: 450 becomes 27000. The table
      // has no score column, so the score is always empty.
      out.push_back({*day, std::move(end.time), requiredField<db::Integer>(row, 2, t, "total_sleep_duration") * 60,
                     std::nullopt, nullableField<db::Integer>(row, 3).value_or(0),
                     nullableField<db::Integer>(row, 4).value_or(0)});
      endKeys.push_back(end.ms);
    }
  }
  {
    const char* t = "garmin_sleeps";
    // Compares calendar days as text, which follows date order for YYYY-MM-DD. Both ends are
    // included and the time of day in start and end plays no part.
    const auto rows = database.select(
        QStringLiteral("SELECT calendar_date, end_time, duration_in_seconds, sleep_score, hrv_average FROM garmin_sleeps "
                       "WHERE calendar_date >= ? AND calendar_date <= ? ORDER BY start_time DESC"),
        {isoDatePart(start), isoDatePart(end)});
    for (const db::Row& row : rows) {
      const auto day = figuresDay(row, t, "calendar_date", days);
      if (!day) continue;
      // Without stored samples a Garmin night has no heart-rate series to average.
      StoredEnd end = storedEnd(row, 1, t, "end_time");
      out.push_back({*day, std::move(end.time), requiredField<db::Integer>(row, 2, t, "duration_in_seconds"),
                     nullableField<db::Integer>(row, 3),
                     nullableField<db::Integer>(row, 4).value_or(0), 0});
      endKeys.push_back(end.ms);
    }
  }
  // Same method as sortByEndLatestFirst, but with the keys collected during the reads. It holds
  // only while endKeys[i] belongs to out[i].
  std::vector<std::pair<qint64, std::size_t>> keys;
  keys.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) keys.emplace_back(endKeys[i], i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<SleepNightFigures> sorted;
  sorted.reserve(out.size());
  // Every index occurs once in keys, so no night is moved from twice.
  for (const auto& [key, i] : keys) sorted.push_back(std::move(out[i]));
  return sorted;
}

// Selects by the end of the night with the extra day added, so the result can hold nights filed
// under the day after the range; callers that want strict days must drop them, as
// SleepDomainReader does.
std::vector<Sleep> getOuraSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end,
                                        bool longSleepOnly) {
  return database.transaction([&] {
    auto query = database.from<OuraSleep>()
                     .whereOp(QStringLiteral("bedtime_end"), QStringLiteral(">="), storedInstant(start))
                     .whereOp(QStringLiteral("bedtime_end"), QStringLiteral("<="),
                              storedInstant(end.addSecs(kSleepRangeEndReachSeconds)));
    if (longSleepOnly) query.where(QStringLiteral("type"), QStringLiteral("long_sleep"));
    const auto rows = query.orderBy(QStringLiteral("bedtime_start"), db::SortOrder::descending).get();
    return mapSleepRows(rows, [](const OuraSleep& r) { return sleepFromOura(r); });
  });
}

// A night that starts before the range is left out even if it ends inside it, unlike in the Oura
// and Apple Health reads.
std::vector<Sleep> getPolarSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  const auto rows = database.from<PolarSleep>()
                        .whereOp(QStringLiteral("start_time"), QStringLiteral(">="), storedInstant(start))
                        .whereOp(QStringLiteral("start_time"), QStringLiteral("<="), storedInstant(end))
                        .orderBy(QStringLiteral("start_time"), db::SortOrder::descending)
                        .get();
  return mapSleepRows(rows, [](const PolarSleep& r) { return sleepFromPolar(r); });
}

// Returns the stored rows rather than Sleep values; getSleepForRange maps them through
// mapGarminRows.
std::vector<GarminSleep> getGarminSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  return database.from<GarminSleep>()
      .whereOp(QStringLiteral("calendar_date"), QStringLiteral(">="), isoDatePart(start))
      .whereOp(QStringLiteral("calendar_date"), QStringLiteral("<="), isoDatePart(end))
      .orderBy(QStringLiteral("start_time"), db::SortOrder::descending)
      .get();
}

// Uses the same end rule as the Oura read. Nights come without vitals; a caller that wants them
// passes the list to enrichSleepWithVitalsBatch.
std::vector<Sleep> getAppleHealthSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  const auto rows = database.transaction([&] {
    return database.from<AppleHealthSleep>()
        .whereOp(QStringLiteral("bedtime_end"), QStringLiteral(">="), storedInstant(start))
        .whereOp(QStringLiteral("bedtime_end"), QStringLiteral("<="), storedInstant(end.addSecs(kSleepRangeEndReachSeconds)))
        .orderBy(QStringLiteral("bedtime_start"), db::SortOrder::descending)
        .get();
  });
  return mapSleepRows(rows, [](const AppleHealthSleep& r) { return sleepFromAppleHealth(r); });
}

// Expects the bare date; the "-polar" ending is taken off by sleepOfProviderById beforehand.
std::optional<PolarSleep> getPolarSleepById(db::Database& database, const QString& date) {
  return database.from<PolarSleep>().where(QStringLiteral("date"), date).getSingleOrNull();
}

std::optional<OuraSleep> getOuraSleepById(db::Database& database, const QString& id) {
  return database.from<OuraSleep>().where(QStringLiteral("id"), id).getSingleOrNull();
}

std::optional<GarminSleep> getGarminSleepById(db::Database& database, const QString& summaryId) {
  return database.from<GarminSleep>().where(QStringLiteral("summary_id"), summaryId).getSingleOrNull();
}

// Gives the stored row itself, before any mapping or vitals, which is what getSleepByIdWithSamples
// needs to map it anew.
std::optional<AppleHealthSleep> getAppleHealthSleepById(db::Database& database, const QString& id) {
  return database.from<AppleHealthSleep>().where(QStringLiteral("id"), id).getSingleOrNull();
}

// Without an integration all four providers are read, otherwise just the one named. longSleepOnly
// reaches the Oura read alone, so shorter sleeps of other providers stay in the list.
std::vector<Sleep> getSleepForRange(db::Database& database, const QDateTime& start, const QDateTime& end,
                                    const std::optional<QString>& integration, bool longSleepOnly) {
  std::vector<Sleep> out;
  const auto provider = lowerProvider(integration);
  if (!provider || *provider == QLatin1String("oura")) appendSleeps(out, getOuraSleepForRange(database, start, end, longSleepOnly));
  if (!provider || *provider == QLatin1String("polar")) appendSleeps(out, getPolarSleepForRange(database, start, end));
  if (!provider || *provider == QLatin1String("apple_health"))
    appendSleeps(out, getAppleHealthSleepForRange(database, start, end));
  if (!provider || *provider == QLatin1String("garmin"))
    appendSleeps(out, mapGarminRows(getGarminSleepForRange(database, start, end)));
  // The provider lists arrive ordered by start and one after the other, so the joined list has to
  // be sorted again.
  sortByEndLatestFirst(out);
  return out;
}

// Matches the day under which a provider files a night, not its instants, so no extra day is added
// and a night that began the evening before is found under its filed day.
std::vector<Sleep> getSleepForDate(db::Database& database, const QDateTime& date,
                                   const std::optional<QString>& integration) {
  const QString day = sleepDateFormat(date);
  std::vector<Sleep> out;
  const auto provider = lowerProvider(integration);
  for (const char* name : {"oura", "polar", "apple_health", "garmin"}) {
    if (provider && *provider != QLatin1String(name)) continue;
    appendSleeps(out, providerSleepsOfDay(database, QString::fromLatin1(name), day));
  }
  sortByEndLatestFirst(out);
  return out;
}

std::optional<Sleep> getSleepById(db::Database& database, const QString& id, const std::optional<QString>& integration) {
  // A named provider is final: if it has no such night, the others are not tried.
  if (const auto provider = lowerProvider(integration)) return sleepOfProviderById(database, *provider, id);
  for (const char* name : {"polar", "oura", "garmin", "apple_health"}) {
    const QString provider = QString::fromLatin1(name);
    // A Polar night is keyed by its date: only an id of that form can name one.
    if (provider == QLatin1String("polar") && !id.endsWith(QLatin1String("-polar")) &&
        !tryParseIsoDateTime(id).has_value())
      continue;
    // The first provider that knows the id wins, so the order of the names above decides if two
    // tables hold the same id.
    if (auto found = sleepOfProviderById(database, provider, id)) return found;
  }
  return std::nullopt;
}

// Builds on getSleepById and then maps the night again with its stored samples. Without an
// analytical store, with one not yet initialized, or with no samples under the night's key, the
// plain night is returned as it is.
std::optional<Sleep> getSleepByIdWithSamples(db::Database& database, duck::DuckDBService* analytical,
                                             const QString& id, const std::optional<QString>& integration) {
  std::optional<Sleep> sleep = getSleepById(database, id, integration);
  if (!sleep || !analytical || !analytical->isInitialized()) return sleep;
  const QString key = sleepSampleStoreKey(sleep->integration, sleep->id);
  const auto samples = duck::getMultipleSleepSamplesFromDuckDB(*analytical, {key});
  const auto it = samples.constFind(key);
  if (it == samples.cend() || !it->isNotEmpty()) return sleep;
  // Points into samples, which therefore has to live until the visit below has returned.
  const duck::SleepSamplesData* stored = &*it;
  // sleep->data holds the provider row the night was mapped from, so for Oura, Polar and Garmin no
  // second database read is needed.
  return std::visit(
      [&](const auto& row) -> std::optional<Sleep> {
        using R = std::decay_t<decltype(row)>;
        if constexpr (std::is_same_v<R, OuraSleep>) {
          return sleepFromOura(row, stored);
        } else if constexpr (std::is_same_v<R, PolarSleep>) {
          return sleepFromPolar(row, stored);
        } else if constexpr (std::is_same_v<R, GarminSleep>) {
          return sleepFromGarmin(row, stored);
        } else {
          // Any alternative without a branch of its own lands here, so the provider is checked by
          // name before the row is read again by id. If that row is gone, the night found earlier
          // is returned.
          if (sleep->integration != QLatin1String("apple_health")) return sleep;
          auto row2 = getAppleHealthSleepById(database, sleep->id);
          if (!row2) return sleep;
          // Starts from the stored row and the samples, so nothing that getSleepById merged in
          // from the vitals table is carried over.
          return sleepFromAppleHealth(*row2, stored, false);
        }
      },
      sleep->data);
}

// Collects the readings for all nights first and changes the nights afterwards. The list keeps its
// length and order, and a night without readings comes back unchanged.
std::vector<Sleep> enrichSleepWithVitalsBatch(db::Database& database, std::vector<Sleep> sleeps) {
  if (sleeps.empty()) return sleeps;
  std::vector<std::vector<SleepVital>> assigned(sleeps.size());
  bool any = false;
  // Each night adds a condition and two bound values, so the nights are split to keep a statement
  // bounded. With two nights per statement, five nights would take three statements, the last for
  // one night.
  for (std::size_t first = 0; first < sleeps.size(); first += kVitalsSleepsPerStatement) {
    const std::size_t last = std::min(sleeps.size(), first + kVitalsSleepsPerStatement);
    QStringList conditions;
    db::SqlArgs args;
    for (std::size_t i = first; i < last; ++i) {
      conditions << QStringLiteral("(timestamp BETWEEN ? AND ?)");
      // Start must be pushed before end, and both in step with the condition, because the
      // placeholders are filled by position.
      args.push_back(storedInstant(sleeps[i].startTime));
      args.push_back(storedInstant(sleeps[i].endTime));
    }
    // The conditions are joined with OR in one statement, so a reading that lies in two
    // overlapping nights of the same group comes back as one row.
    const auto rows = database.select(QStringLiteral("SELECT timestamp, data_type, value FROM apple_health_vitals WHERE ") +
                                          conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY timestamp ASC"),
                                      args);
    for (const db::Row& row : rows) {
      const db::SqlValue* ts = row.find(u"timestamp");
      const db::SqlValue* kind = row.find(u"data_type");
      const db::SqlValue* value = row.find(u"value");
      if (!ts || !kind || !value || db::isNull(*ts) || db::isNull(*value)) continue;
      const QDateTime when = db::DateTime::fromSql(*ts);
      // The first sleep of the whole list that holds the reading takes it; a reading whose
      // first sleep lies in an earlier statement came with that one already.
      for (std::size_t i = 0; i < last; ++i) {
        // Both ends count as inside, as they do with BETWEEN in the statement.
        if (sleeps[i].startTime <= when && when <= sleeps[i].endTime) {
          // Say night 0 and night 3 overlap and belong to different statements: a reading in both
          // was given to night 0 by the first, and without this break the second would add it to
          // night 0 again.
          if (i < first) break;
          // Kinds are lowered here so that withVitals can compare them with fixed lower-case
          // names.
          assigned[i].push_back({when, db::Text::fromSql(*kind).toLower(), db::Real::fromSql(*value)});
          any = true;
          break;
        }
      }
    }
  }
  if (!any) return sleeps;
  for (std::size_t i = 0; i < sleeps.size(); ++i) {
    if (assigned[i].empty()) continue;
    auto& v = assigned[i];
    // Readings with equal timestamps keep the order in which they came, which decides the one that
    // stays in the series.
    std::stable_sort(v.begin(), v.end(), [](const SleepVital& a, const SleepVital& b) { return a.timestamp < b.timestamp; });
    sleeps[i] = withVitals(std::move(sleeps[i]), v);
  }
  return sleeps;
}

// Runs the batch for a list of one. The batch never changes the length of its list, so front() is
// there to be moved out.
Sleep enrichAppleHealthSleepWithVitals(db::Database& database, Sleep sleep) {
  std::vector<Sleep> one;
  one.push_back(std::move(sleep));
  return std::move(enrichSleepWithVitalsBatch(database, std::move(one)).front());
}

}  // namespace vadavuv::sleep
