/*
 * Fetches continuous heart rate from Polar and Oura through the backend's proxy paths, sorts it
 * into one record per day and hands the records to a saver. The two sync functions do no work
 * themselves: they return callables that fetch, parse and save a range in that order and answer
 * with a SyncStepResult. The whole range is parsed before the saver is called, so one malformed
 * sample keeps all of it from being saved. The callables hold the backend by reference, so it must
 * outlive them.
 */
#include "features/activity/sync/continuous_hr_sync.h"

#include <QStringList>
#include <QTime>

#include <cmath>
#include <map>

#include "data/duckdb/continuous_hr/continuous_hr_samples.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/proxy_error_code.h"
#include "http/http_client_error.h"
#include "utils/number_statistics.h"
#include "utils/provider_json_values.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::activity {

namespace {

// Reads the three parts as numbers, so leading zeros are optional: "7:5:9" is 07:05:09. Two parts,
// or a fraction in the seconds, are refused.
QTime polarHr247ClockTime(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 3) throw JsonValueError("sample_time", "not of the form H:M:S: " + text.toStdString());
  int hms[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    hms[i] = parts[i].toInt(&ok);
    if (!ok) throw JsonValueError("sample_time", "not of the form H:M:S: " + text.toStdString());
  }
  // QTime checks the ranges: "24:00:00" has three good numbers but is no valid time.
  const QTime time(hms[0], hms[1], hms[2]);
  if (!time.isValid()) throw JsonValueError("sample_time", "no time of day: " + text.toStdString());
  return time;
}

}  // namespace

// The returned saver keeps the raw pointer without owning it, so the service must outlive the
// saver.
ContinuousHrSaver saveContinuousHrData(duck::DuckDBService* samples) {
  return [samples](const std::vector<ContinuousHrData>& records) {
    // One write of the samples: the generic-period road would upsert the very same rows again.
    try {
      duck::saveContinuousHrSamples(samples, records);
    } catch (const std::exception&) {
      getLogger().error(QStringLiteral("Failed to save continuous HR samples to DuckDB"),
                        http::errorTextForLog(std::current_exception()));
      // Logged here, but still passed on so that the caller learns of it: the Polar sync counts it
      // as a failed step, the Oura sync lets it through to its own caller.
      throw;
    }
  };
}

std::vector<Json> fetchPolarHr247ForRange(const http::BackendClient& backend, const QDateTime& from, const QDateTime& to) {
  // From the chunk's first day: the chunks share their boundary days, and the range's first day
  // belongs to the range too.
  const QString path = QStringLiteral("/api/polar/proxy/v3/users/continuous-heart-rate?from=") +
                       from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("&to=") +
                       to.toString(QStringLiteral("yyyy-MM-dd"));
  const http::HttpResponse answer = backend.send(http::HttpRequest::get(path));
  if (answer.status != 200) {
    // Only a refusal the user has to act on leaves as an ApiError, which the sync reports as such.
    // Another error answer goes on to the body check, and without a list it ends in the exception
    // there, whose text names the status.
    if (const http::ApiError error = http::parseApiError(answer); http::needsUserAction(error)) throw error;
  }
  const auto body = answer.jsonBody();
  // An empty list passes this check and simply gives no days; a missing one is an error.
  if (!body || !body->is_object() || !body->contains("heart_rates") || !body->at("heart_rates").is_array()) {
    throw std::runtime_error(QStringLiteral("The Polar 24/7 heart rate answer (status %1) has no heart_rates list")
                                 .arg(answer.status)
                                 .toStdString());
  }
  return std::vector<Json>(body->at("heart_rates").begin(), body->at("heart_rates").end());
}

// Turns one day of the answer into a record with the day's figures. A day without samples, or with
// null for them, still gives a record, only with no data in it.
PolarHr247Day polarHr247Day(const Json& day) {
  if (!day.is_object()) throw JsonValueError("heart_rates", "a day is not an object");
  const QString dateText = requiredJsonText(day, "date");
  const QDate date = QDate::fromString(dateText, Qt::ISODate);
  if (!date.isValid()) throw JsonValueError("date", "not a date: " + dateText.toStdString());
  PolarHr247Day out;
  out.record.date = date;
  out.record.integration = QStringLiteral("polar");
  std::vector<double> positive;
  if (const Json* samples = jsonValueOrNull(day, "heart_rate_samples")) {
    if (!samples->is_array()) throw JsonValueError("heart_rate_samples", "not a list");
    for (const Json& s : *samples) {
      if (!s.is_object()) throw JsonValueError("heart_rate_samples", "a sample is not an object");
      const QTime time = polarHr247ClockTime(requiredJsonText(s, "sample_time"));
      const qint64 bpm = requiredJsonInt(s, "heart_rate");
      // A later sample with the same time replaces the earlier one. Zero readings are stored too,
      // though the figures below leave them out.
      out.record.data[QDateTime(date, time)] = static_cast<int>(bpm);
      if (bpm > 0) positive.push_back(static_cast<double>(bpm));
    }
  }
  // Samples of 0, 60 and 71 leave 60 and 71: their average 65.5 rounds to 66, the highest is 71
  // and the lowest 60. Without a positive sample no figures are set.
  if (!positive.empty()) {
    out.average = static_cast<qint64>(std::round(ui::getAverageForNumberList(positive)));
    out.max = static_cast<qint64>(std::round(ui::getMaxForNumberList(positive)));
    out.min = static_cast<qint64>(std::round(ui::getMinNonZeroForNumberList(positive)));
  }
  return out;
}

PolarHr247Sync syncPolarHr247ForRange(const http::BackendClient& backend, ContinuousHrSaver saver,
                                      PolarHrAveragesSetter setAverages) {
  return [&backend, saver = std::move(saver), setAverages = std::move(setAverages)](const QDateTime& from,
                                                                                     const QDateTime& to) {
    SyncStepResult result;
    std::vector<Json> days;
    try {
      // The fetch stands apart from parsing and saving because its failures are reported
      // differently: a refusal the user must act on fills fetchFailure and userAction, while other
      // errors, a missing list among them, leave as exceptions.
      days = fetchPolarHr247ForRange(backend, from, to);
    } catch (const http::ApiError& refused) {
      getLogger().error(QStringLiteral("Failed to fetch Polar 24/7 heart rate"), QString::fromStdString(refused.toJson().dump()));
      result.fetchFailure = http::getUserFriendlyMessage(refused.errorCode(), QStringLiteral("Polar"));
      // Keeps the caught exception itself, so that it can be thrown again after this handler has
      // ended.
      result.userAction = std::current_exception();
      return result;
    } catch (const http::HttpClientError& e) {
      if (const http::ApiError error = http::parseApiError(e); http::needsUserAction(error)) {
        getLogger().error(QStringLiteral("Failed to fetch Polar 24/7 heart rate"), QString::fromStdString(error.toJson().dump()));
        result.fetchFailure = http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Polar"));
        result.userAction = http::userActionRefusal(error);
        return result;
      }
      // A client error the user cannot act on is left to the caller.
      throw;
    }
    try {
      std::vector<ContinuousHrData> records;
      std::vector<PolarHr247Day> figures;
      for (const Json& day : days) {
        PolarHr247Day parsed = polarHr247Day(day);
        // The record is copied before the day is moved into figures; the other way round an
        // emptied record would be saved.
        records.push_back(parsed.record);
        if (parsed.average) figures.push_back(std::move(parsed));
      }
      saver(records);
      // The averages come after the save, so a failed save leaves them unset.
      for (const PolarHr247Day& day : figures) setAverages(day.average, day.max, day.min, day.record.date.startOfDay());
      // Counts days, not samples.
      result.saved = static_cast<int>(records.size());
    } catch (const std::exception&) {
      getLogger().error(QStringLiteral("Error syncing polar hr247"), http::errorTextForLog(std::current_exception()));
      // Parsing and saving share one outcome: an exception in either makes the step count as one
      // failure, and the caller gets a result instead of the exception.
      result.failed = 1;
    }
    return result;
  };
}

// Reports failures as a Result with a text for the user. The notice, when given, also receives the
// error, but only for error answers and client errors.
Result<std::vector<Json>, QString> fetchOuraContinuousHrForRange(const http::BackendClient& backend, const QDateTime& from,
                                                                 const QDateTime& to, const OuraFetchErrorNotice& onError) {
  const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");
  // Only the start goes through dateOnly; the end is sent with its time of day, such as
  // 2024-05-04T14:30:00.
  QString start = dateOnly(from).toString(format);
  QString end = to.toString(format);
  start.replace(QLatin1Char('+'), QStringLiteral("%2B"));
  end.replace(QLatin1Char('+'), QStringLiteral("%2B"));
  try {
    const http::HttpResponse answer = backend.send(http::HttpRequest::get(
        QStringLiteral("/api/oura/proxy/v2/usercollection/heartrate?start_datetime=") + start +
        QStringLiteral("&end_datetime=") + end));
    if (answer.status == 200) {
      const auto body = answer.jsonBody();
      // An answer without data is a success with no samples, so the sync goes on and saves nothing
      // new. Data of another type than a list throws and ends in the last handler below.
      if (!body || !body->is_object() || !body->contains("data") || body->at("data").is_null()) {
        getLogger().warning(QStringLiteral("Oura continuous HR sync received null data field"));
        return Success<std::vector<Json>>{{}};
      }
      const Json& data = body->at("data");
      if (!data.is_array()) throw std::runtime_error("\"data\" is not a list");
      return Success<std::vector<Json>>{std::vector<Json>(data.begin(), data.end())};
    }
    const http::ApiError error(http::proxyErrorCodeOf(answer), QStringLiteral("Oura continuous HR sync failed"),
                               std::nullopt, answer.status);
    getLogger().warning(QStringLiteral("Oura continuous HR sync error"), QString::fromStdString(error.toJson().dump()));
    if (onError) onError(error);
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Oura"))};
  } catch (const http::HttpClientError& e) {
    const http::ApiError error = http::parseApiError(e);
    getLogger().error(QStringLiteral("Oura continuous HR sync error"), QString::fromStdString(error.toJson().dump()));
    if (onError) onError(error);
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Oura"))};
  } catch (const std::exception& e) {
    // Reached, for instance, when "data" is no list. There is no ApiError to hand on here, so
    // onError is not called.
    getLogger().error(QStringLiteral("Unexpected error during Oura continuous HR sync"), QString::fromUtf8(e.what()));
    return Failure<QString>{QStringLiteral("Failed to fetch Oura heart rate data")};
  }
}

// Groups a flat list of samples by the date in their timestamps. Samples at 23:58 on 3 May and
// 00:03 on 4 May give two records. Records stand in the order their days first appear, and the
// samples need not be sorted.
std::vector<ContinuousHrData> convertOuraHrDataToContinuousHrData(const std::vector<Json>& samples) {
  std::vector<ContinuousHrData> records;
  std::map<QDate, std::size_t> indexOfDay;
  for (const Json& s : samples) {
    if (!s.is_object()) throw JsonValueError("data", "a sample is not an object");
    const QString text = requiredJsonText(s, "timestamp");
    const auto instant = tryParseIsoDateTime(text);
    if (!instant) throw JsonValueError("timestamp", "not a date-time: " + text.toStdString());
    const qint64 bpm = requiredJsonInt(s, "bpm");
    const QDate day = instant->date();
    auto it = indexOfDay.find(day);
    if (it == indexOfDay.end()) {
      // The map holds positions, not pointers, because a later push_back may move the records. The
      // position is taken before the push, when size() is still the index of the new record.
      it = indexOfDay.emplace(day, records.size()).first;
      records.push_back(ContinuousHrData{{}, day, QStringLiteral("oura")});
    }
    records[it->second].data[*instant] = static_cast<int>(bpm);
  }
  return records;
}

// Unlike the Polar sync, this one catches nothing after the fetch: a malformed sample or a failed
// save leaves the callable as an exception.
OuraContinuousHrSync syncOuraContinuousHrForRange(const http::BackendClient& backend, ContinuousHrSaver saver,
                                                  OuraFetchErrorNotice onError) {
  return [&backend, saver = std::move(saver), onError = std::move(onError)](const QDateTime& from, const QDateTime& to) {
    SyncStepResult result;
    auto fetched = fetchOuraContinuousHrForRange(backend, from, to, onError);
    if (fetched.isFailure()) {
      getLogger().error(QStringLiteral("Failed to fetch Oura heart rate data: ") + fetched.error());
      result.fetchFailure = fetched.error();
      // The fetch has already called onError where it applies; here the text only goes into the
      // result.
      return result;
    }
    const std::vector<ContinuousHrData> records = convertOuraHrDataToContinuousHrData(fetched.value());
    // Called even when there are no records, so a saver must accept an empty list.
    saver(records);
    // A day counts once however many samples it has: 500 samples over two days give 2.
    result.saved = static_cast<int>(records.size());
    return result;
  };
}

}  // namespace vadavuv::activity
