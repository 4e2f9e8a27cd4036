/*
 * Turns Oura daily activity documents and Garmin daily summary files into database rows and
 * analytical samples. Both sync functions take one item at a time: JSON is read into a companion,
 * the row is upserted, and only then are the samples written, so a row can outlive a failed sample
 * write. The savers throw on bad input, and the sync loops catch, log and count, which keeps one
 * bad item from stopping the rest. A failed request ends the work: the Oura function makes a
 * single request for the range, the Garmin one makes a request per file and leaves its loop.
 */
#include "features/activity/sync/daily_activity_sync.h"

#include <QStringList>

#include "data/duckdb/activity/activity_samples.h"
#include "data/table/database.h"
#include "features/activity/data/oura_activity_table.h"
#include "features/devices/device_service.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/proxy_error_code.h"
#include "http/garmin_data_path.h"
#include "http/http_client_error.h"
#include "utils/peer_text.h"
#include "utils/provider_json_values.h"
#include "utils/unstorable_content.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::activity {

namespace {

// The instant is kept while the clock fields move to the machine's zone: a value parsed as 22:30
// UTC on 1 May comes out as 00:30 on 2 May at UTC+2. A value that is already local is returned
// unchanged.
QDateTime dailyActivityDate(const Json& object, const char* key) {
  const QString text = requiredJsonText(object, key);
  const auto parsed = tryParseIsoDateTime(text);
  if (!parsed) throw JsonValueError(key, "not a date: " + text.toStdString());
  return parsed->timeSpec() == Qt::LocalTime ? *parsed : parsed->toLocalTime();
}

// Reads just the first ten characters, so a time or offset after the date cannot move the day:
// "2024-05-01T23:30:00-08:00" gives the local start of 1 May. That start is normally midnight, or
// the first valid moment where a clock change skips it.
QDateTime dailyActivityLocalDay(const Json& object, const char* key) {
  const QString text = requiredJsonText(object, key);
  const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
  if (!day.isValid()) throw JsonValueError(key, "not a date: " + text.toStdString());
  return day.startOfDay();
}

// Fills the whole companion before touching the device service or the table, so a document refused
// for a missing or mistyped value leaves neither a device nor a row behind. The order matters to
// any field added here: read it before the device lookup.
void ouraSaveDocument(db::Database& database, const Json& d, devices::DeviceService& devices) {
  if (!d.is_object()) throw JsonValueError("data", "a document is not an object");
  // The object itself is mandatory because it is dereferenced for the contribution fields further
  // down; the single contributions inside it may be absent.
  const Json* contributors = jsonValueOrNull(d, "contributors");
  if (!contributors || !contributors->is_object()) throw JsonValueError("contributors", "missing");
  OuraActivitySummaryCompanion c;
  c.id = requiredJsonText(d, "id");
  c.day = dailyActivityLocalDay(d, "day");
  c.activeCalories = requiredJsonInt(d, "active_calories");
  c.totalCalories = requiredJsonInt(d, "total_calories");
  c.targetCalories = requiredJsonInt(d, "target_calories");
  c.steps = requiredJsonInt(d, "steps");
  c.equivalentWalkingDistanceMeters = requiredJsonInt(d, "equivalent_walking_distance");
  c.targetMeters = requiredJsonInt(d, "target_meters");
  c.metersToTarget = requiredJsonInt(d, "meters_to_target");
  // As sent: a whole number is a real number too.
  c.averageMetMinutes = requiredJsonReal(d, "average_met_minutes");
  c.highActivityMetMinutes = requiredJsonInt(d, "high_activity_met_minutes");
  c.highActivityTime = requiredJsonInt(d, "high_activity_time");
  c.mediumActivityMetMinutes = requiredJsonInt(d, "medium_activity_met_minutes");
  c.mediumActivityTime = requiredJsonInt(d, "medium_activity_time");
  c.lowActivityMetMinutes = requiredJsonInt(d, "low_activity_met_minutes");
  c.lowActivityTime = requiredJsonInt(d, "low_activity_time");
  c.sedentaryMetMinutes = requiredJsonInt(d, "sedentary_met_minutes");
  c.sedentaryTime = requiredJsonInt(d, "sedentary_time");
  c.restingTime = requiredJsonInt(d, "resting_time");
  c.nonWearTime = requiredJsonInt(d, "non_wear_time");
  c.inactivityAlerts = requiredJsonInt(d, "inactivity_alerts");
  // From here on absent values are accepted and stored as 0, unlike the activity counters above,
  // which refuse the document.
  c.score = optionalJsonInt(d, "score").value_or(0);
  c.contributionMeetDailyTargets = optionalJsonInt(*contributors, "meet_daily_targets").value_or(0);
  c.contributionMoveEveryHour = optionalJsonInt(*contributors, "move_every_hour").value_or(0);
  c.contributionRecoveryTime = optionalJsonInt(*contributors, "recovery_time").value_or(0);
  c.contributionStayActive = optionalJsonInt(*contributors, "stay_active").value_or(0);
  c.contributionTrainingFrequency = optionalJsonInt(*contributors, "training_frequency").value_or(0);
  c.contributionTrainingVolume = optionalJsonInt(*contributors, "training_volume").value_or(0);
  // The row carries only placeholders for the series: empty texts, interval 0 and the start of
  // 1970. The real values travel through ouraSampleArgs into the analytical store.
  c.class5min = QString();
  c.metSamples = QString();
  c.metSampleInterval = 0.0;
  c.metSampleTimeStamp = QDateTime(QDate(1970, 1, 1), QTime(0, 0));
  c.deviceId = devices.getOrCreateOuraDevice();
  // The conflict key is the document's own id, so syncing the same range again updates the row
  // instead of adding a second one.
  database.upsert(c, {QStringLiteral("id")});
}

// The series of one document in the form the sample writer takes: two texts, the start of the
// series and the step between values. `interval` stays at 60.0 when the document has no "met"
// object.
struct OuraActivitySampleArgs {
  QString id;
  QString metText;
  QString classText;
  QDateTime start;
  double interval = 60.0;
};

// Runs after the row was saved, so a throw here counts the document as failed although its row
// stays. A missing "met" is accepted and gives an empty text; a "met" of the wrong type is
// refused.
OuraActivitySampleArgs ouraSampleArgs(const Json& d) {
  OuraActivitySampleArgs a;
  a.id = requiredJsonText(d, "id");
  const Json* met = jsonValueOrNull(d, "met");
  if (met && !met->is_object()) throw JsonValueError("met", "not an object");
  if (const Json* items = met ? jsonValueOrNull(*met, "items") : nullptr) {
    if (!items->is_array()) throw JsonValueError("met.items", "not a list");
    QStringList numbers;
    // QString::number ignores the locale and writes a point for decimals, which keeps the comma
    // free as separator: [1.2, 0.9] becomes "1.2,0.9". By default it keeps six significant digits,
    // so 1.2345678 is written as 1.23457.
    for (const Json& v : *items) numbers.push_back(QString::number(jsonRealValue(v, "met.items")));
    a.metText = numbers.join(QLatin1Char(','));
  }
  a.classText = optionalJsonText(d, "class_5_min").value_or(QString());
  // The series starts at its own timestamp when there is one, else at the local start of the
  // document's day. A timestamp that is present but unreadable throws; it does not fall back to
  // the day.
  a.start = met && jsonValueOrNull(*met, "timestamp") ? dailyActivityDate(*met, "timestamp") : dailyActivityLocalDay(d, "day");
  if (met) a.interval = optionalJsonReal(*met, "interval").value_or(60.0);
  return a;
}

// Only "summaryId" and "calendarDate" are mandatory; other fields get a default when absent. The
// row is read back after the upsert because the caller takes the sample arguments from the stored
// values, not from the JSON.
GarminDailyActivity garminSaveSummary(db::Database& database, const Json& s, devices::DeviceService& devices) {
  if (!s.is_object()) throw JsonValueError("summary", "not a JSON object");
  // Shared reader for the whole-number fields: an absent one becomes 0, so a summary with few
  // measurements is still stored.
  const auto whole = [&s](const char* key) { return optionalJsonInt(s, key).value_or(0); };
  GarminDailyActivityEntitiesCompanion c;
  const QString id = requiredJsonText(s, "summaryId");
  c.summaryId = id;
  c.day = dailyActivityLocalDay(s, "calendarDate");
  c.activityType = optionalJsonText(s, "activityType").value_or(QString());
  c.activeKilocalories = whole("activeKilocalories");
  c.bmrKilocalories = whole("bmrKilocalories");
  c.steps = whole("steps");
  c.stepsGoal = whole("stepsGoal");
  c.distanceInMeters = optionalJsonReal(s, "distanceInMeters").value_or(0.0);
  c.durationInSeconds = whole("durationInSeconds");
  c.activeTimeInSeconds = whole("activeTimeInSeconds");
  c.startTimeInSeconds = whole("startTimeInSeconds");
  c.startTimeOffsetInSeconds = whole("startTimeOffsetInSeconds");
  c.moderateIntensityDurationInSeconds = whole("moderateIntensityDurationInSeconds");
  c.vigorousIntensityDurationInSeconds = whole("vigorousIntensityDurationInSeconds");
  c.floorsClimbed = whole("floorsClimbed");
  c.floorsClimbedGoal = whole("floorsClimbedGoal");
  c.minHeartRateInBeatsPerMinute = whole("minHeartRateInBeatsPerMinute");
  c.maxHeartRateInBeatsPerMinute = whole("maxHeartRateInBeatsPerMinute");
  c.averageHeartRateInBeatsPerMinute = whole("averageHeartRateInBeatsPerMinute");
  c.restingHeartRateInBeatsPerMinute = whole("restingHeartRateInBeatsPerMinute");
  c.intensityDurationGoalInSeconds = whole("intensityDurationGoalInSeconds");
  c.averageStressLevel = whole("averageStressLevel");
  c.maxStressLevel = whole("maxStressLevel");
  c.stressDurationInSeconds = whole("stressDurationInSeconds");
  c.restStressDurationInSeconds = whole("restStressDurationInSeconds");
  c.activityStressDurationInSeconds = whole("activityStressDurationInSeconds");
  c.lowStressDurationInSeconds = whole("lowStressDurationInSeconds");
  c.mediumStressDurationInSeconds = whole("mediumStressDurationInSeconds");
  c.stressQualifier = optionalJsonText(s, "stressQualifier").value_or(QStringLiteral("unknown"));
  const Json* hr = jsonValueOrNull(s, "timeOffsetHeartRateSamples");
  // The column holds JSON text whichever way the samples arrive: absent gives "{}", a text is kept
  // as sent without being parsed here, an object is serialised. Anything else throws, still ahead
  // of the upsert, so no row is written.
  if (!hr) {
    c.timeOffsetHeartRateSamples = QStringLiteral("{}");
  } else if (hr->is_string()) {
    c.timeOffsetHeartRateSamples = QString::fromStdString(hr->get<std::string>());
  } else if (hr->is_object()) {
    c.timeOffsetHeartRateSamples = QString::fromStdString(hr->dump());
  } else {
    throw JsonValueError("timeOffsetHeartRateSamples", "expected an object");
  }
  const auto name = optionalJsonText(s, "deviceName");
  // A name is used when it is present, not empty and not exactly "unknown". Every other summary
  // goes to the generic watch entry, so the row still gets a device.
  c.deviceId = name && !name->isEmpty() && *name != QLatin1String("unknown")
                   ? devices.getOrCreateGarminDeviceFromName(*name)
                   : devices.findOrCreateDevice(QStringLiteral("watch"), QStringLiteral("Garmin"),
                                                QStringLiteral("Garmin Device"));
  database.upsert(c, {QStringLiteral("summary_id")});
  auto stored = database.from<GarminDailyActivity>().where(QStringLiteral("summary_id"), id).getSingleOrNull();
  if (!stored) throw std::runtime_error("The Garmin daily summary was not stored: " + id.toStdString());
  return *stored;
}

}  // namespace

// The returned function holds a reference to the database, which must outlive it.
OuraActivityDocumentSaver saveOuraActivitySummaryJson(db::Database& database) {
  return [&database](const Json& document, devices::DeviceService& devices) { ouraSaveDocument(database, document, devices); };
}

// The range goes out as calendar dates, so the time of day in `from` and `to` has no effect.
// `saved` and `failed` count documents, not samples.
SyncStepResult syncOuraActivitySummaries(const http::BackendClient& backend, const ActivityStores& stores,
                                         const QDateTime& from, const QDateTime& to, devices::DeviceService& devices) {
  SyncStepResult result;
  const http::HttpResponse answer = backend.send(http::HttpRequest::get(
      QStringLiteral("/api/oura/proxy/v2/usercollection/daily_activity?start_date=") +
      from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("&end_date=") + to.toString(QStringLiteral("yyyy-MM-dd"))));
  if (answer.status < 200 || answer.status > 399) {
    getLogger().warning(QStringLiteral("Oura activity sync received invalid status code: %1").arg(answer.status));
    result.fetchFailure = http::getUserFriendlyMessage(http::proxyErrorCodeOf(answer), QStringLiteral("Oura"));
    return result;
  }
  const auto body = answer.jsonBody();
  // An answer without a "data" list returns zero counts and leaves `fetchFailure` unset, in
  // contrast to the refused status above.
  if (!body || !body->is_object() || !body->contains("data") || !body->at("data").is_array()) {
    getLogger().warning(QStringLiteral("Oura activity sync received null data field"));
    return result;
  }
  const OuraActivityDocumentSaver save = saveOuraActivitySummaryJson(stores.database);
  for (const Json& document : body->at("data")) {
    try {
      save(document, devices);
      const OuraActivitySampleArgs a = ouraSampleArgs(document);
      // Logged here to name the store that failed, then raised again so that the outer handler
      // does the counting: one failure, two log entries, `failed` up by one.
      try {
        duck::saveOuraActivitySamples(stores.samples, a.id, a.metText, a.classText, a.start, a.interval);
      } catch (const std::exception&) {
        getLogger().error(QStringLiteral("Failed to save Oura samples to DuckDB"),
                          http::errorTextForLog(std::current_exception()));
        throw;
      }
      // Reached only when both the row and its samples were written.
      ++result.saved;
    } catch (const std::exception&) {
      ++result.failed;
      getLogger().error(QStringLiteral("Failed to save activity summary: ") + jsonExcerpt(document),
                        http::errorTextForLog(std::current_exception()));
    }
  }
  return result;
}

GarminDailySummarySaver saveGarminActivitySummaryJson(db::Database& database) {
  return [&database](const Json& summary, devices::DeviceService& devices) {
    return garminSaveSummary(database, summary, devices);
  };
}

// Works through `files` in order and returns what was reached so far when it ends early. A file
// adds to at most one of `step.saved`, `step.failed` and `refused`.
GarminDailySyncResult syncGarminDailyActivities(const http::BackendClient& backend, const ActivityStores& stores,
                                                devices::DeviceService& devices, const std::vector<QString>& files,
                                                const std::function<bool()>& stopRequested) {
  GarminDailySyncResult result;
  const GarminDailySummarySaver save = saveGarminActivitySummaryJson(stores.database);
  for (const QString& file : files) {
    // An empty function means the loop is never asked to stop. The check sits between files, so a
    // file already begun is finished.
    if (stopRequested && stopRequested()) break;
    // Handlers are tried in order, so the one for HttpClientError has to stay ahead of the general
    // one: it ends the loop, the other goes on to the next file.
    try {
      const std::optional<Json> summary = http::fetchGarminDataObject(backend, file);
      // A file without data is neither a success nor a failure and leaves all counts alone.
      if (!summary) {
        getLogger().debug(QStringLiteral("The Garmin daily activity file holds no data: ") + file);
        continue;
      }
      const GarminDailyActivity row = save(*summary, devices);
      // Added before the samples are written, so `stored` also lists a row whose samples then
      // fail, while that file counts in `step.failed`.
      result.stored.push_back(row);
      try {
        duck::saveGarminActivitySamples(stores.samples, row.summaryId, row.day.date(), row.timeOffsetHeartRateSamples,
                                        row.startTimeInSeconds, row.startTimeOffsetInSeconds);
      } catch (const std::exception&) {
        getLogger().error(QStringLiteral("Failed to save Garmin samples to DuckDB"),
                          http::errorTextForLog(std::current_exception()));
        throw;
      }
      getLogger().debug(QStringLiteral("Saved Garmin activity samples to DuckDB: ") + row.summaryId);
      getLogger().debug(QStringLiteral("Saved garmin daily activity file: ") + file);
      ++result.step.saved;
    } catch (const http::HttpClientError& error) {
      // A failed fetch ends the loop: with a backend that does not answer, every further file
      // would wait as long. The files stay on the backend for the next run.
      ++result.step.failed;
      getLogger().error(QStringLiteral("Failed to sync Garmin daily activities: ") + file + QStringLiteral(": ") +
                        http::errorTextForLog(std::current_exception()));
      result.step.fetchFailure =
          http::getUserFriendlyMessage(http::parseApiError(error).errorCode(), QStringLiteral("Garmin"));
      break;
    } catch (const std::exception&) {
      // One bad file does not cost the others their days; one that can never be stored is told by
      // name instead of being retried as a failed save.
      if (isUnstorableContent(std::current_exception())) {
        // Kept out of `step.failed`, so the two outcomes stay distinct for the caller.
        result.refused.push_back(file);
      } else {
        ++result.step.failed;
      }
      getLogger().error(QStringLiteral("Failed to sync Garmin daily activities: ") + file + QStringLiteral(": ") +
                        http::errorTextForLog(std::current_exception()));
    }
  }
  return result;
}

}  // namespace vadavuv::activity
