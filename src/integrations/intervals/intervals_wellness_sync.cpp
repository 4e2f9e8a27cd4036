/*
 * Fetches daily wellness records from Intervals.icu and stores each day's figures in up to four
 * local tables. syncWellness gets the range from the client, turns each record into an
 * IntervalsWellness, has the extract functions build one map per table and passes each map to its
 * saver. The savers share upsertWellnessRow, which keys the row by the day, so the map's id has to
 * be a date by then. The read helpers treat a missing key and a null alike as no value and throw
 * for a value of the wrong kind. syncWellness catches those exceptions and counts them, so one bad
 * figure or day does not stop the rest.
 */
#include "integrations/intervals/intervals_wellness_sync.h"

#include <QDate>
#include <QTime>

#include "data/table/database.h"
#include "features/activity/data/intervals_activity_metrics_table.h"
#include "features/sensing/data/intervals_sensing_table.h"
#include "features/sleep/data/intervals_sleep_table.h"
#include "features/stress/data/intervals_stress_table.h"
#include "integrations/intervals/intervals_api_client.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

// Gives nullptr for a missing key as well as for a null, so callers need one test for "no value".
// The pointer leads into json and holds only while that object lives unchanged.
const Json* wellnessValue(const Json& json, const char* key) {
  auto it = json.find(key);
  return it != json.end() && !it->is_null() ? &*it : nullptr;
}

// A number written with a decimal point is a float to the JSON library, so 3600.0 throws here
// while 3600 is read.
std::optional<qint64> wellnessInteger(const Json& json, const char* key) {
  const Json* v = wellnessValue(json, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) throw std::invalid_argument(std::string("wellness: ") + key + " is not a whole number");
  return v->get<qint64>();
}

// Takes whole numbers too: 52 is read as 52.0. That lets a figure held as an integer go into a
// real column.
std::optional<double> wellnessReal(const Json& json, const char* key) {
  const Json* v = wellnessValue(json, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) throw std::invalid_argument(std::string("wellness: ") + key + " is not a number");
  return v->get<double>();
}

template <class T>
Json wellnessJson(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

// For log text only: QString::number keeps six significant digits of a double by default.
template <class T>
QString wellnessText(const std::optional<T>& v) {
  return v ? QString::number(*v) : QStringLiteral("null");
}

// Checks the id and turns it into local midnight of that day. A date that does not exist, such as
// 2023-02-30, gives an invalid QDate and throws, so it never becomes a row key.
QDateTime wellnessDay(const Json& map) {
  const Json* id = wellnessValue(map, "id");
  if (!id || !id->is_string()) throw std::invalid_argument("wellness: the day is missing");
  const QDate day = QDate::fromString(QString::fromStdString(id->get<std::string>()), Qt::ISODate);
  if (!day.isValid()) throw std::invalid_argument("wellness: the id is not a date: " + id->get<std::string>());
  return QDateTime(day, QTime(0, 0));
}

// A default SqlValue stands for no value. It is passed on rather than left out, so an update
// clears a figure the service no longer reports.
db::SqlValue wellnessSqlInteger(const Json& map, const char* key) {
  const auto v = wellnessInteger(map, key);
  return v ? db::SqlValue(*v) : db::SqlValue();
}

db::SqlValue wellnessSqlReal(const Json& map, const char* key) {
  const auto v = wellnessReal(map, key);
  return v ? db::SqlValue(*v) : db::SqlValue();
}

db::SqlValue wellnessSqlText(const Json& map, const char* key) {
  const Json* v = wellnessValue(map, key);
  if (!v) return db::SqlValue();
  if (!v->is_string()) throw std::invalid_argument(std::string("wellness: ") + key + " is not a text");
  return db::SqlValue(QString::fromStdString(v->get<std::string>()));
}

// Insert or update by the day; synced_at is left out so the first save's time stays.
void upsertWellnessRow(db::Database& database, const db::TableDescription& table, const Json& map,
                       std::vector<db::ColumnValue> values) {
  // Has to come first: it proves that the id is present, a text and a date, which the unguarded
  // at("id") below relies on. It throws before anything is written.
  const QDateTime day = wellnessDay(map);
  db::Record record;
  record.push_back({QStringLiteral("id"), QString::fromStdString(map.at("id").get<std::string>())});
  record.push_back({QStringLiteral("date"), db::DateTime::toSql(day)});
  for (auto& v : values) record.push_back(std::move(v));
  database.upsert(table, record, {QStringLiteral("id")});
}

bool anyWellnessValue(std::initializer_list<bool> present) {
  for (bool p : present) {
    if (p) return true;
  }
  return false;
}

}  // namespace

// Logs a failure and throws it on with its type kept; syncWellness catches it and skips the day.
// One value of the wrong kind rejects the whole record, not just that figure.
IntervalsWellness IntervalsWellness::fromJson(const Json& json) {
  try {
    if (!json.is_object()) throw std::invalid_argument("wellness: not a JSON object");
    IntervalsWellness w;
    // A missing id is let through here. Such a day is turned down later by wellnessDay, once for
    // each map built from it, so a day with only stress and steps then counts two errors.
    if (const Json* id = wellnessValue(json, "id")) {
      if (!id->is_string()) throw std::invalid_argument("wellness: id is not a text");
      w.id = QString::fromStdString(id->get<std::string>());
    }
    // The key names mix styles and are matched exactly, including case. As a missing key means no
    // value and not an error, a misspelt name would drop its figure without a message.
    w.sleepSecs = wellnessInteger(json, "sleep_secs");
    w.sleepScore = wellnessReal(json, "sleep_score");
    w.sleepQuality = wellnessInteger(json, "sleep_quality");
    w.avgSleepingHr = wellnessReal(json, "avg_sleeping_hr");
    w.readiness = wellnessReal(json, "readiness");
    w.fatigue = wellnessInteger(json, "fatigue");
    w.stress = wellnessInteger(json, "stress");
    w.soreness = wellnessInteger(json, "soreness");
    w.mood = wellnessInteger(json, "mood");
    w.hrv = wellnessReal(json, "hrv");
    w.restingHr = wellnessInteger(json, "restingHR");
    w.vo2max = wellnessReal(json, "vo2max");
    w.hrvSdnn = wellnessReal(json, "hrvSDNN");
    w.spO2 = wellnessReal(json, "spO2");
    w.steps = wellnessInteger(json, "steps");
    return w;
  } catch (const std::exception& error) {
    getLogger().error(QStringLiteral("Failed to parse IntervalsWellness from JSON"), QString::fromUtf8(error.what()));
    throw;
  }
}

// Uses the keys fromJson reads and writes a missing figure as null, which fromJson takes as no
// value again.
Json IntervalsWellness::toJson() const {
  Json j = Json::object();
  j["id"] = id.toStdString();
  j["sleep_secs"] = wellnessJson(sleepSecs);
  j["sleep_score"] = wellnessJson(sleepScore);
  j["sleep_quality"] = wellnessJson(sleepQuality);
  j["avg_sleeping_hr"] = wellnessJson(avgSleepingHr);
  j["readiness"] = wellnessJson(readiness);
  j["fatigue"] = wellnessJson(fatigue);
  j["stress"] = wellnessJson(stress);
  j["soreness"] = wellnessJson(soreness);
  j["mood"] = wellnessJson(mood);
  j["hrv"] = wellnessJson(hrv);
  j["restingHR"] = wellnessJson(restingHr);
  j["vo2max"] = wellnessJson(vo2max);
  j["hrvSDNN"] = wellnessJson(hrvSdnn);
  j["spO2"] = wellnessJson(spO2);
  j["steps"] = wellnessJson(steps);
  return j;
}

QString IntervalsWellness::toString() const {
  return QStringLiteral("IntervalsWellness(id: %1, sleepSecs: %2, sleepScore: %3, readiness: %4, stress: %5, vo2max: %6, "
                        "steps: %7)")
      .arg(id, wellnessText(sleepSecs), wellnessText(sleepScore), wellnessText(readiness), wellnessText(stress),
           wellnessText(vo2max), wellnessText(steps));
}

QString WellnessSyncResult::toString() const {
  return QStringLiteral("WellnessSyncResult(processed: %1, stress: %2, sensing: %3, sleep: %4, activityMetrics: %5, "
                        "errors: %6)")
      .arg(processed)
      .arg(stress)
      .arg(sensing)
      .arg(sleep)
      .arg(activityMetrics)
      .arg(errors);
}

namespace IntervalsWellnessMapper {

// One figure is enough for a map; the other three then go in as null. A day with only mood 3 gives
// stress, fatigue and soreness null and mood "3".
std::optional<Json> extractStressData(const IntervalsWellness& w) {
  if (!anyWellnessValue({w.stress.has_value(), w.fatigue.has_value(), w.soreness.has_value(), w.mood.has_value()}))
    return std::nullopt;
  Json j = Json::object();
  j["id"] = w.id.toStdString();
  j["stress"] = wellnessJson(w.stress);
  j["fatigue"] = wellnessJson(w.fatigue);
  j["soreness"] = wellnessJson(w.soreness);
  // Mood becomes text because its saver reads it with wellnessSqlText, which throws for a number.
  j["mood"] = w.mood ? Json(std::to_string(*w.mood)) : Json(nullptr);
  return j;
}

// Renames some figures on the way: restingHR becomes rhr, hrvSDNN becomes hrv_sdnn and spO2
// becomes spo2. saveIntervalsSensingJson looks for these new names, so both have to change
// together.
std::optional<Json> extractSensingData(const IntervalsWellness& w) {
  if (!anyWellnessValue({w.hrv.has_value(), w.restingHr.has_value(), w.vo2max.has_value(), w.hrvSdnn.has_value(),
                 w.spO2.has_value()}))
    return std::nullopt;
  Json j = Json::object();
  j["id"] = w.id.toStdString();
  j["hrv"] = wellnessJson(w.hrv);
  j["rhr"] = wellnessJson(w.restingHr);
  j["vo2max"] = wellnessJson(w.vo2max);
  j["hrv_sdnn"] = wellnessJson(w.hrvSdnn);
  j["spo2"] = wellnessJson(w.spO2);
  return j;
}

std::optional<Json> extractSleepData(const IntervalsWellness& w) {
  if (!anyWellnessValue({w.sleepSecs.has_value(), w.sleepScore.has_value(), w.avgSleepingHr.has_value(),
                 w.readiness.has_value()}))
    return std::nullopt;
  Json j = Json::object();
  j["id"] = w.id.toStdString();
  j["sleep_secs"] = wellnessJson(w.sleepSecs);
  j["sleep_score"] = wellnessJson(w.sleepScore);
  j["sleep_quality"] = wellnessJson(w.sleepQuality);
  j["avg_sleeping_hr"] = wellnessJson(w.avgSleepingHr);
  j["readiness"] = wellnessJson(w.readiness);
  return j;
}

std::optional<Json> extractActivityMetricsData(const IntervalsWellness& w) {
  // Tests whether a count is there, not its size: a reported 0 is stored as a day with 0 steps.
  if (!w.steps) return std::nullopt;
  Json j = Json::object();
  j["id"] = w.id.toStdString();
  j["steps"] = *w.steps;
  return j;
}

}  // namespace IntervalsWellnessMapper

// The saver keeps a reference to the database, so the database has to outlive it. The values are
// read before upsertWellnessRow is entered, so one of the wrong kind throws with nothing written.
// The same holds for the three savers below.
IntervalsWellnessSaver saveIntervalsStressJson(db::Database& database) {
  return [&database](const Json& map) {
    upsertWellnessRow(database, stress::IntervalsStressEntity::table(), map,
                      {{QStringLiteral("stress"), wellnessSqlInteger(map, "stress")},
                       {QStringLiteral("fatigue"), wellnessSqlInteger(map, "fatigue")},
                       {QStringLiteral("soreness"), wellnessSqlInteger(map, "soreness")},
                       {QStringLiteral("mood"), wellnessSqlText(map, "mood")}});
  };
}

IntervalsWellnessSaver saveIntervalsSensingJson(db::Database& database) {
  return [&database](const Json& map) {
    upsertWellnessRow(database, sensing::IntervalsSensingEntity::table(), map,
                      {{QStringLiteral("hrv"), wellnessSqlReal(map, "hrv")},
                       {QStringLiteral("rhr"), wellnessSqlReal(map, "rhr")},
                       {QStringLiteral("vo2max"), wellnessSqlReal(map, "vo2max")},
                       {QStringLiteral("hrv_sdnn"), wellnessSqlReal(map, "hrv_sdnn")},
                       {QStringLiteral("sp_o2"), wellnessSqlReal(map, "spo2")}});
  };
}

// The column names are not always the map's keys: avg_sleeping_hr goes into avg_sleeping_h_r, as
// spo2 goes into sp_o2 in the sensing saver.
IntervalsWellnessSaver saveIntervalsSleepJson(db::Database& database) {
  return [&database](const Json& map) {
    upsertWellnessRow(database, sleep::IntervalsSleepEntity::table(), map,
                      {{QStringLiteral("sleep_secs"), wellnessSqlInteger(map, "sleep_secs")},
                       {QStringLiteral("sleep_score"), wellnessSqlReal(map, "sleep_score")},
                       {QStringLiteral("sleep_quality"), wellnessSqlInteger(map, "sleep_quality")},
                       {QStringLiteral("avg_sleeping_h_r"), wellnessSqlReal(map, "avg_sleeping_hr")},
                       {QStringLiteral("readiness"), wellnessSqlReal(map, "readiness")}});
  };
}

IntervalsWellnessSaver saveIntervalsActivityMetricsJson(db::Database& database) {
  return [&database](const Json& map) {
    upsertWellnessRow(database, activity::IntervalsActivityMetricsEntity::table(), map,
                      {{QStringLiteral("steps"), wellnessSqlInteger(map, "steps")}});
  };
}

// Gives back the counts instead of throwing for a failed fetch, a bad day or a failed save. An
// exception from the outer transaction itself is not caught here and reaches the caller.
WellnessSyncResult IntervalsWellnessSyncService::syncWellness(db::Database& database, const QDateTime& start,
                                                              const QDateTime& end) const {
  auto& log = getLogger();
  log.debug(QStringLiteral("Starting wellness sync from %1 to %2")
                .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate)));
  WellnessSyncResult result;
  // The fetch is finished before the transaction opens, so waiting for the service does not keep
  // one open.
  const IntervalsResult fetched = client_.listWellness(start, end);
  if (fetched.isFailure()) {
    log.warning(QStringLiteral("Failed to fetch wellness data: ") + fetched.error().message);
    result.errors = 1;
    result.fetchFailed = true;
    return result;
  }
  const Json& list = fetched.value();
  // Counts the records received, including those that are skipped or fail later, so it can be
  // higher than any of the saved counts.
  result.processed = static_cast<int>(list.size());
  log.debug(QStringLiteral("Fetched %1 wellness records").arg(list.size()));
  if (list.empty()) return result;

  // Ties together what one table needs, so that a single loop serves all four. A further table
  // takes an entry here and a counter in WellnessSyncResult.
  struct Kind {
    std::optional<Json> (*extract)(const IntervalsWellness&);
    IntervalsWellnessSaver save;
    // A pointer to the result's member, so the loop can raise the right counter without asking
    // which kind it has.
    int WellnessSyncResult::*count;
    const char* name;
  };
  const std::vector<Kind> kinds = {
      {&IntervalsWellnessMapper::extractStressData, saveIntervalsStressJson(database), &WellnessSyncResult::stress,
       "stress"},
      {&IntervalsWellnessMapper::extractSensingData, saveIntervalsSensingJson(database), &WellnessSyncResult::sensing,
       "sensing"},
      {&IntervalsWellnessMapper::extractSleepData, saveIntervalsSleepJson(database), &WellnessSyncResult::sleep,
       "sleep"},
      {&IntervalsWellnessMapper::extractActivityMetricsData, saveIntervalsActivityMetricsJson(database),
       &WellnessSyncResult::activityMetrics, "activity metrics"}};

  // One transaction for the range; each save is a savepoint of its own, so a failing one
  // leaves the others.
  database.transaction([&] {
    for (const Json& item : list) {
      IntervalsWellness wellness;
      try {
        wellness = IntervalsWellness::fromJson(item);
      } catch (const std::exception& error) {
        log.warning(QStringLiteral("Skipped a wellness day that could not be read"), QString::fromUtf8(error.what()));
        // The whole day counts as one error, however many figures it held.
        ++result.errors;
        continue;
      }
      try {
        for (const Kind& kind : kinds) {
          const std::optional<Json> map = kind.extract(wellness);
          // A day without figures for this table is normal and is neither saved nor counted as an
          // error.
          if (!map) continue;
          try {
            database.transaction([&] { kind.save(*map); });
            // Raised only after the inner transaction has returned, so a save that was rolled back
            // is not counted. A day whose stress is stored and whose sleep fails adds 1 to stress
            // and 1 to errors.
            ++(result.*kind.count);
            log.debug(QStringLiteral("Saved %1 data for %2").arg(QLatin1String(kind.name), wellness.id));
          } catch (const std::exception& error) {
            log.warning(QStringLiteral("Failed to save %1 data for %2: %3")
                            .arg(QLatin1String(kind.name), wellness.id, QString::fromUtf8(error.what())));
            ++result.errors;
          }
        }
      } catch (const std::exception& error) {
        log.error(QStringLiteral("Error processing wellness record ") + wellness.id, QString::fromUtf8(error.what()));
        ++result.errors;
      }
    }
  });
  log.debug(QStringLiteral("Wellness sync complete: %1 stress, %2 sensing, %3 sleep, %4 activity metrics records saved, "
                           "%5 errors")
                .arg(result.stress)
                .arg(result.sensing)
                .arg(result.sleep)
                .arg(result.activityMetrics)
                .arg(result.errors));
  return result;
}

}  // namespace vadavuv::integrations
