/*
 * Fetches Oura sleep records for a range of days, joins each with its day's score record, and
 * saves records as a relational row plus sample series. Fetching and saving are separate entry
 * points: fetchOuraSleepForRange returns merged records, and the savers take such records. Within
 * a save, ouraWriteNight writes the row first, keeping the earlier one, and then reads the series;
 * a failure at that point or later in the batch restores or deletes the row. The small readers at
 * the top decide which odd values become empty and which refuse the whole record.
 */
#include "features/sleep/sync/oura_sleep_sync.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

#include "data/duckdb/sleep/sleep_samples.h"
#include "data/table/database.h"
#include "features/devices/device_service.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "features/sleep/sync/sleep_night_batch.h"
#include "features/sleep/sync/sleep_record_value.h"
#include "features/sleep/sync/sleep_rollback.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/proxy_error_code.h"
#include "http/http_client_error.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::sleep {

namespace {

// Prefix of the backend route; the provider's own path and the date range are appended to it.
const QString kOuraProxy = QStringLiteral("/api/oura/proxy");

// Used for log lines inside error handling, where another exception would hide the first. dump()
// throws on text that is not valid UTF-8, so the second attempt replaces the bad bytes.
QString ouraSafeJson(const Json& record) {
  try {
    return QString::fromStdString(record.dump());
  } catch (const std::exception&) {
    return QString::fromStdString(record.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

QString ouraDayText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd")); }

// Tells three cases apart: a missing or null "data" gives a null value, a list is returned, and
// anything else throws. Callers treat null as nothing to sync, not as a failure.
Json ouraDataOf(const http::HttpResponse& answer) {
  const auto body = answer.jsonBody();
  if (!body || !body->is_object()) throw std::runtime_error("the answer is not a JSON object");
  const auto it = body->find("data");
  if (it == body->end() || it->is_null()) return Json();
  if (!it->is_array()) throw std::runtime_error("\"data\" is not a list");
  return *it;
}

// The provider's lenient readers: an unreadable value is null. Only a real with a fraction for
// an integer refuses the record (numbers count as sent).
std::optional<qint64> ouraToInt(const Json& record, const char* key) {
  const Json& v = sleepRecordValue(record, key);
  if (v.is_null()) return std::nullopt;
  // Numbers go through jsonIntValue and may throw, unlike the text branch below, where "42.5" does
  // not parse and simply gives nothing.
  if (v.is_number()) return jsonIntValue(v, key);
  if (v.is_string()) {
    bool ok = false;
    // Surrounding blanks are allowed, so " 42 " reads as 42.
    const qlonglong n = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

std::optional<double> ouraToDouble(const Json& v) {
  if (v.is_number()) {
    const double d = v.get<double>();
    if (std::isfinite(d)) return d;
    return std::nullopt;
  }
  if (v.is_string()) {
    bool ok = false;
    const double d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
    // Text can spell infinity or not-a-number and still parse, so finiteness is checked here as
    // well as for numbers.
    if (ok && std::isfinite(d)) return d;
  }
  return std::nullopt;
}

std::optional<double> ouraToDouble(const Json& record, const char* key) { return ouraToDouble(sleepRecordValue(record, key)); }

// Takes a boolean, a number where anything but 0 is true, or the words true and false in any
// letter case. Other text, including "1", gives nothing.
std::optional<bool> ouraToBool(const Json& record, const char* key) {
  const Json& v = sleepRecordValue(record, key);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) {
    return jsonIntValue(v, key) != 0;
  }
  if (v.is_string()) {
    const QString t = QString::fromStdString(v.get<std::string>()).toLower();
    if (t == QLatin1String("true")) return true;
    if (t == QLatin1String("false")) return false;
  }
  return std::nullopt;
}

std::optional<QDateTime> ouraDateTime(const Json& v) {
  // A number is not read as a timestamp; only ISO text counts.
  if (!v.is_string()) return std::nullopt;
  return tryParseIsoDateTime(QString::fromStdString(v.get<std::string>()));
}

// A text column: text or absent; another kind refuses the row.
std::optional<QString> ouraText(const Json& record, const char* key) { return optionalJsonText(record, key); }

// _asMap: an object, else nothing.
const Json* ouraMap(const Json& record, const char* key) {
  // The pointer leads into the record itself, so it is valid only while the record lives
  // unchanged.
  const Json& v = sleepRecordValue(record, key);
  return v.is_object() ? &v : nullptr;
}

// Accepts a null object so that a record without the group leaves its columns empty with no check
// at each call.
std::optional<qint64> ouraNestedInt(const Json* object, const char* key) {
  return object ? ouraToInt(*object, key) : std::nullopt;
}

// Series come as an object with an "items" list or as a bare list; any other shape counts as
// having no items. The items are copied, so callers can loop over the result directly.
std::vector<Json> ouraItems(const Json& value) {
  if (value.is_object()) {
    const auto it = value.find("items");
    if (it != value.end() && it->is_array()) return std::vector<Json>(it->begin(), it->end());
  }
  if (value.is_array()) return std::vector<Json>(value.begin(), value.end());
  return {};
}

// A null item keeps its place as the word null; dropping it would shift every later reading one
// position forward in the joined text.
QString ouraItemText(const Json& item) { return item.is_null() ? QStringLiteral("null") : jsonValueText(item); }

const char* ouraTypeName(const Json& v) { return v.type_name(); }

// What an undo needs: the trimmed id the row was written under, and the row that stood there
// before, or nothing if the night is new.
struct OuraRowWrite {
  QString id;
  std::optional<OuraSleep> previous;
};

OuraRowWrite writeOuraRow(db::Database& database, const Json& record, devices::DeviceService& devices) {
  const qint64 deviceId = devices.getOrCreateOuraDevice();
  if (!record.is_object()) throw FormatError("Missing Oura sleep id");
  // A missing, null or blank id all end up empty here and are refused, since the id is the key of
  // both the upsert and the undo.
  const QString id = ouraText(record, "id").value_or(QString()).trimmed();
  if (id.isEmpty()) throw FormatError("Missing Oura sleep id");
  // A time the record does not give is never stood in for by "now".
  const auto bedtimeStart = ouraDateTime(sleepRecordValue(record, "bedtime_start"));
  const auto bedtimeEnd = ouraDateTime(sleepRecordValue(record, "bedtime_end"));
  // Both times are required; one readable bedtime is not enough to store the night.
  if (!bedtimeStart || !bedtimeEnd) throw FormatError("Oura sleep record " + id.toStdString() + " has no readable bedtime");

  // Also stands in for the least and greatest heart rate when the series has no usable reading.
  const double averageHeartRate = ouraToDouble(record, "average_heart_rate").value_or(0.0);
  std::optional<double> minHr, maxHr;
  for (const Json& item : ouraItems(sleepRecordValue(record, "heart_rate"))) {
    const auto v = ouraToDouble(item);
    // Readings of exactly 255 are skipped along with unreadable ones, or they would become the
    // maximum. Items 58, 255, null and 61 give a minimum of 58 and a maximum of 61.
    if (!v || *v == 255.0) continue;
    minHr = minHr ? std::min(*minHr, *v) : *v;
    maxHr = maxHr ? std::max(*maxHr, *v) : *v;
  }
  // HRV is kept in whole numbers, so this loop has its own rules: 45.8 counts as 45, the text "45"
  // counts, and the text "45.8" is skipped.
  std::optional<qint64> minHrv, maxHrv;
  for (const Json& item : ouraItems(sleepRecordValue(record, "hrv"))) {
    std::optional<qint64> v;
    if (item.is_number_integer()) {
      v = item.get<qint64>();
    } else if (item.is_number_float() && std::isfinite(item.get<double>())) {
      v = static_cast<qint64>(std::trunc(item.get<double>()));
    } else if (item.is_string()) {
      bool ok = false;
      const qlonglong n = QString::fromStdString(item.get<std::string>()).trimmed().toLongLong(&ok);
      if (ok) v = n;
    }
    if (!v) continue;
    minHrv = minHrv ? std::min(*minHrv, *v) : *v;
    maxHrv = maxHrv ? std::max(*maxHrv, *v) : *v;
  }
  const std::optional<qint64> averageHrv = ouraToInt(record, "average_hrv");
  const Json* readiness = ouraMap(record, "readiness");
  // The contributors sit inside readiness, so without readiness they are absent too.
  const Json* contributors = readiness ? ouraMap(*readiness, "contributors") : nullptr;
  const Json* scores = ouraMap(record, "sleep_score_contributors");

  OuraSleepsCompanion c;
  c.id = id;
  c.averageBreath = ouraToDouble(record, "average_breath").value_or(0.0);
  c.averageHeartRate = averageHeartRate;
  c.minHeartRate = minHr.value_or(averageHeartRate);
  c.maxHeartRate = maxHr.value_or(averageHeartRate);
  c.averageHrv = averageHrv;
  // Falls back from the series to the average and then to 0. With an average of 40 and no series,
  // both bounds are 40; with neither, the average stays empty while the bounds are 0.
  c.minHrv = minHrv.value_or(averageHrv.value_or(0));
  c.maxHrv = maxHrv.value_or(averageHrv.value_or(0));
  c.awakeTime = ouraToInt(record, "awake_time").value_or(0);
  c.bedtimeEnd = *bedtimeEnd;
  c.bedtimeStart = *bedtimeStart;
  // A record without a day hands an empty text to the day check instead of bypassing it.
  c.day = requireProviderDay(ouraText(record, "day").value_or(QString()), "day");
  // Durations and counts become 0 when absent, while the scores further down stay empty, so a
  // missing score cannot be mistaken for a score of 0.
  c.deepSleepDuration = ouraToInt(record, "deep_sleep_duration").value_or(0);
  c.efficiency = ouraToInt(record, "efficiency").value_or(0);
  c.latency = ouraToInt(record, "latency").value_or(0);
  c.lightSleepDuration = ouraToInt(record, "light_sleep_duration").value_or(0);
  c.lowBatteryAlert = ouraToBool(record, "low_battery_alert").value_or(false);
  c.lowestHeartRate = ouraToInt(record, "lowest_heart_rate");
  c.period = ouraToInt(record, "period");
  c.readinessScore = ouraNestedInt(readiness, "score");
  c.readinessScoreActivityBalance = ouraNestedInt(contributors, "activity_balance");
  c.readinessScoreBodyTemperature = ouraNestedInt(contributors, "body_temperature");
  c.readinessScoreHrvBalance = ouraNestedInt(contributors, "hrv_balance");
  c.readinessScorePreviousDayActivity = ouraNestedInt(contributors, "previous_day_activity");
  c.readinessScorePreviousNight = ouraNestedInt(contributors, "previous_night");
  c.readinessScoreRecoveryIndex = ouraNestedInt(contributors, "recovery_index");
  c.readinessScoreRestingHeartRate = ouraNestedInt(contributors, "resting_heart_rate");
  c.readinessScoreSleepBalance = ouraNestedInt(contributors, "sleep_balance");
  c.sleepScore = ouraToInt(record, "sleep_score");
  // These contributor columns have values only if the record was merged with its daily record, or
  // already carries "sleep_score_contributors".
  c.sleepScoreDeepSleep = ouraNestedInt(scores, "deep_sleep");
  c.sleepScoreEfficiency = ouraNestedInt(scores, "efficiency");
  c.sleepScoreLatency = ouraNestedInt(scores, "latency");
  c.sleepScoreRemSleep = ouraNestedInt(scores, "rem_sleep");
  c.sleepScoreRestfulness = ouraNestedInt(scores, "restfulness");
  c.sleepScoreTiming = ouraNestedInt(scores, "timing");
  c.sleepScoreTotalSleep = ouraNestedInt(scores, "total_sleep");
  c.temperatureDeviation = readiness ? ouraToDouble(*readiness, "temperature_deviation") : std::nullopt;
  c.temperatureTrendDeviation = readiness ? ouraToDouble(*readiness, "temperature_trend_deviation") : std::nullopt;
  c.readinessScoreDelta = ouraToInt(record, "readiness_score_delta");
  c.remSleepDuration = ouraToInt(record, "rem_sleep_duration").value_or(0);
  c.restlessPeriods = ouraToInt(record, "restless_periods").value_or(0);
  c.sleepPhase5Min = ouraText(record, "sleep_phase_5_min").value_or(QString());
  c.sleepScoreDelta = ouraToInt(record, "sleep_score_delta");
  c.timeInBed = ouraToInt(record, "time_in_bed").value_or(0);
  c.totalSleepDuration = ouraToInt(record, "total_sleep_duration").value_or(0);
  c.type = ouraText(record, "type").value_or(QStringLiteral("unknown"));
  c.deviceId = deviceId;

  OuraRowWrite write;
  write.id = id;
  // Must be read before the upsert, which overwrites the only copy of the old values.
  write.previous = database.from<OuraSleep>().where("id", id).getSingleOrNull();
  database.upsert(c, {QStringLiteral("id")});
  return write;
}

// Logs the payload next to the reason, then rethrows the same exception so the batch still sees
// its original type.
OuraRowWrite writeOuraRowLogged(db::Database& database, const Json& record, devices::DeviceService& devices) {
  try {
    return writeOuraRow(database, record, devices);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to parse/save Oura sleep JSON to DB. payload=") + ouraSafeJson(record),
                      QString::fromUtf8(e.what()));
    throw;
  }
}

std::optional<QDateTime> ouraSeriesStart(const Json& record, const char* key) {
  const Json& v = sleepRecordValue(record, key);
  if (v.is_null()) return std::nullopt;
  // Stricter than ouraDateTime: a start of another kind, such as a number, fails the night. Text
  // that does not parse still gives nothing.
  if (!v.is_string()) throw JsonValueError(key, "expected a text, got " + v.dump());
  return tryParseIsoDateTime(QString::fromStdString(v.get<std::string>()));
}

}  // namespace

// Brings each accepted shape to one comma-separated text: {"items":[58,null,61]} becomes
// 58,null,61. Text passes through as it is, and a kind that fits no shape is logged and gives
// nothing.
std::optional<QString> convertOuraTimeSeries(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_object()) {
    QStringList parts;
    const auto items = value.find("items");
    // An "items" list wins over the object's other keys. An empty one gives an empty text, which
    // differs from the nothing returned for null.
    if (items != value.end() && items->is_array()) {
      for (const Json& item : *items) parts << ouraItemText(item);
      return parts.join(QLatin1Char(','));
    }
    std::vector<std::pair<std::string, const Json*>> entries;
    for (auto it = value.begin(); it != value.end(); ++it) entries.emplace_back(it.key(), &it.value());
    // The order follows the keys, not the way they were sent. Keys compare as text, so "10" comes
    // before "9".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, v] : entries) parts << ouraItemText(*v);
    return parts.join(QLatin1Char(','));
  }
  getLogger().warning(QStringLiteral("Unexpected time series data type: ") + QString::fromLatin1(ouraTypeName(value)));
  return std::nullopt;
}

// Joins by equal "day" and keeps the order and number of the sleep records. The daily list is
// taken by value because matched entries are changed while merging. A sleep record that is not an
// object fails the whole merge.
std::vector<Json> mergeOuraSleepWithDaily(const Json& sleepList, Json dailyList) {
  std::vector<Json> merged;
  for (const Json& s : sleepList) {
    if (!s.is_object()) throw std::runtime_error("a sleep record is not a JSON object");
    // A missing day becomes null, and two nulls compare equal, so a sleep record without a day
    // pairs with a daily record that lacks one too.
    const Json sleepDay = s.contains("day") ? s.at("day") : Json();
    Json* daily = nullptr;
    for (Json& d : dailyList) {
      if (!d.is_object()) continue;
      const Json dailyDay = d.contains("day") ? d.at("day") : Json();
      if (dailyDay == sleepDay) {
        daily = &d;
        // The first daily record of the day is used; later ones with the same day are ignored.
        break;
      }
    }
    if (!daily) {
      // Without a daily record the night is kept as it came, with no score added.
      merged.push_back(s);
      continue;
    }
    // The daily record changes in place: a later sleep record of the same day gets no score.
    Json& d = *daily;
    // The score and contributors are renamed to the keys writeOuraRow reads. A sleep record "a"
    // joined with a daily record "b" scoring 80 keeps id "a" and gains "sleep_score" 80.
    d["sleep_score"] = d.contains("score") ? d["score"] : Json();
    d.erase("score");
    // The loop below copies the daily fields over the sleep record, so leaving the id in would
    // give the night the daily record's id.
    d.erase("id");
    d["sleep_score_contributors"] = d.contains("contributors") ? d["contributors"] : Json();
    d.erase("contributors");
    Json record = s;
    // Where both records have a key, the daily value replaces the sleep one.
    for (auto it = d.begin(); it != d.end(); ++it) record[it.key()] = it.value();
    merged.push_back(std::move(record));
  }
  return merged;
}

Result<std::vector<Json>, QString> fetchOuraSleepForRange(const http::BackendClient& backend, const QDateTime& start,
                                                          const QDateTime& end, const OuraErrorHandler& onError) {
  // Both requests share this text so that the sleep and daily lists cover the same days. Only the
  // date part of start and end is used.
  const QString range = QStringLiteral("?start_date=") + ouraDayText(start) + QStringLiteral("&end_date=") + ouraDayText(end);
  // Shared by the two failure paths that have an API error: it tells the optional handler and
  // turns the code into a message for the user.
  auto report = [&](const http::ApiError& error) {
    if (onError) onError(error);
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Oura"))};
  };
  try {
    const http::HttpResponse sleepAnswer =
        backend.send(http::HttpRequest::get(kOuraProxy + QStringLiteral("/v2/usercollection/sleep") + range));
    const http::HttpResponse dailyAnswer =
        backend.send(http::HttpRequest::get(kOuraProxy + QStringLiteral("/v2/usercollection/daily_sleep") + range));
    // Both answers are needed, so one failure fails the whole fetch. If both failed, the sleep
    // answer is the one reported.
    if (sleepAnswer.status != 200 || dailyAnswer.status != 200) {
      // The answer that failed, not the other one's 200.
      const http::HttpResponse& failedAnswer = sleepAnswer.status != 200 ? sleepAnswer : dailyAnswer;
      const http::ApiError error(http::proxyErrorCodeOf(failedAnswer), QStringLiteral("Oura sleep sync failed"),
                                 std::nullopt, failedAnswer.status);
      getLogger().warning(QStringLiteral("Oura sleep sync error"), QString::fromStdString(error.toJson().dump()));
      return report(error);
    }
    const Json sleepData = ouraDataOf(sleepAnswer);
    if (sleepData.is_null()) {
      getLogger().warning(QStringLiteral("Oura sleep sync received null data field"));
      // No data is a success with an empty list, so the caller shows no error.
      return Success<std::vector<Json>>{{}};
    }
    Json dailyData = ouraDataOf(dailyAnswer);
    // A null daily field also ends with an empty list, whereas an empty daily list goes on to the
    // merge and yields the nights without scores.
    if (dailyData.is_null()) {
      getLogger().warning(QStringLiteral("Oura daily sleep sync received null data field"));
      return Success<std::vector<Json>>{{}};
    }
    return Success<std::vector<Json>>{mergeOuraSleepWithDaily(sleepData, std::move(dailyData))};
  } catch (const http::HttpClientError& e) {
    const http::ApiError error = http::parseApiError(e);
    getLogger().error(QStringLiteral("Oura sleep sync error"), QString::fromStdString(error.toJson().dump()));
    return report(error);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Unexpected error during Oura sleep sync"), QString::fromUtf8(e.what()));
    // Failures that are not HTTP errors, such as an answer of the wrong shape, return a fixed text
    // and do not reach onError.
    return Failure<QString>{QStringLiteral("Failed to fetch Oura sleep data")};
  }
}

namespace {

// Separates an id of the wrong kind from a missing one. Values that are not objects pass here,
// because writeOuraRow refuses them with its own message.
void ouraCheckIdKind(const Json& record) {
  if (!record.is_object()) return;
  const auto id = record.find("id");
  if (id != record.end() && !id->is_null() && !id->is_string()) throw FormatError("The Oura sleep id is not a text");
}

// The night's row, and its series read for the batch; a failure here undoes the row.
SleepNightWrite ouraWriteNight(const SleepStores& stores, const Json& record, devices::DeviceService& devices) {
  // Comes before the row write, so a wrong id kind leaves nothing to undo.
  ouraCheckIdKind(record);
  OuraRowWrite written = writeOuraRowLogged(stores.database, record, devices);
  // Copies the written id and earlier row because the batch may call this after the function has
  // returned; stores is held by reference and must outlive the batch.
  auto undo = [&stores, written] {
    if (written.previous) {
      stores.database.upsert(OuraSleep::table(), written.previous->toColumns(false), {QStringLiteral("id")});
    } else {
      SleepMetadataRepository(stores.database).deleteOuraSleep(written.id);
    }
  };
  std::optional<duck::SleepNightSamples> samples;
  // The row is already in the database, but the batch does not yet hold its rollBack callback, so
  // a failure while reading the series has to be undone right here.
  try {
    samples = duck::ouraSleepNight(written.id, convertOuraTimeSeries(sleepRecordValue(record, "heart_rate")),
                                   convertOuraTimeSeries(sleepRecordValue(record, "hrv")),
                                   convertOuraTimeSeries(sleepRecordValue(record, "movement_30_sec")),
                                   ouraSeriesStart(record, "heart_rate_start"), ouraSeriesStart(record, "hrv_start"),
                                   ouraToDouble(record, "heart_rate_interval"), ouraToDouble(record, "hrv_interval"),
                                   ouraText(record, "sleep_phase_5_min"), ouraDateTime(sleepRecordValue(record, "bedtime_start")));
  } catch (const std::exception&) {
    // The code below reads samples, which is empty on this path, so it relies on this call leaving
    // by an exception.
    rollBackSleepRow(kOuraRollbackTexts, written.id, std::current_exception(), undo);
  }
  // From here the batch is responsible for calling the undo. The last member is empty because
  // nothing is left to do once the series are stored.
  return SleepNightWrite{std::move(*samples),
                         [id = written.id, undo](std::exception_ptr error) {
                           rollBackSleepRow(kOuraRollbackTexts, id, std::move(error), undo);
                         },
                         {}};
}

}  // namespace

// Gives one entry per record at the same index, null where the night was saved, so one bad record
// does not stop the call from reporting the others. checkStop is handed on to the batch.
std::vector<std::exception_ptr> saveOuraSleepNights(const SleepStores& stores, const std::vector<Json>& records,
                                                    devices::DeviceService& devices,
                                                    const std::function<void()>& checkStop) {
  auto errors = saveSleepNightBatch(
      stores, records.size(), [&](std::size_t i) { return ouraWriteNight(stores, records[i], devices); }, checkStop);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (errors[i]) {
      // Logged after the batch has finished, so failures from writing the series appear with their
      // payload as well as those from reading the record.
      getLogger().error(QStringLiteral("saveOuraSleepJson failed. payload=") + ouraSafeJson(records[i]),
                        sleepErrorText(errors[i]));
    }
  }
  return errors;
}

// Runs one record through the batch and rethrows its error, for callers that expect an exception
// rather than a list.
void saveOuraSleepJson(const SleepStores& stores, const Json& record, devices::DeviceService& devices) {
  const auto errors = saveOuraSleepNights(stores, {record}, devices);
  if (errors.front()) std::rethrow_exception(errors.front());
}

}  // namespace vadavuv::sleep
