/*
 * Builds DailyActivity values from the stored rows of each provider and joins them with intraday
 * samples from the analytical store. Converters map one row each; the range readers fetch the rows
 * and choose the samples, either from a map loaded beforehand or by reading the store directly.
 * Two entry points combine the providers, one for a single day and one for a range that loads its
 * samples in bulk. Failures of the sample reads are caught here and leave the samples out, while
 * errors of the daily row queries go on to the caller.
 */
#include "features/activity/data/daily_activity_reads.h"

#include "core/query_row.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/hr/hr_samples.h"
#include "data/duckdb/met/met_samples.h"
#include "data/duckdb/steps/step_samples.h"
#include "data/table/database.h"
#include "utils/time_utils.h"
#include "vadavuv_logger/log_manager.h"

#include <QElapsedTimer>

#include <array>
#include <set>
#include <stdexcept>

namespace vadavuv::activity {

namespace {

// The value's key differs by provider, but the time is under "time" for all.
// getOuraActivitiesForRange reads that key back to sort entries into days, so its name and format
// must stay as they are.
Json activityHrEntry(const QDateTime& t, const char* key, Json bpm) {
  Json e = Json::object();
  e["time"] = core::dateTimeValue(DateTime::fromQDateTime(t.toLocalTime()));
  e[key] = std::move(bpm);
  return e;
}

// Start of the local day that holds the instant. Its date is also the key used to look up a day in
// the sample maps.
QDateTime dayStartOf(const QDateTime& t) { return t.toLocalTime().date().startOfDay(); }

// Both bounds are inclusive, so callers pass the last instant they want and not the next midnight.
// The column is "date" for Polar and "day" for the other two. No order is requested from the
// database here.
template <class Row>
std::vector<Row> activityRowsBetween(db::Database& database, const char* column, const QDateTime& start, const QDateTime& end) {
  return database.from<Row>()
      .whereOp(QString::fromLatin1(column), QStringLiteral(">="), db::DateTime::toSql(start))
      .whereOp(QString::fromLatin1(column), QStringLiteral("<="), db::DateTime::toSql(end))
      .get();
}

// Values that do not convert to a number are skipped. A failed read gives an empty list and drops
// what was gathered so far, so a day has the whole result or nothing.
std::vector<Json> polarHeartRate(duck::DuckDBService* analytical, const QDateTime& from, const QDateTime& to) {
  std::vector<Json> out;
  try {
    for (const auto& s : duck::getHrSamplesForRange(analytical, from, to, QStringLiteral("polar")))
      if (const auto v = duck::toDouble(s.value)) out.push_back(activityHrEntry(s.timestamp, "activity.hr_samples", *v));
  } catch (const std::exception&) {
    return {};
  }
  return out;
}

// The result holds one series or none at all. An empty series is not wrapped, so callers can test
// the outer vector alone. When two samples share a timestamp, the later one read replaces the
// earlier.
std::vector<std::map<QDateTime, int>> polarSteps(duck::DuckDBService* analytical, const QDateTime& from, const QDateTime& to) {
  try {
    std::map<QDateTime, int> series;
    for (const auto& s : duck::getStepSamplesForRange(analytical, from, to))
      if (const auto v = duck::toInt(s.value)) series[s.timestamp.toLocalTime()] = static_cast<int>(*v);
    if (series.empty()) return {};
    return {std::move(series)};
  } catch (const std::exception&) {
    return {};
  }
}

// Follows the same pattern as polarSteps, with fractional values.
std::vector<std::map<QDateTime, double>> polarMet(duck::DuckDBService* analytical, const QDateTime& from, const QDateTime& to) {
  try {
    std::map<QDateTime, double> series;
    for (const auto& s : duck::getMetSamplesForRange(analytical, from, to))
      if (const auto v = duck::toDouble(s.value)) series[s.timestamp.toLocalTime()] = *v;
    if (series.empty()) return {};
    return {std::move(series)};
  } catch (const std::exception&) {
    return {};
  }
}

// Differs from polarHeartRate in the provider, the entry key and the warning logged on failure;
// the result is also empty then.
std::vector<Json> ouraHeartRate(duck::DuckDBService* analytical, const QDateTime& from, const QDateTime& to) {
  std::vector<Json> out;
  try {
    for (const auto& s : duck::getHrSamplesForRange(analytical, from, to, QStringLiteral("oura")))
      if (const auto v = duck::toDouble(s.value)) out.push_back(activityHrEntry(s.timestamp, "oura.activity.hr_samples", *v));
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Failed to get HR samples from DuckDB for Oura"), QString::fromUtf8(e.what()));
    return {};
  }
  return out;
}

// A null service and an exception while asking both count as not available, so the caller has a
// single case to handle.
bool analyticalUp(duck::DuckDBService* analytical) {
  try {
    return analytical && analytical->isInitialized();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Takes ownership of the samples and does no reading itself. Nullable columns become 0, so from
// here on "not recorded" and zero look the same.
DailyActivity polarActivityToDailyActivity(const PolarActivity& row, std::vector<std::map<QDateTime, double>> metSamples,
                                           std::vector<std::map<QDateTime, int>> stepSamples, std::vector<Json> hrSamples) {
  DailyActivity a;
  a.date = row.date;
  a.integration = QStringLiteral("polar");
  a.steps = row.activeSteps;
  a.caloriesActive = row.activeCalories;
  a.caloriesTotal = row.calories;
  const qint64 sedentary = row.sedentaryTimeSeconds.value_or(0);
  a.sedentaryMetMinutes = sedentary / 60;
  a.restingTime = sedentary;
  a.sedentaryTime = sedentary;
  a.nonWearTime = row.nonWearTimeSeconds.value_or(0);
  a.mediumActivityTime = row.moderateActivityTimeSeconds.value_or(0);
  a.highActivityTime = row.highActivityTimeSeconds.value_or(0);
  a.lowActivityTime = row.lightActivityTimeSeconds.value_or(0);
  // Without a stored duration the three intensity times are used. Each is cut to whole minutes
  // before adding, so three times of 90 seconds give 3 minutes. A stored duration takes precedence
  // over them.
  if (row.duration.isEmpty())
    a.activeTimeMinutes = a.mediumActivityTime / 60 + a.lowActivityTime / 60 + a.highActivityTime / 60;
  else
    a.activeTimeMinutes = parseDuration(row.duration).count() / 60'000;
  a.inactivityAlerts = row.inactivityAlertCount.value_or(0);
  a.equivalentWalkingDistanceMeters = row.equivalentWalkingDistanceMeters.value_or(0);
  a.averageMetMinutes = static_cast<double>(row.averageMetMinutes.value_or(0));
  a.stepSamples = std::move(stepSamples);
  a.metSamples = std::move(metSamples);
  a.hrSamples = std::move(hrSamples);
  return a;
}

// Activity classes come from one of two places. Non-empty store samples win; otherwise, if samples
// are wanted, the row's class text is decoded. The two are not mixed, so store samples without
// classes leave the classes empty.
DailyActivity ouraSummaryToDailyActivity(const OuraActivity& row, bool samples, const duck::ActivitySamplesData* duckDbSamples,
                                         std::vector<Json> hrSamples) {
  DailyActivity a;
  a.date = row.day;
  a.integration = QStringLiteral("oura");
  a.steps = row.steps;
  a.stepsTarget = row.targetMeters;
  a.caloriesActive = row.activeCalories;
  a.caloriesTotal = row.totalCalories;
  a.caloriesTarget = row.targetCalories;
  a.sedentaryMetMinutes = row.sedentaryMetMinutes;
  a.restingTime = row.restingTime;
  a.nonWearTime = row.nonWearTime;
  a.mediumActivityTime = row.mediumActivityTime;
  a.mediumActivityMetMinutes = row.mediumActivityMetMinutes;
  a.highActivityMetMinutes = row.highActivityMetMinutes;
  a.highActivityTime = row.highActivityTime;
  a.lowActivityTime = row.lowActivityTime;
  a.lowActivityMetMinutes = row.lowActivityMetMinutes;
  a.inactivityAlerts = row.inactivityAlerts;
  a.equivalentWalkingDistanceMeters = row.equivalentWalkingDistanceMeters;
  a.targetMeters = row.targetMeters;
  a.sedentaryTime = row.sedentaryTime;
  a.averageMetMinutes = row.averageMetMinutes;
  a.score = row.score;
  a.activeTimeMinutes = row.lowActivityTime + row.mediumActivityTime + row.highActivityTime;
  if (duckDbSamples && duckDbSamples->isNotEmpty()) {
    a.activityClasses = duckDbSamples->activityClassSamples;
    // Pushed only when filled, so an empty outer vector means there are no MET samples.
    if (!duckDbSamples->metSamples.empty()) a.metSamples.push_back(duckDbSamples->metSamples);
  } else if (samples) {
    const QDateTime midnight = dayStartOf(row.day);
    // Each character covers five minutes from local midnight, or 300,000 ms. Index 12 falls
    // 3,600,000 ms after midnight, which is 01:00 on an ordinary day.
    for (qsizetype i = 0; i < row.class5min.size(); ++i) {
      const QChar c = row.class5min.at(i);
      // One bad character rejects the whole row. The range reader does not catch this, so the
      // exception ends its read as well.
      if (!c.isDigit()) throw std::runtime_error("Oura activity class text holds a character that is not a digit");
      a.activityClasses[midnight.addMSecs(i * 300'000)] = c.digitValue();
    }
  }
  a.hrSamples = std::move(hrSamples);
  return a;
}

// The total is the sum of active and BMR energy: 500 and 1600 give 2100. Active time is cut to
// whole minutes and the distance to whole metres, so 812.7 becomes 812. Without samples the heart
// rate list stays empty.
DailyActivity garminActivityToDailyActivity(const GarminDailyActivity& row, const duck::ActivitySamplesData* duckDbSamples) {
  DailyActivity a;
  a.date = row.day;
  a.integration = QStringLiteral("garmin");
  a.steps = row.steps;
  a.stepsTarget = row.stepsGoal;
  a.caloriesActive = row.activeKilocalories;
  a.caloriesTotal = row.activeKilocalories + row.bmrKilocalories;
  a.activeTimeMinutes = row.activeTimeInSeconds / 60;
  a.equivalentWalkingDistanceMeters = static_cast<qint64>(row.distanceInMeters);
  if (duckDbSamples)
    for (const auto& [t, bpm] : duckDbSamples->hrSamples)
      a.hrSamples.push_back(activityHrEntry(t, "garmin.activity.hr_samples", bpm));
  return a;
}

// Each row takes its samples from the given map if that day has any, and otherwise from the store
// when samples are wanted. A map entry is used even if the flag is false.
std::vector<DailyActivity> getPolarDailyActivityForRange(db::Database& database, duck::DuckDBService* analytical,
                                                         const QDateTime& start, const QDateTime& end, bool samples,
                                                         const ActivitySamplesByDay* duckDbSamplesMap,
                                                         const std::optional<QStringList>& integrations) {
  // An absent or empty list means no filter here. That differs from ActivitySummaryRequest, where
  // an empty list reads no provider.
  if (integrations && !integrations->isEmpty() && !integrations->contains(QStringLiteral("polar"))) return {};
  std::vector<DailyActivity> out;
  for (const PolarActivity& row : activityRowsBetween<PolarActivity>(database, "date", start, end)) {
    const QDateTime dayStart = dayStartOf(row.date);
    const QDateTime dayEnd = dayStart.addMSecs(24LL * 3600 * 1000 - 1);
    // Points into the caller's map, so the map has to stay unchanged during the loop. It stays
    // null for a day that is missing or empty, which opens the way to the direct read.
    const duck::ActivitySamplesData* entry = nullptr;
    if (duckDbSamplesMap) {
      const auto it = duckDbSamplesMap->find(dayStart.date());
      if (it != duckDbSamplesMap->end() && it->second.isNotEmpty()) entry = &it->second;
    }
    std::vector<std::map<QDateTime, double>> met;
    std::vector<std::map<QDateTime, int>> steps;
    std::vector<Json> hr;
    // A day found in the map is taken as complete: if it has steps but no MET values, the store is
    // not asked for the missing kind.
    if (entry) {
      if (!entry->metSamples.empty()) met.push_back(entry->metSamples);
      if (!entry->stepSamples.empty()) steps.push_back(entry->stepSamples);
      for (const auto& [t, bpm] : entry->hrSamples) hr.push_back(activityHrEntry(t, "activity.hr_samples", bpm));
    } else if (samples) {
      // The sample stores read up to an exclusive end; the day's last millisecond is in.
      met = polarMet(analytical, dayStart, dayEnd.addMSecs(1));
      steps = polarSteps(analytical, dayStart, dayEnd.addMSecs(1));
      hr = polarHeartRate(analytical, dayStart, dayEnd.addMSecs(1));
    }
    out.push_back(polarActivityToDailyActivity(row, std::move(met), std::move(steps), std::move(hr)));
  }
  return out;
}

// Heart rate is read once for the whole range and then split by day, instead of one store read per
// row. Classes and MET values come through the map or the row itself.
std::vector<DailyActivity> getOuraActivitiesForRange(db::Database& database, duck::DuckDBService* analytical,
                                                     const QDateTime& start, const QDateTime& end, bool samples,
                                                     const ActivitySamplesByDay* duckDbSamplesMap) {
  const auto rows = activityRowsBetween<OuraActivity>(database, "day", start, end);
  std::vector<DailyActivity> out;
  out.reserve(rows.size());
  // The short path passes neither samples nor heart rate, so the store is not touched.
  if (!samples) {
    for (const OuraActivity& row : rows) out.push_back(ouraSummaryToDailyActivity(row, false));
    return out;
  }
  // No rows means there is no day to attach heart rate to, so the read is skipped.
  const std::vector<Json> heartRate = rows.empty() ? std::vector<Json>{} : ouraHeartRate(analytical, start, end);
  for (const OuraActivity& row : rows) {
    const QDateTime midnight = dayStartOf(row.day);
    // Taken from the calendar and not by adding 24 hours, so days of 23 or 25 hours keep their
    // true length.
    const QDateTime next = midnight.date().addDays(1).startOfDay();
    const duck::ActivitySamplesData* entry = nullptr;
    if (duckDbSamplesMap) {
      const auto it = duckDbSamplesMap->find(midnight.date());
      // The entry may be empty; the converter checks that and falls back to the class text.
      if (it != duckDbSamplesMap->end()) entry = &it->second;
    }
    std::vector<Json> dayHr;
    // Milliseconds are scaled to microseconds to match the entries. The window includes its start
    // and excludes its end, so a sample exactly at midnight belongs to the new day and is not
    // counted twice.
    const qint64 fromUs = midnight.toMSecsSinceEpoch() * 1000, toUs = next.toMSecsSinceEpoch() * 1000;
    for (const Json& e : heartRate) {
      const auto t = core::dateTimeOf(e.value("time", Json()));
      // Entries without a readable time are dropped. The others are copied, because the list is
      // scanned again for the next row.
      if (t && t->microseconds() >= fromUs && t->microseconds() < toUs) dayHr.push_back(e);
    }
    out.push_back(ouraSummaryToDailyActivity(row, true, entry, std::move(dayHr)));
  }
  return out;
}

// Returns the raw rows, so each caller converts them with or without samples.
std::vector<GarminDailyActivity> getGarminActivitiesForRange(db::Database& database, const QDateTime& start,
                                                             const QDateTime& end) {
  return activityRowsBetween<GarminDailyActivity>(database, "day", start, end);
}

// Accepts any instant of the day and widens it to the local day. No sample map is passed, so Oura
// and Polar use their own sources, and Garmin days come without heart rate.
std::vector<DailyActivity> getDailyActivitySummaryForDate(db::Database& database, duck::DuckDBService* analytical,
                                                          const QDateTime& date, const std::optional<QString>& integration) {
  const QDateTime dayStart = dayStartOf(date);
  const QDateTime dayEnd = QDateTime(dayStart.date(), QTime(23, 59, 59));
  const QString which = integration.value_or(QString());
  std::vector<DailyActivity> out;
  // An absent, empty or unknown name selects all three providers.
  const bool all = which != QLatin1String("oura") && which != QLatin1String("polar") && which != QLatin1String("garmin");
  if (all || which == QLatin1String("oura"))
    for (auto& a : getOuraActivitiesForRange(database, analytical, dayStart, dayEnd, true)) out.push_back(std::move(a));
  if (all || which == QLatin1String("polar"))
    for (auto& a : getPolarDailyActivityForRange(database, analytical, dayStart, dayEnd, true)) out.push_back(std::move(a));
  if (all || which == QLatin1String("garmin"))
    for (const auto& row : getGarminActivitiesForRange(database, dayStart, dayEnd)) out.push_back(garminActivityToDailyActivity(row));
  return out;
}

// Loads the samples of all days first, so that the readers find them in the maps. If loading
// fails, the daily rows are still returned and the readers use their own fallbacks.
std::vector<DailyActivity> getDailyActivitySummariesForRange(db::Database& database, duck::DuckDBService* analytical,
                                                             const QDateTime& start, const QDateTime& end) {
  // Indexed in the order of the providers array below. If loading stops midway, the maps already
  // filled are kept and the rest stay empty.
  std::array<ActivitySamplesByDay, 3> maps;
  static constexpr const char* providers[] = {"oura", "polar", "garmin"};
  try {
    if (analyticalUp(analytical)) {
      std::set<QDate> daySet;
      // A set is used because two 24-hour steps can land on the same local date when a day has 25
      // hours. It also hands the days over in order. A start after the end gives no days, and
      // nothing is loaded.
      for (QDateTime t = start; t <= end; t = t.addMSecs(24LL * 3600 * 1000)) daySet.insert(t.toLocalTime().date());
      if (!daySet.empty()) {
        const std::vector<QDate> days(daySet.begin(), daySet.end());
        QElapsedTimer timer;
        timer.start();
        for (int p = 0; p < 3; ++p)
          maps[p] = duck::getMultipleActivitySamplesFromDuckDB(*analytical, days, QString::fromLatin1(providers[p]));
        getLogger().debug(QStringLiteral("Activity samples for %1 days in %2 ms").arg(days.size()).arg(timer.elapsed()));
      }
    } else {
      // Thrown so that an unavailable store ends in the same warning as a failed load.
      throw std::runtime_error("the analytical store is not open");
    }
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("DuckDB sample loading failed"), QString::fromUtf8(e.what()));
  }
  // The results are joined in the order Oura, Polar, Garmin and are not sorted by date across
  // providers.
  std::vector<DailyActivity> out = getOuraActivitiesForRange(database, analytical, start, end, true, &maps[0]);
  getLogger().debug(QStringLiteral("Oura activities from db: %1").arg(out.size()));
  // The list contains "polar", so the reader's filter lets the call through.
  auto polar = getPolarDailyActivityForRange(database, analytical, start, end, true, &maps[1],
                                             QStringList{"oura", "polar", "garmin"});
  getLogger().debug(QStringLiteral("Polar activities from db: %1").arg(polar.size()));
  for (auto& a : polar) out.push_back(std::move(a));
  const auto garmin = getGarminActivitiesForRange(database, start, end);
  getLogger().debug(QStringLiteral("Garmin activities from db: %1").arg(garmin.size()));
  for (const auto& row : garmin) {
    // Garmin has no direct sample read here: a day missing from the map is converted without heart
    // rate.
    const auto it = maps[2].find(row.day.toLocalTime().date());
    out.push_back(garminActivityToDailyActivity(row, it != maps[2].end() ? &it->second : nullptr));
  }
  return out;
}

}  // namespace vadavuv::activity
