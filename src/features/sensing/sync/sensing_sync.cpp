/*
 * Fetches the sensing data of Polar and Oura through the backend, joins each provider's three
 * lists into one JSON object per key or day, and stores those objects as table rows. A source that
 * fails is in general logged or passed over so that the others still count, but a Polar refusal
 * the user must act on ends that fetch. The sync functions fetch first and, on success, pass the
 * objects to the saver they were given, collecting the outcome in a SyncStepResult. The savers are
 * closures that refer to the database, which must outlive them.
 */
#include "features/sensing/sync/sensing_sync.h"

#include <map>

#include "data/table/database.h"
#include "features/sensing/data/oura_sensing_table.h"
#include "features/sensing/data/polar_sensing_table.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/http_client_error.h"
#include "utils/provider_json_values.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::sensing {

namespace {

// The provider's own path is appended to these, giving for instance
// "/api/oura/proxy/v2/usercollection/daily_spo2" and then the date range.
const QString kSensingPolarProxy = QStringLiteral("/api/polar/proxy");
const QString kSensingOuraProxy = QStringLiteral("/api/oura/proxy");

// Raises on text that is not a date instead of returning an empty one. Both savers parse their
// dates before opening a transaction, so a malformed record fails with the table untouched.
QDateTime sensingParsedDate(const Json& value, const char* key) {
  const QString text = jsonTextValue(value, key);
  const auto parsed = tryParseIsoDateTime(text);
  if (!parsed) throw JsonValueError(key, "not a date: " + text.toStdString());
  return *parsed;
}

// Only a missing value gives nullopt; one that is present but unreadable still raises.
std::optional<QDateTime> sensingOptionalDate(const Json& object, const char* key) {
  const Json* v = jsonValueOrNull(object, key);
  if (!v) return std::nullopt;
  return sensingParsedDate(*v, key);
}

// A source's list: its answer when 200, nothing otherwise; a refusal the user must act on is
// raised as its http::ApiError.
std::optional<Json> polarSensingList(const http::BackendClient& backend, const char* path) {
  const http::HttpResponse answer = backend.send(http::HttpRequest::get(kSensingPolarProxy + QLatin1String(path)));
  if (answer.status != 200) {
    if (const http::ApiError error = http::parseApiError(answer); http::needsUserAction(error)) throw error;
    return std::nullopt;
  }
  auto body = answer.jsonBody();
  // A 200 answer with the wrong shape raises, which polarSensingSource logs as a warning, whereas
  // another status that needs no user action gives nullopt and is passed over without a log line.
  if (!body || !body->is_array()) throw std::runtime_error("the answer is not a list");
  return body;
}

// Objects by key, with the keys also kept in the order they were first seen, since the map alone
// would give them sorted. Call find before add: adding a held key would list it twice in order,
// and the final loop moves each object out on its first visit. The reference add returns stays
// valid through later additions, as std::map does not relocate its elements.
struct PolarSensingMerge {
  std::vector<std::string> order;
  std::map<std::string, Json> byKey;

  Json* find(const std::string& key) {
    const auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : &it->second;
  }
  Json& add(const std::string& key, Json object) {
    order.push_back(key);
    return byKey[key] = std::move(object);
  }
};

// Runs one source's read and keeps its failure from reaching the other sources. Whatever the read
// merged before it threw stays in the merge: if the third item is malformed, the first two are
// kept. The rethrown refusal is caught in fetchPolarSensingData.
void polarSensingSource(const char* warning, const std::function<void()>& read) {
  try {
    read();
  } catch (const http::ApiError& error) {
    // The other sources would be refused alike.
    if (http::needsUserAction(error)) throw;
    getLogger().warning(QLatin1String(warning), error.toString());
  } catch (const std::exception&) {
    getLogger().warning(QLatin1String(warning), http::errorTextForLog(std::current_exception()));
  }
}

// One part of a row id. A missing value is spelled "null" so that the id keeps its three parts; a
// string goes in without quotes, and another kind as its JSON text, so the number 42 gives "42".
std::string polarSensingKeyPart(const Json& object, const char* key) {
  const Json* v = jsonValueOrNull(object, key);
  if (!v) return "null";
  return v->is_string() ? v->get<std::string>() : v->dump();
}

}  // namespace

// Reads body temperature, skin temperature and SpO2 in that order into one merge. The order
// matters: a later source's fields overwrite those already held under the same key, and the first
// source to supply a key decides its "type". If all three are passed over, the result is still a
// success with an empty list. userAction may be null; otherwise it receives the refusal that ended
// the fetch.
Result<std::vector<Json>, QString> fetchPolarSensingData(const http::BackendClient& backend,
                                                          std::exception_ptr* userAction) {
  PolarSensingMerge merge;
  try {
    polarSensingSource("Error fetching body temperature data", [&] {
      const auto list = polarSensingList(backend, "/v3/users/biosensing/bodytemperature");
      if (!list) return;
      for (const Json& item : *list) {
        const Json* samples = item.is_object() ? jsonValueOrNull(item, "samples") : nullptr;
        if (!samples || !samples->is_array()) throw JsonValueError("samples", "missing");
        // Skipped before the item gets a key, so it adds no object; it also makes front() below
        // valid.
        if (samples->empty()) continue;
        std::string key;
        // The first of the three that holds a string wins: an item with a null date and a text
        // start_time is keyed by its start_time.
        for (const char* k : {"date", "start_time", "end_time"}) {
          if (const Json* v = jsonValueOrNull(item, k); v && v->is_string()) {
            key = v->get<std::string>();
            break;
          }
        }
        // The first sample stands for the whole item. A field it lacks becomes a JSON null and is
        // still written below, over a value held from an earlier item with the same key.
        const Json& first = samples->front();
        const Json temperature = first.is_object() && first.contains("temperature_celsius") ? first.at("temperature_celsius") : Json();
        const Json delta = first.is_object() && first.contains("recording_time_delta_milliseconds")
                               ? first.at("recording_time_delta_milliseconds")
                               : Json();
        Json* held = merge.find(key);
        // For a key already held, only the two sample values are replaced; the other fields remain
        // those of the item that came first.
        if (!held) {
          Json copy = item;
          copy["type"] = "body_temp";
          held = &merge.add(key, std::move(copy));
        }
        (*held)["temperature_celsius"] = temperature;
        (*held)["recording_time_delta_milliseconds"] = delta;
      }
    });
    polarSensingSource("Error fetching skin temperature data", [&] {
      const auto list = polarSensingList(backend, "/v3/users/biosensing/skintemperature");
      if (!list) return;
      for (const Json& item : *list) {
        if (!item.is_object()) throw JsonValueError("skintemperature", "an item is not an object");
        const std::string key = jsonTextValue(item.contains("sleep_date") ? item.at("sleep_date") : Json(), "sleep_date").toStdString();
        // The item's fields are laid over the held object, but "type" is set only for a new one. A
        // day that already has a body temperature therefore stays "body_temp" unless the item
        // brings its own "type", and the saver builds the row id from that.
        if (Json* held = merge.find(key)) {
          for (auto it = item.begin(); it != item.end(); ++it) (*held)[it.key()] = it.value();
        } else {
          Json copy = item;
          copy["type"] = "skin_temp";
          copy["date"] = key;
          merge.add(key, std::move(copy));
        }
      }
    });
    polarSensingSource("Error fetching SPO2 data", [&] {
      const auto list = polarSensingList(backend, "/v3/users/biosensing/spo2");
      if (!list) return;
      for (const Json& item : *list) {
        if (!item.is_object()) throw JsonValueError("spo2", "an item is not an object");
        // The test time is in seconds, and its day is taken in the local time zone: 86400 falls on
        // 1970-01-02 in UTC but on 1970-01-01 in a zone behind it. The text has the yyyy-MM-dd
        // form so that it can meet the day keys of the other two sources.
        const qint64 testTime = jsonIntValue(item.contains("test_time") ? item.at("test_time") : Json(), "test_time");
        const std::string key = QDateTime::fromSecsSinceEpoch(testTime).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        if (Json* held = merge.find(key)) {
          for (auto it = item.begin(); it != item.end(); ++it) (*held)[it.key()] = it.value();
        } else {
          Json copy = item;
          copy["type"] = "spo2";
          // Kept in seconds, the unit the saver expects under "timestamp". The saver looks at
          // "date" first, so this does not decide the row's day.
          copy["timestamp"] = testTime;
          copy["date"] = key;
          merge.add(key, std::move(copy));
        }
      }
    });
    std::vector<Json> out;
    out.reserve(merge.order.size());
    for (const std::string& key : merge.order) out.push_back(std::move(merge.byKey[key]));
    return Success<std::vector<Json>>{std::move(out)};
  } catch (const http::ApiError& refused) {
    getLogger().error(QStringLiteral("Error in fetchPolarSensingData"), QString::fromStdString(refused.toJson().dump()));
    // Must be taken inside the handler, where the exception is still current. It lets the caller
    // pass on the refusal itself, while the Failure carries only a message for display.
    if (userAction) *userAction = std::current_exception();
    return Failure<QString>{http::getUserFriendlyMessage(refused.errorCode(), QStringLiteral("Polar"))};
  } catch (const http::HttpClientError& e) {
    const http::ApiError error = http::parseApiError(e);
    getLogger().error(QStringLiteral("Error in fetchPolarSensingData"), QString::fromStdString(error.toJson().dump()));
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Polar"))};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error in fetchPolarSensingData"), QString::fromUtf8(e.what()));
    return Failure<QString>{QStringLiteral("Failed to fetch Polar sensing data")};
  }
}

// Returns a saver that writes one merged object as a row. All parsing comes before the
// transaction, so an object that cannot be read raises without deleting or writing anything.
SensingSaver savePolarSensingJson(db::Database& database) {
  return [&database](const Json& json) {
    if (!json.is_object()) throw JsonValueError("sensing", "not a JSON object");
    std::optional<QDateTime> date;
    // The first key with a value decides, and the loop stops there: an unreadable "date" raises
    // instead of falling back to "sleep_date". "timestamp" is read as epoch seconds, the others as
    // ISO text.
    for (const char* key : {"date", "sleep_date", "timestamp", "start_time", "end_time"}) {
      const Json* v = jsonValueOrNull(json, key);
      if (!v) continue;
      date = std::string_view(key) == "timestamp" ? QDateTime::fromSecsSinceEpoch(jsonIntValue(*v, key))
                                                  : sensingParsedDate(*v, key);
      break;
    }
    if (!date) throw JsonValueError("date", "missing");
    const std::optional<QString> source = optionalJsonText(json, "source_device_id");
    PolarSensingEntitiesCompanion c;
    // Day, device and type together: an SpO2 record without a device ends in "_null_spo2". Saving
    // the same record again gives the same id and so updates its row.
    const QString id = date->toString(Qt::ISODateWithMs) + QLatin1Char('_') +
                       QString::fromStdString(polarSensingKeyPart(json, "source_device_id")) + QLatin1Char('_') +
                       QString::fromStdString(polarSensingKeyPart(json, "type"));
    c.id = id;
    c.date = *date;
    c.sourceDeviceId = source;
    c.measurementType = optionalJsonText(json, "measurement_type");
    c.sensorLocation = optionalJsonText(json, "sensor_location");
    c.startTime = sensingOptionalDate(json, "start_time");
    c.endTime = sensingOptionalDate(json, "end_time");
    c.modifiedTime = sensingOptionalDate(json, "modified_time");
    c.temperatureCelsius = optionalJsonReal(json, "temperature_celsius");
    c.recordingTimeDeltaMilliseconds = optionalJsonInt(json, "recording_time_delta_milliseconds");
    c.sleepTimeSkinTemperatureCelsius = optionalJsonReal(json, "sleep_time_skin_temperature_celsius");
    c.deviationFromBaselineCelsius = optionalJsonReal(json, "deviation_from_baseline_celsius");
    c.testStatus = optionalJsonText(json, "test_status");
    c.bloodOxygenPercent = optionalJsonInt(json, "blood_oxygen_percent");
    c.spo2Class = optionalJsonText(json, "spo2_class");
    c.spo2ValueDeviationFromBaseline = optionalJsonText(json, "spo2_value_deviation_from_baseline");
    c.spo2QualityAveragePercent = optionalJsonInt(json, "spo2_quality_average_percent");
    c.averageHeartRateBpm = optionalJsonInt(json, "average_heart_rate_bpm");
    c.heartRateVariabilityMs = optionalJsonInt(json, "heart_rate_variability_ms");
    c.spo2HrvDeviationFromBaseline = optionalJsonText(json, "spo2_hrv_deviation_from_baseline");
    c.altitudeMeters = optionalJsonInt(json, "altitude_meters");
    // The delete and the upsert share a transaction so that a failure between them cannot lose the
    // day. "id <> ?" spares the row the upsert is about to update. A record without a device needs
    // its own statement, because in SQL "= NULL" matches no row.
    database.transaction([&] {
      // One row per day and source device: a row saved under the device's earlier type goes.
      database.execute(source ? QStringLiteral("DELETE FROM polar_sensing_entities WHERE date = ? AND id <> ? AND "
                                               "source_device_id = ?")
                              : QStringLiteral("DELETE FROM polar_sensing_entities WHERE date = ? AND id <> ? AND "
                                               "source_device_id IS NULL"),
                       source ? db::SqlArgs{db::DateTime::toSql(*date), id, *source}
                              : db::SqlArgs{db::DateTime::toSql(*date), id},
                       {QStringLiteral("polar_sensing_entities")}, db::ChangeKind::remove);
      database.upsert(c, {QStringLiteral("id")});
    });
  };
}

// The fetch fills userAction through the pointer before the failure check, so the early return
// carries both the refusal and its message.
SyncStepResult syncPolarSensing(const http::BackendClient& backend, const SensingSaver& save) {
  SyncStepResult result;
  auto fetched = fetchPolarSensingData(backend, &result.userAction);
  if (fetched.isFailure()) {
    getLogger().error(QStringLiteral("Failed to fetch Polar sensing data ") + fetched.error());
    result.fetchFailure = fetched.error();
    return result;
  }
  saveEachRecord(fetched.value(), result, save, [](const std::exception_ptr& error) {
    getLogger().error(QStringLiteral("Failed to save Polar sensing data"), http::errorTextForLog(error));
  });
  return result;
}

std::vector<Json> mergeOuraSensingDays(const std::vector<Json>& lists) { return mergeProviderItemsByDay(lists); }

// One usable list is enough for success. If the first source answers 500, the second 200 with a
// list and the third 200 with null data, the second's list is merged and returned. An empty list
// counts too, so a range without records is a success with nothing in it; only when no source gave
// a list does this fail.
Result<std::vector<Json>, QString> fetchOuraSensingForRange(const http::BackendClient& backend, const QDateTime& start,
                                                            const QDateTime& end) {
  // Only the days are sent; the time of day in start and end is dropped.
  const QString range = QStringLiteral("?start_date=") + start.toString(QStringLiteral("yyyy-MM-dd")) +
                        QStringLiteral("&end_date=") + end.toString(QStringLiteral("yyyy-MM-dd"));
  struct Source {
    const char* path;
    const char* nullWarning;
    const char* errorWarning;
  };
  static const Source sources[] = {
      {"/v2/usercollection/daily_cardiovascular_age", "Oura cardiovascular age sync received null data field",
       "Error fetching cardiovascular age data"},
      {"/v2/usercollection/daily_spo2", "Oura SPO2 sync received null data field", "Error fetching SPO2 data"},
      {"/v2/usercollection/vO2_max", "Oura VO2 max sync received null data field", "Error fetching VO2 max data"},
  };
  std::vector<Json> lists;
  for (const Source& source : sources) {
    // The try sits inside the loop, so an exception from one source is logged and the next source
    // is still asked.
    try {
      const http::HttpResponse answer =
          backend.send(http::HttpRequest::get(kSensingOuraProxy + QLatin1String(source.path) + range));
      if (answer.status != 200) continue;
      const auto body = answer.jsonBody();
      if (!body || !body->is_object() || !body->contains("data") || body->at("data").is_null()) {
        getLogger().warning(QLatin1String(source.nullWarning));
        continue;
      }
      // Thrown to the handler just below, so a "data" of the wrong kind is logged with the
      // source's error warning, not its null warning.
      if (!body->at("data").is_array()) throw std::runtime_error("\"data\" is not a list");
      lists.push_back(body->at("data"));
    } catch (const std::exception&) {
      getLogger().warning(QLatin1String(source.errorWarning), http::errorTextForLog(std::current_exception()));
    }
  }
  if (lists.empty()) return Failure<QString>{QStringLiteral("Failed to fetch any Oura sensing data")};
  return Success<std::vector<Json>>{mergeOuraSensingDays(lists)};
}

SensingSaver saveOuraSensingEntityJson(db::Database& database) {
  return [&database](const Json& json) {
    if (!json.is_object()) throw JsonValueError("sensing", "not a JSON object");
    const QDateTime date = sensingParsedDate(json.contains("day") ? json.at("day") : Json(), "day");
    // The day stands in only when the timestamp is missing or null; an unreadable one raises.
    const QDateTime timestamp = sensingOptionalDate(json, "timestamp").value_or(date);
    // The percentage arrives as an object whose "average" is stored. A null or missing one leaves
    // the column empty, while a bare number raises.
    const Json* spo2 = jsonValueOrNull(json, "spo2_percentage");
    if (spo2 && !spo2->is_object()) throw JsonValueError("spo2_percentage", "expected an object");
    OuraSensingEntitiesCompanion c;
    c.date = date;
    c.timestamp = timestamp;
    c.cardiovascularAge = optionalJsonReal(json, "vascular_age");
    c.vo2Max = optionalJsonReal(json, "vo2_max");
    c.spo2Percentage = spo2 ? optionalJsonReal(*spo2, "average") : std::nullopt;
    c.breathingDisturbanceIndex = optionalJsonReal(json, "breathing_disturbance_index");
    // "IS NOT" also matches a stored NULL timestamp, which "<>" would pass over. The row with this
    // same timestamp is spared and then updated by the upsert, whose conflict column is the
    // timestamp.
    database.transaction([&] {
      // One row per day: the day saved before under another timestamp (or none) goes.
      database.execute(QStringLiteral("DELETE FROM oura_sensing_entities WHERE date = ? AND timestamp IS NOT ?"),
                       {db::DateTime::toSql(date), db::DateTime::toSql(timestamp)},
                       {QStringLiteral("oura_sensing_entities")}, db::ChangeKind::remove);
      database.upsert(c, {QStringLiteral("timestamp")});
    });
  };
}

// The returned function owns its saver but only refers to the backend, which must outlive it. Each
// call starts from a fresh result, so it can be run for one range after another.
SensingRangeSync syncOuraSensingForRange(const http::BackendClient& backend, SensingSaver save) {
  return [&backend, save = std::move(save)](const QDateTime& start, const QDateTime& end) {
    SyncStepResult result;
    auto fetched = fetchOuraSensingForRange(backend, start, end);
    if (fetched.isFailure()) {
      getLogger().error(QStringLiteral("Failed to fetch Oura sensing data ") + fetched.error());
      result.fetchFailure = fetched.error();
      return result;
    }
    saveEachRecord(fetched.value(), result, save, [&](const std::exception_ptr& error) {
      getLogger().warning(QStringLiteral("Failed to sync sensing data for period ") +
                              start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ") +
                              end.toString(QStringLiteral("yyyy-MM-dd")),
                          http::errorTextForLog(error));
    });
    return result;
  };
}

}  // namespace vadavuv::sensing
