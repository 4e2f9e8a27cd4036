/*
 * Fetches Polar nights and their nightly recharges through the backend proxy, joins them by date
 * and stores each night as one row plus up to four sample series. The entry point is the closure
 * made by syncPolarSleepForRange: it fetches the range, stops on a failed fetch, and otherwise
 * hands the merged records to its saver. The batch saver goes through polarSaveNights, which lets
 * saveSleepNightBatch ask polarWriteNight for one night at a time. Fetch problems travel as a
 * Failure text, save problems as one exception pointer per night, so one bad night need not cost
 * the others.
 */
#include "features/sleep/sync/polar_sleep_sync.h"

#include <QTime>

#include <cmath>

#include "data/duckdb/sleep/sleep_samples.h"
#include "data/table/database.h"
#include "features/devices/device_service.h"
#include "features/sleep/data/polar_sleep_table.h"
#include "features/sleep/sync/sleep_night_batch.h"
#include "features/sleep/sync/sleep_record_value.h"
#include "features/sleep/sync/sleep_rollback.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/http_client_error.h"
#include "utils/number_statistics.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::sleep {

namespace {

const QString kPolarProxy = QStringLiteral("/api/polar/proxy");

// Adds nothing when the body, the key or its value is absent. A wrong shape throws, and the outer
// handler of fetchPolarSleepForRange then fails the whole range, so elements already appended are
// not used.
void polarAppendList(const http::HttpResponse& answer, const char* key, std::vector<Json>& out) {
  const auto body = answer.jsonBody();
  if (!body) return;
  if (!body->is_object()) throw std::runtime_error("the answer is not a JSON object");
  const auto it = body->find(key);
  if (it == body->end() || it->is_null()) return;
  if (!it->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
  for (const Json& e : *it) {
    if (!e.is_object()) throw std::runtime_error(std::string("an element of \"") + key + "\" is not an object");
    out.push_back(e);
  }
}

// Keeps the count and order of the nights. The first recharge with an equal date is taken, a night
// without one passes unchanged, and a recharge without a night is dropped. A missing date compares
// as null.
std::vector<Json> polarMergeRecharges(const std::vector<Json>& nights, const std::vector<Json>& recharges) {
  std::vector<Json> merged;
  merged.reserve(nights.size());
  for (const Json& night : nights) {
    const Json date = night.contains("date") ? night.at("date") : Json();
    const Json* recharge = nullptr;
    for (const Json& r : recharges) {
      if ((r.contains("date") ? r.at("date") : Json()) == date) {
        recharge = &r;
        break;
      }
    }
    if (!recharge) {
      merged.push_back(night);
      continue;
    }
    Json m = night;
    // On a shared key the recharge's value replaces the night's. A night with date and sleep_score
    // joined to a recharge with date and ans_charge ends up with all three fields.
    for (auto it = recharge->begin(); it != recharge->end(); ++it) m[it.key()] = it.value();
    merged.push_back(std::move(m));
  }
  return merged;
}

// The start as the night's own wall clock: an offset written in the text is kept.
QDateTime polarWallClockStart(const QString& text) {
  QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
  // Tried only when the first format fails. If this fails too, the invalid result is returned
  // without an error, and polarSeriesByEpochMs then yields no series.
  if (!t.isValid()) t = QDateTime::fromString(text, Qt::ISODate);
  return t;
}

// Unlike polarWallClockStart, this throws on text that does not parse: the row cannot be written
// without its start and end.
QDateTime polarRequiredTime(const Json& night, const char* key) {
  const QString text = requiredJsonText(night, key);
  const auto parsed = tryParseIsoDateTime(text);
  if (!parsed) throw JsonValueError(key, "not a date-time: " + text.toStdString());
  return *parsed;
}

// The least and greatest values of a series object, when its minimum is not given.
struct PolarFallback {
  std::optional<double> min;
  std::optional<double> max;
};

// A given minimum ends the work for both bounds, so the maximum is derived only together with the
// minimum. Samples {"22:10": 58, "22:15": 52} without a given minimum yield 52 and 58.
PolarFallback polarSeriesFallback(const Json& night, const char* minKey, const char* seriesKey) {
  if (jsonValueOrNull(night, minKey)) return {};
  const Json& series = sleepRecordValue(night, seriesKey);
  if (!series.is_object() || series.empty()) return {};
  std::vector<double> values;
  for (auto it = series.begin(); it != series.end(); ++it) {
    // Throws instead of skipping the entry, so the night is refused before its row is written.
    if (!it.value().is_number()) throw JsonValueError(seriesKey, "a value is no number");
    values.push_back(it.value().get<double>());
  }
  return {ui::getMinForNumberList(values), ui::getMaxForNumberList(values)};
}

// Cuts toward zero for the whole-number columns: 52.9 becomes 52. An absent value stays absent.
std::optional<qint64> polarTruncated(const std::optional<double>& v) {
  if (!v) return std::nullopt;
  return static_cast<qint64>(std::trunc(*v));
}

// The night's row and its series for the batch; the row stays when the series are not stored.
SleepNightWrite polarWriteNight(const SleepStores& stores, const Json& night, devices::DeviceService& devices) {
  // Everything that reads or checks the record runs before the upsert, so a record that throws
  // here leaves no row. Keep new reads above the device lookup.
  if (!night.is_object()) throw JsonValueError("night", "not a JSON object");
  const PolarFallback hr = polarSeriesFallback(night, "heart_rate_min", "heart_rate_samples");
  const PolarFallback hrv = polarSeriesFallback(night, "heart_rate_variability_min", "hrv_samples");
  const PolarFallback breathing = polarSeriesFallback(night, "breathing_rate_min", "breathing_samples");

  // The date identifies the night twice: as the conflict key of the row's upsert and as the key
  // handed over with the series.
  const QString date = requireProviderDay(requiredJsonText(night, "date"), "date");
  const QDateTime start = polarRequiredTime(night, "sleep_start_time");
  const QDateTime end = polarRequiredTime(night, "sleep_end_time");
  const qint64 continuityClass = requiredJsonInt(night, "continuity_class");
  const qint64 lightSleep = requiredJsonInt(night, "light_sleep");
  const qint64 deepSleep = requiredJsonInt(night, "deep_sleep");
  const qint64 remSleep = requiredJsonInt(night, "rem_sleep");
  const qint64 unrecognized = requiredJsonInt(night, "unrecognized_sleep_stage");
  const qint64 sleepScore = requiredJsonInt(night, "sleep_score");
  const qint64 totalInterruption = requiredJsonInt(night, "total_interruption_duration");
  const qint64 shortInterruption = requiredJsonInt(night, "short_interruption_duration");
  const qint64 longInterruption = requiredJsonInt(night, "long_interruption_duration");
  const qint64 sleepGoal = requiredJsonInt(night, "sleep_goal");

  // The start is parsed a second time because sample keys are bare clock times in the night's own
  // offset. With a start of 23:00+02:00, the key "23:10" must mean 21:10 UTC, which needs that
  // offset kept.
  const QDateTime wallStart = polarWallClockStart(requiredJsonText(night, "sleep_start_time"));
  const auto heartRateSeries = polarSeriesByEpochMs(sleepRecordValue(night, "heart_rate_samples"), wallStart, true,
                                                    "heart_rate_samples");
  const auto hrvSeries = polarSeriesByEpochMs(sleepRecordValue(night, "hrv_samples"), wallStart, true, "hrv_samples");
  // Breathing is the one series read with asInteger false, so its fractions survive.
  const auto breathingSeries =
      polarSeriesByEpochMs(sleepRecordValue(night, "breathing_samples"), wallStart, false, "breathing_samples");
  const auto hypnogramSeries = polarSeriesByEpochMs(sleepRecordValue(night, "hypnogram"), wallStart, true, "hypnogram");

  PolarSleepsCompanion c;
  c.date = date;
  c.startTime = start;
  c.endTime = end;
  // Missing continuity becomes 0 here, as does missing sleep_charge below. The other optional
  // values are passed on as absent unless a sample fallback fills them.
  c.continuity = optionalJsonReal(night, "continuity").value_or(0.0);
  c.continuityClass = continuityClass;
  c.lightSleep = lightSleep;
  c.deepSleep = deepSleep;
  c.remSleep = remSleep;
  c.unrecognizedSleep = unrecognized;
  c.sleepScore = sleepScore;
  c.totalInterruptionDuration = totalInterruption;
  c.shortInterruptionDuration = shortInterruption;
  c.longInterruptionDuration = longInterruption;
  c.sleepCharde = optionalJsonInt(night, "sleep_charge").value_or(0);
  c.sleepGoal = sleepGoal;
  c.sleepRating = optionalJsonInt(night, "sleep_rating");
  c.sleepCycles = optionalJsonInt(night, "sleep_cycles");
  c.groupDurationScore = optionalJsonReal(night, "group_duration_score");
  c.groupSolidityScore = optionalJsonReal(night, "group_solidity_score");
  c.groupRegenerationScore = optionalJsonReal(night, "group_regeneration_score");
  c.hypnogram = std::optional<QString>();  // the synchronised hypnogram lives in the series
  c.heartRateAvg = optionalJsonInt(night, "heart_rate_avg");
  // The provider's own figure wins, and the sample-derived one is used only in its absence. Heart
  // rate and HRV bounds are truncated to whole numbers, while the breathing bounds further down
  // keep their fraction.
  const auto heartRateMin = optionalJsonInt(night, "heart_rate_min");
  c.heartRateMin = heartRateMin ? heartRateMin : polarTruncated(hr.min);
  const auto heartRateMax = optionalJsonInt(night, "heart_rate_max");
  c.heartRateMax = heartRateMax ? heartRateMax : polarTruncated(hr.max);
  c.beatToBeatAvg = optionalJsonInt(night, "beat_to_beat_avg");
  c.beatToBeatMin = optionalJsonInt(night, "beat_to_beat_min");
  c.beatToBeatMax = optionalJsonInt(night, "beat_to_beat_max");
  c.hrvAvg = optionalJsonInt(night, "heart_rate_variability_avg");
  const auto hrvMin = optionalJsonInt(night, "heart_rate_variability_min");
  c.hrvMin = hrvMin ? hrvMin : polarTruncated(hrv.min);
  const auto hrvMax = optionalJsonInt(night, "heart_rate_variability_max");
  c.hrvMax = hrvMax ? hrvMax : polarTruncated(hrv.max);
  c.breathingRateAvg = optionalJsonReal(night, "breathing_rate_avg");
  const auto breathingMin = optionalJsonReal(night, "breathing_rate_min");
  c.breathingRateMin = breathingMin ? breathingMin : breathing.min;
  const auto breathingMax = optionalJsonReal(night, "breathing_rate_max");
  c.breathingRateMax = breathingMax ? breathingMax : breathing.max;
  c.nightlyRechargeStatus = optionalJsonInt(night, "nightly_recharge_status");
  c.ansCharge = optionalJsonReal(night, "ans_charge");
  c.ansChargeStatus = optionalJsonInt(night, "ans_charge_status");

  // The device comes last among the reads, so a refused night leaves no device row behind.
  const auto serial = optionalJsonText(night, "device_id");
  // A missing or empty device_id gives an empty deviceId and registers no device.
  c.deviceId = serial && !serial->isEmpty() ? QString::number(devices.getOrCreatePolarDevice(*serial)) : QString();
  // Conflicts are resolved on date, so syncing the same night again updates its row instead of
  // adding a second one. Repeated syncs depend on this.
  stores.database.upsert(c, {QStringLiteral("date")});

  // The series are only prepared here, and the batch receives them through the returned value. The
  // stored callback captures date by value because it can run after this function has returned.
  SleepNightWrite write;
  write.samples = duck::polarSleepNight(date, heartRateSeries, hrvSeries, breathingSeries, hypnogramSeries);
  write.stored = [date] { getLogger().debug(QStringLiteral("Saved Polar sleep samples to DuckDB: ") + date); };
  return write;
}

// Returns the batch's errors in full, with null for a stored night. Callers rely on the list
// matching the nights given.
std::vector<std::exception_ptr> polarSaveNights(const SleepStores& stores, const std::vector<Json>& nights,
                                                devices::DeviceService& devices) {
  auto errors = saveSleepNightBatch(stores, nights.size(),
                                    [&](std::size_t i) { return polarWriteNight(stores, nights[i], devices); });
  for (const auto& error : errors) {
    // The synchronised night keeps its row; the next sync writes its series again.
    if (error) {
      // Rethrowing is how the type behind an exception pointer is found. Only missing series are
      // logged here; other errors are swallowed by the last handler but stay in the list. A night
      // whose series failed therefore still counts as an error, although its row is kept.
      try {
        std::rethrow_exception(error);
      } catch (const SleepSamplesNotStored&) {
        getLogger().error(QStringLiteral("Failed to save Polar sleep samples to DuckDB"), sleepErrorText(error));
      } catch (...) {
      }
    }
  }
  return errors;
}

}  // namespace

// Places a clock time on the date of start, then moves it to the next day if it falls more than
// two hours earlier. With a start of 23:00, "00:30" lands on the following day, while "22:50"
// stays on the same day, shortly before the start.
std::optional<QDateTime> polarClockTimeInstant(const QString& key, const QDateTime& start) {
  const QStringList parts = key.split(QLatin1Char(':'));
  // The hour may have one or two digits, the minute must have two: "7:05" passes, "7:5" and
  // "07:05:00" do not.
  if (parts.size() != 2 || parts[0].isEmpty() || parts[0].size() > 2 || parts[1].size() != 2) return std::nullopt;
  bool okHour = false;
  bool okMinute = false;
  const int hour = parts[0].toInt(&okHour);
  const int minute = parts[1].toInt(&okMinute);
  // The range test is needed besides the parse flags, since toInt accepts a sign: "-1" parses as
  // an hour and is rejected only here.
  if (!okHour || !okMinute || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  QDateTime instant = start;
  // Only the time of day changes; the date and the offset or zone of start remain, which is why
  // start must be in the night's own wall clock.
  instant.setTime(QTime(hour, minute));
  if (instant < start.addSecs(-2 * 3600)) instant = instant.addDays(1);
  return instant;
}

// Builds JSON text whose keys are epoch milliseconds. With a start at 23:00 UTC on the epoch's
// first day, {"23:10": 58, "00:30": 55} gives 83400000 for the first key and 88200000, on the next
// day, for the second. Bad entries are skipped with a warning, but a value that is neither null
// nor an object throws.
std::optional<QString> polarSeriesByEpochMs(const Json& series, const QDateTime& start, bool asInteger,
                                            const char* key) {
  if (series.is_null()) return std::nullopt;
  if (!series.is_object()) throw JsonValueError(key, "expected an object");
  if (series.empty() || !start.isValid()) return std::nullopt;
  Json out = Json::object();
  for (auto it = series.begin(); it != series.end(); ++it) {
    const QString clock = QString::fromStdString(it.key());
    const auto instant = polarClockTimeInstant(clock, start);
    if (!instant) {
      getLogger().warning(QStringLiteral("Invalid Polar time: \"%1\", skipping").arg(clock));
      continue;
    }
    // Two keys that mean the same instant, such as "7:05" and "07:05", share one entry, and the
    // one visited later wins.
    const std::string ms = std::to_string(instant->toMSecsSinceEpoch());
    const Json& v = it.value();
    if (asInteger) {
      std::optional<qint64> n;
      // Whole numbers are accepted in three forms: text such as " 58 ", an integer, and a float
      // without a fraction such as 58.0. A value of 58.5 is skipped. The finiteness test is needed
      // because infinity equals its own truncation.
      if (v.is_string()) {
        bool ok = false;
        const qlonglong parsed = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) n = parsed;
      } else if (v.is_number_integer() || (v.is_number_float() && std::isfinite(v.get<double>()) &&
                                           v.get<double>() == std::trunc(v.get<double>()))) {
        n = jsonIntValue(v, key);
      }
      if (!n) {
        getLogger().warning(QStringLiteral("Invalid Polar %1 value at %2: %3, skipping")
                                .arg(QLatin1String(key), clock, QString::fromStdString(v.dump())));
        continue;
      }
      out[ms] = *n;
    } else {
      // Numeric text is not converted in this mode; it is skipped like any other non-number.
      if (!v.is_number()) {
        getLogger().warning(QStringLiteral("Invalid Polar %1 value at %2: %3, skipping")
                                .arg(QLatin1String(key), clock, QString::fromStdString(v.dump())));
        continue;
      }
      out[ms] = v.get<double>();
    }
  }
  // When every entry was skipped the result is absent, not the text of an empty object.
  if (out.empty()) return std::nullopt;
  return QString::fromStdString(out.dump());
}

// Takes one of two routes: two list requests for a recent range that ends today, or two requests
// per calendar day for other ranges. The optional userAction is written only when a refusal ends
// the fetch. Standard exceptions become a Failure.
Result<std::vector<Json>, QString> fetchPolarSleepForRange(const http::BackendClient& backend, const QDateTime& start,
                                                           const QDateTime& end, const PolarSleepClock& clock,
                                                           std::exception_ptr* userAction) {
  std::vector<Json> nights;
  // A refusal the user must act on: every further request would meet it too.
  const auto refused = [userAction](const http::ApiError& error) {
    getLogger().error(QStringLiteral("Failed to fetch polar sleep data"), QString::fromStdString(error.toJson().dump()));
    if (userAction) *userAction = http::userActionRefusal(error);
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Polar"))};
  };
  std::vector<Json> recharges;
  // A caller can supply the current time through the clock, which decides the route taken below.
  const QDateTime now = clock.now ? clock.now() : QDateTime::currentDateTime();
  const QDateTime today = dateOnly(now);
  // 2,419,200 seconds are 28 days of 86,400 seconds. If today is the 29th, the cutoff falls on the
  // 1st.
  const QDateTime cutoff = today.addSecs(-2'419'200);
  // The same-date test admits a start that lies earlier in the cutoff day than the cutoff itself.
  const bool window = isSameDate(end, today) && (isSameDate(start, cutoff) || start > cutoff);
  try {
    if (window) {
      try {
        // Neither request carries the range, and the answers are not trimmed to it: a three-day
        // range also takes in whatever older nights the lists hold.
        const http::HttpResponse sleepAnswer = backend.send(http::HttpRequest::get(kPolarProxy + QStringLiteral("/v3/users/sleep")));
        const http::HttpResponse rechargeAnswer =
            backend.send(http::HttpRequest::get(kPolarProxy + QStringLiteral("/v3/users/nightly-recharge")));
        // A refused answer (an expired connection, missing permissions) is no empty month.
        for (const http::HttpResponse* answer : {&sleepAnswer, &rechargeAnswer}) {
          // 204 means no content, so it passes as an empty list. Any other status ends the fetch
          // on this route, whether or not the user has to act on it.
          if (answer->status == 200 || answer->status == 204) continue;
          return refused(http::parseApiError(*answer));
        }
        polarAppendList(sleepAnswer, "nights", nights);
        polarAppendList(rechargeAnswer, "recharges", recharges);
      } catch (const http::HttpClientError& e) {
        return refused(http::parseApiError(e));
      }
    } else {
      // Calendar days: a fixed 24 h step meets one date twice (or misses one) across a change of
      // the clock.
      const QDate last = end.date();
      // The end day is included. An invalid date, or a start after the end, gives no days and so
      // an empty success.
      for (QDate day = start.date(); day.isValid() && day <= last; day = day.addDays(1)) {
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
        // Together with the pause after the day's answers this spaces the requests of consecutive
        // days. A day that throws misses its closing pause and leaves just this one before the
        // next.
        if (clock.pause) clock.pause(200);
        try {
          const http::HttpResponse sleepAnswer =
              backend.send(http::HttpRequest::get(kPolarProxy + QStringLiteral("/v3/users/sleep/") + date));
          const http::HttpResponse rechargeAnswer =
              backend.send(http::HttpRequest::get(kPolarProxy + QStringLiteral("/v3/users/nightly-recharge/") + date));
          // Both requests are finished before either answer is read, so a thrown request loses the
          // whole day. A bad recharge body is met after the night was added, and that night is
          // kept without its recharge.
          for (const auto& [answer, list] : {std::pair{&sleepAnswer, &nights}, std::pair{&rechargeAnswer, &recharges}}) {
            if (answer->status != 200) {
              // A day without a night is no refusal; an expired connection is, and ends the days.
              if (const http::ApiError error = http::parseApiError(*answer); http::needsUserAction(error)) {
                return refused(error);
              }
              continue;
            }
            const auto body = answer->jsonBody();
            if (!body || !body->is_object()) throw std::runtime_error("a day's record is not a JSON object");
            list->push_back(*body);
          }
          if (clock.pause) clock.pause(200);
        } catch (const http::HttpClientError& e) {
          const http::ApiError error = http::parseApiError(e);
          // A transport error ends the range only when the user must act; otherwise the day is
          // logged and skipped, and the remaining days are still fetched.
          if (http::needsUserAction(error)) return refused(error);
          getLogger().warning(QStringLiteral("Failed to fetch data for date ") + date,
                              QString::fromStdString(error.toJson().dump()));
        } catch (const std::exception& e) {
          getLogger().warning(QStringLiteral("Failed to fetch data for date ") + date, QString::fromUtf8(e.what()));
        }
      }
    }
    // Skipped days leave no trace in the result beyond their warnings, so a success can hold fewer
    // nights than the range has days.
    return Success<std::vector<Json>>{polarMergeRecharges(nights, recharges)};
  } catch (const std::exception& e) {
    // Reached mainly by malformed lists of the two-request route, since the daily route handles
    // its standard exceptions inside the loop.
    getLogger().error(QStringLiteral("Unexpected error during Polar sleep sync"), QString::fromUtf8(e.what()));
    return Failure<QString>{QStringLiteral("Failed to fetch sleep data: ") + QString::fromUtf8(e.what())};
  }
}

PolarSleepSync syncPolarSleepForRange(const http::BackendClient& backend, PolarSleepClock clock, PolarSleepSaver saver) {
  // Naming the PolarSleepBatchSaver type selects the other overload, which does the actual work.
  return syncPolarSleepForRange(backend, std::move(clock),
                                PolarSleepBatchSaver([saver = std::move(saver)](const std::vector<Json>& nights,
                                                                                devices::DeviceService& devices) {
                                  std::vector<std::exception_ptr> errors(nights.size());
                                  for (std::size_t i = 0; i < nights.size(); ++i) {
                                    // Each night has its own try, so a failing night fills its
                                    // slot and the loop goes on. Only exceptions derived from
                                    // std::exception are collected; others leave the saver.
                                    try {
                                      saver(nights[i], devices);
                                    } catch (const std::exception&) {
                                      errors[i] = std::current_exception();
                                    }
                                  }
                                  return errors;
                                }));
}

PolarSleepSync syncPolarSleepForRange(const http::BackendClient& backend, PolarSleepClock clock,
                                      PolarSleepBatchSaver saver) {
  // The backend is captured by reference and must outlive the returned closure. The clock and the
  // saver are moved in and belong to it.
  return [&backend, clock = std::move(clock), saver = std::move(saver)](
             const QDateTime& start, const QDateTime& end, devices::DeviceService& devices) {
    PolarSleepSyncResult result;
    // The refusal goes straight into the result, so on failure the caller gets both the text and
    // the action. The saver is then not called.
    auto fetched = fetchPolarSleepForRange(backend, start, end, clock, &result.userAction);
    if (fetched.isFailure()) {
      result.fetchFailure = fetched.error();
      return result;
    }
    const auto errors = saver(fetched.value(), devices);
    for (const auto& error : errors) {
      // Null means the night was stored. A night whose row was kept without its series has an
      // error here and counts as failed.
      if (!error) {
        ++result.saved;
        continue;
      }
      ++result.failed;
      getLogger().error(QStringLiteral("Failed to save polar sleep"), sleepErrorText(error));
    }
    return result;
  };
}

// Runs a batch of one and turns its single error back into an exception. Reading front() depends
// on the batch returning a slot for the night.
PolarSleepSaver savePolarSleepJson(SleepStores stores) {
  return [stores](const Json& night, devices::DeviceService& devices) {
    const auto errors = polarSaveNights(stores, {night}, devices);
    if (errors.front()) std::rethrow_exception(errors.front());
  };
}

// Hands the nights over as one batch and returns their errors instead of throwing them, whereas
// the single-night saver starts a batch for each call.
PolarSleepBatchSaver savePolarSleepNights(SleepStores stores) {
  return [stores](const std::vector<Json>& nights, devices::DeviceService& devices) {
    return polarSaveNights(stores, nights, devices);
  };
}

}  // namespace vadavuv::sleep
