/*
 * Fetches daily stress data from Garmin files, Oura and Polar through the backend and stores it in
 * the local database. Each provider has a saver, built once around the database, that turns one
 * JSON record into a row, and a sync step that fetches records and feeds them to that saver.
 * Records that cannot be read raise an exception in the saver, and the sync step logs it and goes
 * on with the next record. Fetch failures are handled apart from this: Garmin and Oura report them
 * in the step's result, while Polar throws unless the user has to act. The savers write by key, so
 * syncing the same days again renews rows instead of adding them.
 */
#include "features/stress/sync/stress_sync.h"

#include <map>

#include "data/table/database.h"
#include "features/devices/device_service.h"
#include "features/stress/data/oura_stress_table.h"
#include "features/stress/data/polar_cardio_load_table.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/proxy_error_code.h"
#include "http/garmin_data_path.h"
#include "http/http_client_error.h"
#include "utils/provider_json_values.h"
#include "utils/unstorable_content.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::stress {

namespace {

// The time of day is dropped, so a range sent to a provider covers whole calendar days, counted in
// the time zone that the QDateTime itself carries.
QString stressDayText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd")); }

// A null pointer, a value that is not an object and a missing key all give 0.0, so callers can
// pass the result of a lookup for an optional nested object without testing it first.
double stressReal(const Json* object, const char* key) {
  return object && object->is_object() ? optionalJsonReal(*object, key).value_or(0.0) : 0.0;
}

// The answer's "data" list; nothing when it is missing or null.
std::optional<Json> stressDataList(const http::HttpResponse& answer) {
  // Two outcomes are kept apart: a missing or null "data" is an empty answer the caller may
  // accept, while "data" of another type throws and ends up as a failed fetch.
  auto body = answer.jsonBody();
  if (!body || !body->is_object() || !body->contains("data") || body->at("data").is_null()) return std::nullopt;
  if (!body->at("data").is_array()) throw std::runtime_error("\"data\" is not a list");
  // The parsed body is local to this function, so its list is moved out rather than copied.
  return std::move(body->at("data"));
}

}  // namespace

QDateTime stressDateValue(const Json& object, const char* key) {
  const QString text = requiredJsonText(object, key);
  const auto parsed = tryParseIsoDateTime(text);
  // The error names the key and quotes the text, which lets the log of a skipped record show which
  // value could not be read.
  if (!parsed) throw JsonValueError(key, "not a date: " + text.toStdString());
  return *parsed;
}

// The returned function keeps a reference to the database, not a copy, so the database must
// outlive it. The device service is passed at each call instead.
GarminStressSaver saveGarminStressEntityFromJson(db::Database& database) {
  return [&database](const Json& json, devices::DeviceService& devices) {
    if (!json.is_object()) throw JsonValueError("stress", "not a JSON object");
    GarminStressEntitiesCompanion c;
    const QString id = requiredJsonText(json, "summaryId");
    c.id = id;
    c.date = stressDateValue(json, "calendarDate");
    // The provider gives seconds and Qt takes milliseconds, so 1,000 becomes 1,000,000. The offset
    // goes into its own column and is not added to the instant here.
    c.startTime = QDateTime::fromMSecsSinceEpoch(requiredJsonInt(json, "startTimeInSeconds") * 1000);
    c.startTimeOffsetInSeconds = requiredJsonInt(json, "startTimeOffsetInSeconds");
    // The sample maps are stored as JSON text, not unpacked. A missing key is stored as the text
    // "null", the same text an explicit JSON null gives, so a reader handles one form for both.
    const auto text = [&json](const char* key) {
      return QString::fromStdString(json.contains(key) ? json.at(key).dump() : std::string("null"));
    };
    c.timeOffsetStressLevelValues = text("timeOffsetStressLevelValues");
    c.timeOffsetBodyBatteryValues = text("timeOffsetBodyBatteryValues");
    c.deviceId = devices.findOrCreateDevice(QStringLiteral("watch"), QStringLiteral("Garmin"), QStringLiteral("Garmin Device"));
    database.insert(c, db::InsertMode::orReplace);
    // The row is read back so that the caller gets what the table holds, and a write that left no
    // row becomes an error instead of passing silently.
    auto stored = database.from<GarminStressEntity>().where(QStringLiteral("id"), id).getSingleOrNull();
    if (!stored) throw std::runtime_error("The Garmin stress row was not stored: " + id.toStdString());
    return *stored;
  };
}

SyncStepResult syncGarminStressData(const http::BackendClient& backend, db::Database& database,
                                    devices::DeviceService& devices, const std::vector<QString>& files,
                                    const std::function<bool()>& stopRequested, std::vector<QString>* refused) {
  SyncStepResult result;
  const GarminStressSaver save = saveGarminStressEntityFromJson(database);
  for (const QString& file : files) {
    // The function is tested for being set before it is called, because calling an empty
    // std::function throws. A stop takes effect only between files, so the file in hand is
    // finished and the counts so far are returned.
    if (stopRequested && stopRequested()) break;
    try {
      const std::optional<Json> day = http::fetchGarminDataObject(backend, file);
      if (!day) {
        getLogger().debug(QStringLiteral("The Garmin stress file holds no data: ") + file);
        // A file without data is neither saved nor failed, so the two counts can add up to less
        // than the number of files.
        continue;
      }
      save(*day, devices);
      ++result.saved;
    } catch (const http::HttpClientError& error) {
      // Only the file whose request failed is counted. With five files and a failed request at the
      // third, the result has at most two saved and one failed, and the last two appear in no
      // count.
      ++result.failed;
      getLogger().error(QStringLiteral("Error processing Garmin stress file ") + file + QStringLiteral(": ") +
                        http::errorTextForLog(std::current_exception()));
      // The backend does not answer: every further file would wait as long.
      result.fetchFailure = http::getUserFriendlyMessage(http::parseApiError(error).errorCode(), QStringLiteral("Garmin"));
      break;
    } catch (const std::exception&) {
      // Content that can never be stored is handed to the caller through `refused` and left out of
      // the failure count. Without that list it counts as an ordinary failure. Either way the loop
      // continues, since the fault lies in this one file.
      if (refused && isUnstorableContent(std::current_exception())) {
        refused->push_back(file);
      } else {
        ++result.failed;
      }
      getLogger().error(QStringLiteral("Error processing Garmin stress file: ") + file,
                        http::errorTextForLog(std::current_exception()));
    }
  }
  return result;
}

std::vector<Json> mergeOuraStressDays(const Json& resilience, const Json& stress) {
  return mergeProviderItemsByDay({resilience, stress});
}

Result<std::vector<Json>, QString> fetchOuraStressForRange(const http::BackendClient& backend, const QDateTime& start,
                                                           const QDateTime& end, const OuraStressErrorNotice& onError) {
  // Both requests share this text, so the two collections cover the same days and can be merged. A
  // range from 3 May 18:00 to 5 May 09:00 asks for 3 May to 5 May.
  const QString range = QStringLiteral("?start_date=") + stressDayText(start) + QStringLiteral("&end_date=") + stressDayText(end);
  try {
    const http::HttpResponse resilience =
        backend.send(http::HttpRequest::get(QStringLiteral("/api/oura/proxy/v2/usercollection/daily_resilience") + range));
    const http::HttpResponse stress =
        backend.send(http::HttpRequest::get(QStringLiteral("/api/oura/proxy/v2/usercollection/daily_stress") + range));
    // Both requests have been sent by now, and the lists are read only when both succeeded. One
    // good answer alone is not stored, as its days would lack the other half.
    if (resilience.status == 200 && stress.status == 200) {
      const std::optional<Json> resilienceList = stressDataList(resilience);
      // Null data in either collection gives a success with no days, so the caller saves nothing,
      // reports no failure, and `onError` is not called.
      if (!resilienceList) {
        getLogger().warning(QStringLiteral("Oura resilience sync received null data field"));
        return Success<std::vector<Json>>{{}};
      }
      const std::optional<Json> stressList = stressDataList(stress);
      if (!stressList) {
        getLogger().warning(QStringLiteral("Oura stress sync received null data field"));
        return Success<std::vector<Json>>{{}};
      }
      return Success<std::vector<Json>>{mergeOuraStressDays(*resilienceList, *stressList)};
    }
    // The code follows the answer that failed (its body's code, else its status): a refused stress
    // request after a good resilience one is the refusal (a sign-in to renew), not a proxy fault.
    const http::HttpResponse& failed = resilience.status != 200 ? resilience : stress;
    // When both answers failed, the resilience one is reported, because it is tested first.
    const http::ApiError error(http::proxyErrorCodeOf(failed), QStringLiteral("Oura stress sync failed"), std::nullopt,
                               failed.status);
    getLogger().warning(QStringLiteral("Oura stress sync error"), QString::fromStdString(error.toJson().dump()));
    if (onError) onError(error);
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Oura"))};
  } catch (const http::HttpClientError& e) {
    const http::ApiError error = http::parseApiError(e);
    getLogger().error(QStringLiteral("Oura stress sync error"), QString::fromStdString(error.toJson().dump()));
    if (onError) onError(error);
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Oura"))};
  } catch (const std::exception& e) {
    // This branch takes what is not an HTTP client error, such as a "data" value that is not a
    // list. `onError` is not called here, since there is no ApiError to give it.
    getLogger().error(QStringLiteral("Unexpected error during Oura stress sync"), QString::fromUtf8(e.what()));
    return Failure<QString>{QStringLiteral("Failed to fetch Oura stress data")};
  }
}

// Both the database and the device service are held by reference and must outlive the returned
// function.
OuraStressSaver saveOuraStressEntityJson(db::Database& database, devices::DeviceService& devices) {
  return [&database, &devices](const Json& json) {
    if (!json.is_object()) throw JsonValueError("stress", "not a JSON object");
    const Json* contributors = jsonValueOrNull(json, "contributors");
    OuraStressEntitiesCompanion c;
    const QString id = requiredJsonText(json, "id");
    // The id and the day are read before the transaction opens, so a record lacking either throws
    // before the database is touched.
    const QDateTime date = stressDateValue(json, "day");
    c.id = id;
    c.date = date;
    c.stressHigh = optionalJsonReal(json, "stress_high").value_or(0.0);
    c.recoveryHigh = optionalJsonReal(json, "recovery_high").value_or(0.0);
    c.daySummary = optionalJsonText(json, "day_summary").value_or(QString());
    c.contributorSleepRecovery = stressReal(contributors, "sleep_recovery");
    c.contributorDaytimeRecovery = stressReal(contributors, "daytime_recovery");
    c.stress = stressReal(contributors, "stress");
    c.level = optionalJsonText(json, "level").value_or(QString());
    // The removal of the older row and the write of the new one belong together. If the day was
    // first stored under the resilience id "r1" and now arrives as "s1", the DELETE removes "r1"
    // and the upsert adds "s1". If the id is unchanged, `id <> ?` spares the row and the upsert
    // updates it in place. The date is bound through the column's own conversion because the
    // comparison is for equality.
    database.transaction([&] {
      c.deviceId = devices.getOrCreateOuraDevice();
      // One row per day: the day's row saved earlier under its resilience id goes.
      database.execute(QStringLiteral("DELETE FROM oura_stress_entities WHERE date = ? AND id <> ?"),
                       {db::DateTime::toSql(date), id}, {QStringLiteral("oura_stress_entities")}, db::ChangeKind::remove);
      database.upsert(c, {QStringLiteral("id")});
    });
  };
}

StressRangeSync syncOuraStressForRange(const http::BackendClient& backend, OuraStressSaver save,
                                       OuraStressErrorNotice onError) {
  // The saver and the notice are moved into the returned function, but the backend is only
  // referenced and has to live as long as the function is used.
  return [&backend, save = std::move(save), onError = std::move(onError)](const QDateTime& start, const QDateTime& end) {
    SyncStepResult result;
    auto fetched = fetchOuraStressForRange(backend, start, end, onError);
    if (fetched.isFailure()) {
      getLogger().error(QStringLiteral("Failed to fetch Oura stress data ") + fetched.error());
      // A failed fetch is returned in the result, not thrown, and no record is saved. This differs
      // from the Polar step, which throws.
      result.fetchFailure = fetched.error();
      return result;
    }
    saveEachRecord(fetched.value(), result, save, [](const std::exception_ptr& error) {
      getLogger().warning(QStringLiteral("Failed to sync stress data"), http::errorTextForLog(error));
    });
    return result;
  };
}

Result<std::vector<Json>, QString> fetchPolarCardioLoadForRange(const http::BackendClient& backend, const QDateTime& from,
                                                                const QDateTime& to, std::exception_ptr* userAction) {
  getLogger().debug(QStringLiteral("Fetching Polar cardio load for range: ") + from.toString(Qt::ISODate) +
                    QStringLiteral(" - ") + to.toString(Qt::ISODate) +
                    QStringLiteral(", date size: %1").arg(from.secsTo(to) / 86'400));
  try {
    const http::HttpResponse answer = backend.send(http::HttpRequest::get(
        QStringLiteral("/api/polar/proxy/v3/users/cardio-load/date?from=") + stressDayText(from) + QStringLiteral("&to=") +
        stressDayText(to)));
    if (answer.status != 200) {
      const http::ApiError error = http::parseApiError(answer);
      getLogger().error(QStringLiteral("Failed to fetch Polar cardio load data"), QString::fromStdString(error.toJson().dump()));
      // The pointer is optional. The sync step passes one and tests it afterwards to tell a
      // refusal the user must act on from other failures.
      if (userAction) *userAction = http::userActionRefusal(error);
      return Failure<QString>{QStringLiteral("Failed to fetch Polar cardio load data")};
    }
    const auto body = answer.jsonBody();
    // The answer is expected to be a bare list, not an object with "data" as Oura sends. Anything
    // else is a failure that leaves `userAction` untouched, so the sync step throws.
    if (!body || !body->is_array()) return Failure<QString>{QStringLiteral("Failed to fetch Polar cardio load data")};
    return Success<std::vector<Json>>{std::vector<Json>(body->begin(), body->end())};
  } catch (const http::HttpClientError& e) {
    const http::ApiError error = http::parseApiError(e);
    getLogger().error(QStringLiteral("Failed to fetch Polar cardio load data"), QString::fromStdString(error.toJson().dump()));
    if (userAction) *userAction = http::userActionRefusal(error);
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Polar"))};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to fetch Polar cardio load data"), QString::fromUtf8(e.what()));
    return Failure<QString>{QStringLiteral("Failed to fetch Polar cardio load data")};
  }
}

PolarCardioLoadSaver savePolarCardioLoadEntityJson(db::Database& database) {
  return [&database](const Json& json, devices::DeviceService& devices) {
    if (!json.is_object()) throw JsonValueError("cardio_load", "an element is not an object");
    const QDateTime date = stressDateValue(json, "date");
    const Json* level = jsonValueOrNull(json, "cardio_load_level");
    PolarCardioLoadEntitiesCompanion c;
    // The row id is built from the date, for example "2024-05-03T00:00:00.000_polar" for a plain
    // date. Fetching the same day again gives the same id, so the upsert updates the row. Changing
    // this format would make stored days come back as second rows.
    c.id = date.toString(Qt::ISODateWithMs) + QStringLiteral("_polar");
    c.date = date;
    // Missing values become an empty text or 0.0, so the stored row does not tell an absent figure
    // from a real zero.
    c.cardioLoadStatus = optionalJsonText(json, "cardio_load_status").value_or(QString());
    c.cardioLoad = optionalJsonReal(json, "cardio_load").value_or(0.0);
    c.strain = optionalJsonReal(json, "strain").value_or(0.0);
    c.tolerance = optionalJsonReal(json, "tolerance").value_or(0.0);
    c.cardioLoadRatio = optionalJsonReal(json, "cardio_load_ratio").value_or(0.0);
    c.veryLowLevel = stressReal(level, "very_low");
    c.lowLevel = stressReal(level, "low");
    c.mediumLevel = stressReal(level, "medium");
    c.highLevel = stressReal(level, "high");
    c.veryHighLevel = stressReal(level, "very-high");
    c.deviceId = devices.getOrCreatePolarDevice(QStringLiteral("generic"));
    database.upsert(c, {QStringLiteral("id")});
  };
}

PolarCardioLoadSync syncPolarCardioLoadForRange(const http::BackendClient& backend, PolarCardioLoadSaver save,
                                                std::function<QDateTime()> now) {
  return [&backend, save = std::move(save), now = std::move(now)](const QDateTime& start, const QDateTime& end,
                                                                  devices::DeviceService& devices) {
    // The cutoff is a midnight, whatever the hour of the run. At 15:00 on the 30th it is 00:00 on
    // the 2nd: a start on the 2nd at 00:00 makes one request, a start on the 1st makes two.
    const QDateTime cutoff = dateOnly(now ? now() : QDateTime::currentDateTime()).addDays(-28);
    std::vector<Json> days;
    SyncStepResult result;
    // Gathers days into the shared list and tells whether to go on: true after a success, false
    // after a refusal the user must act on. Other failures throw out of the whole step.
    const auto fetch = [&](const QDateTime& from, const QDateTime& to) {
      auto fetched = fetchPolarCardioLoadForRange(backend, from, to, &result.userAction);
      if (fetched.isFailure()) {
        getLogger().error(QStringLiteral("Failed to sync cardio load data"), fetched.error());
        // A refusal to act on is the run's to tell; it asks nothing more of this step.
        if (result.userAction) {
          result.fetchFailure = fetched.error();
          return false;
        }
        // Nothing has been saved at this point, since saving starts only after the requests are
        // done. A failure of the second request therefore also drops the days the first one
        // brought.
        throw std::runtime_error(fetched.error().toStdString());
      }
      for (Json& d : fetched.value()) days.push_back(std::move(d));
      return true;
    };
    if (start < cutoff) {
      // The part from the day after the start goes first, and the start day is asked for only if
      // that was not refused. A day present in both answers has the same id, so its second save
      // updates the first.
      if (fetch(start.addDays(1), end)) fetch(start, start.addDays(1));
    } else {
      fetch(start, end);
    }
    // After a refusal the step returns without saving, even when the first request had brought
    // days.
    if (result.userAction) return result;
    saveEachRecord(days, result, [&](const Json& day) { save(day, devices); }, [](const std::exception_ptr& error) {
      getLogger().error(QStringLiteral("Failed to sync cardio load data"), http::errorTextForLog(error));
    });
    return result;
  };
}

}  // namespace vadavuv::stress
