/*
 * Fetches Polar daily activities, reshapes them into one record layout and stores one row per day
 * plus step and zone samples. A fetched record passes through normalizePolarActivity, is reduced
 * to the newest one of its date, goes to the day saver and is then flattened into two texts for
 * the analytical store. The saver and the text builders rely on the keys that normalisation sets,
 * such as "id", "created", "step_samples" and "zone_samples". Failures are contained by level: a
 * bad record or day is logged and counted, a failed fetch ends the range. Heart-rate averages are
 * added to existing rows by a separate setter, so it has to run after the day's row exists.
 */
#include "features/activity/sync/polar_activity_sync.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

#include "data/duckdb/activity/activity_samples.h"
#include "data/table/database.h"
#include "features/activity/data/polar_activity_table.h"
#include "features/devices/device_service.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/http_client_error.h"
#include "utils/peer_text.h"
#include "utils/provider_json_values.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::activity {

namespace {

// A key holding JSON null counts as absent, and a value that is not an object simply has no keys,
// so callers need no type check first.
bool polarActivityHas(const Json& o, const char* key) { return o.is_object() && o.contains(key) && !o.at(key).is_null(); }

// Callers pass a null Json for an absent key; it fails the text check and is reported under the
// key's name like any other bad value.
QDateTime polarActivityTime(const Json& value, const char* key) {
  if (!value.is_string()) throw JsonValueError(key, "expected a date-time text");
  const auto parsed = tryParseIsoDateTime(QString::fromStdString(value.get<std::string>()));
  if (!parsed) throw JsonValueError(key, "not a date-time: " + value.get<std::string>());
  return *parsed;
}

// The local start of the day is the value under which rows are stored and looked up, and the same
// helper dates the samples, so both stores agree on the day.
QDateTime polarActivityDay(const QString& text) {
  const QDate day = QDate::fromString(text, Qt::ISODate);
  if (!day.isValid()) throw JsonValueError("date", "not a date: " + text.toStdString());
  return day.startOfDay();
}

// Matching is exact, so the caller upper-cases the name first. A name outside the map, NON_WEAR
// included, gets index 0 like SEDENTARY; the entry built by polarNormalizeZones keeps the zone
// name beside the index.
int polarZoneIndex(const QString& zone) {
  static const std::map<QString, int> indexes{{QStringLiteral("SEDENTARY"), 0}, {QStringLiteral("LIGHT"), 1},
                                              {QStringLiteral("MODERATE"), 2},  {QStringLiteral("VIGOROUS"), 3},
                                              {QStringLiteral("HIGH"), 4}};
  const auto it = indexes.find(zone);
  return it == indexes.end() ? 0 : it->second;
}

// The zone samples as per-timestamp zone entries with their durations, and the level totals.
void polarNormalizeZones(Json& record, const Json& samples) {
  // A sample says when a zone begins but not how long it lasts, so durations are taken from the
  // gap to the next sample. This is why the list is sorted before anything is added up.
  if (!samples.is_array()) throw JsonValueError("activity_zones", "samples is not a list");
  std::vector<std::pair<QDateTime, const Json*>> sorted;
  for (const Json& s : samples) {
    if (!s.is_object()) throw JsonValueError("activity_zones", "a sample is not an object");
    // Holds pointers into `samples` rather than copies, so that list must stay unchanged until the
    // loop below is done.
    sorted.emplace_back(polarActivityTime(s.contains("timestamp") ? s.at("timestamp") : Json(), "timestamp"), &s);
  }
  // Stable, so samples with the same time keep the order in which they were sent. The earlier of
  // such a pair gets 0 seconds and the last one takes the whole gap.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::optional<QDateTime> endOfDay;
  // The last sample has no successor and is closed by "end_time"; without one it lasts 0 seconds.
  if (polarActivityHas(record, "end_time")) endOfDay = polarActivityTime(record.at("end_time"), "end_time");

  std::map<QString, qint64> totals{{QStringLiteral("SEDENTARY"), 0}, {QStringLiteral("LIGHT"), 0},
                                   {QStringLiteral("MODERATE"), 0},  {QStringLiteral("VIGOROUS"), 0},
                                   {QStringLiteral("HIGH"), 0},      {QStringLiteral("NON_WEAR"), 0}};
  std::vector<std::string> order;
  std::map<std::string, Json> byTimestamp;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Json& s = *sorted[i].second;
    // A missing or null zone is counted as SEDENTARY. A name not listed in `totals` gets an entry
    // of its own there, which none of the five summary fields reads.
    const QString zone = polarActivityHas(s, "zone") ? jsonTextValue(s.at("zone"), "zone").toUpper() : QStringLiteral("SEDENTARY");
    qint64 duration = 0;
    // With LIGHT at 08:00, MODERATE at 08:10 and "end_time" 08:30, LIGHT gets 600 seconds and
    // MODERATE 1200.
    if (i + 1 < sorted.size()) {
      duration = sorted[i].first.secsTo(sorted[i + 1].first);
    } else if (endOfDay) {
      duration = sorted[i].first.secsTo(*endOfDay);
    }
    totals[zone] += duration;
    // The text can be read without a check because polarActivityTime already accepted it above.
    // Grouping goes by this text, not by the instant, so two spellings of the same moment make two
    // entries.
    const std::string stamp = s.at("timestamp").get<std::string>();
    if (!byTimestamp.count(stamp)) {
      order.push_back(stamp);
      byTimestamp[stamp] = Json{{"time", stamp}, {"activity-zones", Json::array()}};
    }
    byTimestamp[stamp]["activity-zones"].push_back(
        Json{{"index", polarZoneIndex(zone)}, {"inzone", duration}, {"zone", zone.toStdString()}});
  }
  Json list = Json::array();
  // Follows `order` because the map sorts by text, while `order` keeps the time order of the
  // sorted samples.
  for (const std::string& stamp : order) list.push_back(std::move(byTimestamp[stamp]));
  record["zone_samples"] = Json{{"samples", std::move(list)}};
  // The totals computed here replace any values the record already had under these names.
  record["sedentary-time-seconds"] = totals[QStringLiteral("SEDENTARY")];
  record["light-activity-time-seconds"] = totals[QStringLiteral("LIGHT")];
  record["moderate-activity-time-seconds"] = totals[QStringLiteral("MODERATE")];
  // Two zones share one field: 300 seconds of VIGOROUS and 120 of HIGH give 420.
  record["high-activity-time-seconds"] = totals[QStringLiteral("VIGOROUS")] + totals[QStringLiteral("HIGH")];
  record["non-wear-time-seconds"] = totals[QStringLiteral("NON_WEAR")];
}

// Returns a reference into `record`, or to a static null that iterates as an empty list, so
// callers can loop without asking whether samples exist. The record must outlive the reference.
// Absent samples are fine, samples of another type throw.
const Json& polarSampleList(const Json& record, const char* key) {
  static const Json none;
  if (!polarActivityHas(record, key)) return none;
  const Json& holder = record.at(key);
  if (!holder.is_object() || !polarActivityHas(holder, "samples")) return none;
  const Json& list = holder.at("samples");
  if (!list.is_array()) throw JsonValueError(key, "samples is not a list");
  return list;
}

// Expects a record that went through normalizePolarActivity. Among versions of the same day the
// one with the latest "created" wins, whatever the order in which they arrive.
void polarSaveDay(db::Database& database, const Json& record, devices::DeviceService& devices) {
  if (!record.is_object()) throw JsonValueError("activity", "not a JSON object");
  const QDateTime day = polarActivityDay(requiredJsonText(record, "date"));
  const QDateTime created = polarActivityTime(record.contains("created") ? record.at("created") : Json(), "created");
  // Every value is read before anything is written, so a refused day leaves no trace.
  PolarActivitySummaryCompanion c;
  c.id = requiredJsonInt(record, "id");
  c.date = day;
  c.created = created;
  c.calories = requiredJsonInt(record, "calories");
  c.activeCalories = requiredJsonInt(record, "active-calories");
  c.duration = requiredJsonText(record, "duration");
  c.activeSteps = requiredJsonInt(record, "active-steps");
  c.inactivityAlertCount = optionalJsonInt(record, "inactivity-alert-count").value_or(0);
  c.sedentaryTimeSeconds = optionalJsonInt(record, "sedentary-time-seconds").value_or(0);
  c.nonWearTimeSeconds = optionalJsonInt(record, "non-wear-time-seconds").value_or(0);
  c.lightActivityTimeSeconds = optionalJsonInt(record, "light-activity-time-seconds").value_or(0);
  c.moderateActivityTimeSeconds = optionalJsonInt(record, "moderate-activity-time-seconds").value_or(0);
  c.highActivityTimeSeconds = optionalJsonInt(record, "high-activity-time-seconds").value_or(0);
  // Truncated, as the export road stores it.
  c.averageMetMinutes = static_cast<qint64>(std::trunc(optionalJsonReal(record, "average-met-minutes").value_or(0.0)));
  c.equivalentWalkingDistanceMeters = optionalJsonInt(record, "equivalent-walking-distance-meters").value_or(0);
  // The text columns stay empty in the row; the samples go to the analytical store from
  // syncPolarActivityForRange.
  c.stepSamples = QString();
  c.zoneSamples = QString();
  const qint64 id = c.id.value();

  // Lookup, delete and upsert belong together: the delete may remove the day's only row, and a
  // failure after it must not leave the day empty.
  database.transaction([&] {
    const std::vector<PolarActivity> stored =
        database.from<PolarActivity>().where(QStringLiteral("date"), db::DateTime::toSql(day)).get();
    if (!stored.empty()) {
      const PolarActivity* latest = &stored.front();
      for (const PolarActivity& row : stored) {
        // Finds the newest stored version; on equal times the later row in the result is taken.
        if (!(row.created < latest->created)) latest = &row;
      }
      // Only a strictly newer stored row blocks the write, so saving the same version again
      // refreshes it. The return leaves the lambda without an error, and the caller treats the day
      // as saved.
      if (latest->created > created) return;
      // One row per day: an earlier row of the day under another id (an export's) goes.
      database.execute(QStringLiteral("DELETE FROM polar_activity_summary WHERE date = ? AND id <> ?"),
                       {db::DateTime::toSql(day), id}, {QStringLiteral("polar_activity_summary")}, db::ChangeKind::remove);
    }
    // Looked up only once the day is certain to be written, so a skipped older version does not
    // touch the devices.
    c.deviceId = devices.getOrCreatePolarDevice(QStringLiteral("generic"));
    database.upsert(c, {QStringLiteral("id")});
  });
}

}  // namespace

// Brings the two spellings of the Polar fields to the dashed names that polarSaveDay reads, and
// the samples to the shape the text builders expect. Works on its own copy and throws on an
// unusable date or sample list; absent fields pass here and are refused later if they are
// mandatory.
Json normalizePolarActivity(Json record) {
  if (!record.is_object()) throw JsonValueError("activity", "not a JSON object");
  if (polarActivityHas(record, "start_time")) {
    // A copy, because `record` is written to while the value is still needed.
    const Json start = record.at("start_time");
    if (start.is_string()) {
      const std::string text = start.get<std::string>();
      // "2024-05-01T00:00" gives "2024-05-01"; a text without a T is taken whole, since substr
      // accepts npos as length.
      record["date"] = text.substr(0, text.find('T'));
    }
    // Replaces a "created" that was sent along, so versions of such a day are compared by their
    // start time.
    record["created"] = start;
  }
  if (polarActivityHas(record, "date") && record.at("date").is_string()) {
    const QStringList parts = QString::fromStdString(record.at("date").get<std::string>()).split(QLatin1Char('-'));
    // The id is the date's digits: "2024-05-01" becomes 20240501. Every version of a day thus
    // shares one id and the upsert hits the same row. A date that does not split into three parts
    // leaves "id" as it was; three parts that form no number throw.
    if (parts.size() == 3) {
      bool ok = false;
      const qlonglong id = parts.join(QString()).toLongLong(&ok);
      if (!ok) throw JsonValueError("date", "not a date: " + record.at("date").get<std::string>());
      record["id"] = id;
    }
  }
  for (const auto& [newer, older] : {std::pair{"active_calories", "active-calories"}, std::pair{"steps", "active-steps"},
                                     std::pair{"active_duration", "duration"},
                                     std::pair{"inactivity_alert_count", "inactivity-alert-count"}}) {
    // The older name wins when both are present, and the newer key stays in the record beside it.
    if (record.contains(newer) && !record.contains(older)) record[older] = record.at(newer);
  }
  if (record.contains("samples") && record.at("samples").is_object()) {
    // Copied because the steps below add keys to `record` while these lists are still being read.
    const Json samples = record.at("samples");
    if (samples.contains("steps") && samples.at("steps").is_object() && samples.at("steps").contains("samples")) {
      const Json& list = samples.at("steps").at("samples");
      if (!list.is_array()) throw JsonValueError("steps", "samples is not a list");
      Json moved = Json::array();
      // Each sample is taken by value so that "timestamp" can be renamed to "time" without
      // changing the source list.
      for (Json s : list) {
        if (s.is_object() && s.contains("timestamp")) {
          s["time"] = s.at("timestamp");
          s.erase("timestamp");
        }
        moved.push_back(std::move(s));
      }
      record["step_samples"] = Json{{"samples", std::move(moved)}};
    }
    if (samples.contains("activity_zones") && samples.at("activity_zones").is_object() &&
        samples.at("activity_zones").contains("samples")) {
      // Needs "end_time" in the record for the last sample's length.
      polarNormalizeZones(record, samples.at("activity_zones").at("samples"));
    }
  }
  // The dashed lists are a fallback: lists built from "samples" above are already under the
  // underscore name and are kept.
  if (record.contains("step-samples") && !record.contains("step_samples")) record["step_samples"] = record.at("step-samples");
  if (record.contains("zone-samples") && !record.contains("zone_samples")) record["zone_samples"] = record.at("zone-samples");
  return record;
}

// Writes "milliseconds;steps" items joined by commas: 42 steps at 2024-05-01T00:00:00Z become
// "1714521600000;42". Without samples the text is empty.
QString polarStepSamplesText(const Json& record) {
  QStringList items;
  for (const Json& s : polarSampleList(record, "step_samples")) {
    if (!s.is_object()) throw JsonValueError("step_samples", "a sample is not an object");
    // "time" is the normalised key; "timestamp" is still accepted, as a list taken over from
    // "step-samples" has not had its keys renamed.
    const Json time = s.contains("time") ? s.at("time") : (s.contains("timestamp") ? s.at("timestamp") : Json());
    const qint64 ms = polarActivityTime(time, "time").toMSecsSinceEpoch();
    // One branch is a temporary, so the expression yields a new value whose life the reference
    // extends; a missing or null count becomes 0.
    const Json& steps = polarActivityHas(s, "steps") ? s.at("steps") : Json(0);
    items.push_back(QString::number(ms) + QLatin1Char(';') + jsonValueText(steps));
  }
  return items.join(QLatin1Char(','));
}

// Writes "milliseconds;index;seconds" items. An entry with several zones gives one item per zone
// with the same time, for example "1714521600000;1;600,1714521600000;2;0".
QString polarZoneSamplesText(const Json& record) {
  QStringList items;
  for (const Json& entry : polarSampleList(record, "zone_samples")) {
    if (!entry.is_object()) throw JsonValueError("zone_samples", "a sample is not an object");
    const QString ms = QString::number(
        polarActivityTime(entry.contains("time") ? entry.at("time") : Json(), "time").toMSecsSinceEpoch());
    // The time was parsed just above, so an entry without zones is skipped but one with a bad time
    // still throws.
    if (!polarActivityHas(entry, "activity-zones")) continue;
    const Json& zones = entry.at("activity-zones");
    if (!zones.is_array()) throw JsonValueError("activity-zones", "not a list");
    for (const Json& z : zones) {
      if (!z.is_object()) throw JsonValueError("activity-zones", "a zone is not an object");
      items.push_back(ms + QLatin1Char(';') + jsonValueText(z.contains("index") ? z.at("index") : Json()) +
                      QLatin1Char(';') + jsonValueText(z.contains("inzone") ? z.at("inzone") : Json()));
    }
  }
  return items.join(QLatin1Char(','));
}

namespace {

// The fetch; a record that cannot be normalised is logged, left out and counted in `malformed`.
Result<std::vector<Json>, QString> fetchPolarActivityRecords(const http::BackendClient& backend, const QDateTime& from,
                                                             const QDateTime& to, int* malformed,
                                                             std::exception_ptr* userAction) {
  // Only the calendar dates are sent. `userAction` is written without a check and must point to a
  // valid exception_ptr, whereas `malformed` may be null.
  const QString fromText = from.toString(QStringLiteral("yyyy-MM-dd"));
  const QString toText = to.toString(QStringLiteral("yyyy-MM-dd"));
  getLogger().info(QStringLiteral("Fetching Polar activities from ") + fromText + QStringLiteral(" to ") + toText);
  try {
    http::HttpRequest request = http::HttpRequest::get(QStringLiteral("/api/polar/proxy/v3/users/activities"));
    request.withQuery(QStringLiteral("from"), fromText)
        .withQuery(QStringLiteral("to"), toText)
        .withQuery(QStringLiteral("steps"), QStringLiteral("true"))
        .withQuery(QStringLiteral("activity_zones"), QStringLiteral("true"));
    const http::HttpResponse answer = backend.send(request);
    // No content is a success with an empty list, so a range without activities is not reported as
    // a failure.
    if (answer.status == 204) return Success<std::vector<Json>>{{}};
    if (answer.status != 200) {
      *userAction = http::userActionRefusal(http::parseApiError(answer));
      return Failure<QString>{QStringLiteral("Failed to fetch activities: %1").arg(answer.status)};
    }
    const auto body = answer.jsonBody();
    const Json* list = nullptr;
    // The answer may be the bare list or an object with an "activities" list. `list` points into
    // `body`, which therefore has to live until the loop is over.
    if (body && body->is_array()) list = &*body;
    if (body && body->is_object() && body->contains("activities") && body->at("activities").is_array()) {
      list = &body->at("activities");
    }
    if (!list) return Failure<QString>{QStringLiteral("Invalid API response structure")};
    std::vector<Json> records;
    records.reserve(list->size());
    for (const Json& r : *list) {
      // A record that cannot be read costs only its own day, not the chunk's others.
      try {
        records.push_back(normalizePolarActivity(r));
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Skipped a Polar activity that could not be read"), QString::fromUtf8(e.what()));
        if (malformed) ++*malformed;
      }
    }
    return Success<std::vector<Json>>{std::move(records)};
  } catch (const http::HttpClientError& e) {
    // The log gets the full error, the returned failure only the text meant for the user.
    const http::ApiError error = http::parseApiError(e);
    getLogger().error(QStringLiteral("Failed to fetch Polar activity data"), QString::fromStdString(error.toJson().dump()));
    *userAction = http::userActionRefusal(error);
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Polar"))};
  } catch (const std::exception& e) {
    // Other exceptions also become a Failure, so the caller has one way to learn of a fetch that
    // went wrong.
    getLogger().error(QStringLiteral("Unexpected error during Polar activity sync"), QString::fromUtf8(e.what()));
    return Failure<QString>{QStringLiteral("Failed to fetch activity data: ") + QString::fromUtf8(e.what())};
  }
}

}  // namespace

PolarActivityDaySaver savePolarActivitySummaryJson(db::Database& database) {
  return [&database](const Json& record, devices::DeviceService& devices) { polarSaveDay(database, record, devices); };
}

// The returned function keeps a reference to the backend and the bare `samples` pointer, so both
// must outlive it; the saver is moved in and owned by it.
PolarActivitySync syncPolarActivityForRange(const http::BackendClient& backend, PolarActivityDaySaver saver,
                                            duck::DuckDBService* samples) {
  return [&backend, saver = std::move(saver), samples](const QDateTime& from, const QDateTime& to,
                                                       devices::DeviceService& devices) {
    SyncStepResult result;
    // Passing `result.failed` directly means that records lost in normalisation are already
    // counted when the days are saved.
    auto fetched = fetchPolarActivityRecords(backend, from, to, &result.failed, &result.userAction);
    if (fetched.isFailure()) {
      getLogger().error(QStringLiteral("Failed to sync Polar activities: ") + fetched.error());
      result.fetchFailure = fetched.error();
      return result;
    }
    std::vector<std::string> order;
    std::map<std::string, Json> byDate;
    for (Json& record : fetched.value()) {
      const Json date = record.contains("date") ? record.at("date") : Json();
      const Json created = record.contains("created") ? record.at("created") : Json();
      // Both texts are needed, one as grouping key and the other to pick the newest version. The
      // comparison below reads "created" from the held record and relies on this check.
      if (!date.is_string() || !created.is_string()) {
        getLogger().warning(QStringLiteral("Skipping activity with invalid date or created: date=") +
                            QString::fromStdString(date.dump()) + QStringLiteral(", created=") +
                            QString::fromStdString(created.dump()));
        ++result.failed;
        continue;
      }
      const std::string key = date.get<std::string>();
      const auto held = byDate.find(key);
      if (held == byDate.end()) {
        order.push_back(key);
        byDate.emplace(key, std::move(record));
        continue;
      }
      const auto newer = tryParseIsoDateTime(QString::fromStdString(created.get<std::string>()));
      const auto older = tryParseIsoDateTime(QString::fromStdString(held->second.at("created").get<std::string>()));
      // The held record gives way only to a readable, strictly later "created", or to any readable
      // one if its own is unreadable. With 06:00, 09:00 and 09:00 for one date, the second is
      // kept.
      if (newer && (!older || *newer > *older)) held->second = std::move(record);
    }
    QStringList days;
    for (const std::string& key : order) {
      const Json& record = byDate.at(key);
      const QString date = QString::fromStdString(key);
      // Noted before the save, so the closing log line names failed days too.
      days.push_back(date);
      try {
        getLogger().info(QStringLiteral("Saving activity for date: ") + date);
        // The row goes first. A malformed sample or a failed sample write afterwards counts the
        // day as failed, but its row stays.
        saver(record, devices);
        const QString stepText = polarStepSamplesText(record);
        const QString zoneText = polarZoneSamplesText(record);
        try {
          duck::savePolarActivitySamples(samples, polarActivityDay(date), stepText, zoneText);
        } catch (const std::exception&) {
          getLogger().error(QStringLiteral("Failed to save Polar samples to DuckDB"),
                            http::errorTextForLog(std::current_exception()));
          // Raised again so that the outer handler counts the day; here only the failing store is
          // named in the log.
          throw;
        }
        getLogger().debug(QStringLiteral("Saved Polar activity samples to DuckDB: ") + date);
        ++result.saved;
      } catch (const std::exception&) {
        // One bad day does not cost the chunk its other days.
        ++result.failed;
        getLogger().error(QStringLiteral("Failed to save activity for date ") + date,
                          http::errorTextForLog(std::current_exception()));
        getLogger().error(QStringLiteral("Activity data that failed: ") + jsonExcerpt(record));
      }
    }
    getLogger().info(QStringLiteral("Fetched %1 Polar activities for days: ").arg(order.size()) +
                     days.join(QStringLiteral(", ")));
    return result;
  };
}

// Updates existing rows only: when the day has no row, the statement changes nothing. The returned
// function refers to the database, which must outlive it.
PolarHrAveragesSetter setPolarHrDataAverages(db::Database& database) {
  return [&database](std::optional<qint64> average, std::optional<qint64> max, std::optional<qint64> min,
                     const QDateTime& date) {
    // An empty statistic is written as SQL NULL, which clears the value of an earlier run instead
    // of keeping it.
    const auto value = [](const std::optional<qint64>& v) { return v ? db::SqlValue(*v) : db::SqlValue(); };
    // The match is on the exact stored value, so `date` must be the same local start of day that
    // polarSaveDay wrote.
    database.execute(QStringLiteral("UPDATE polar_activity_summary SET average_heart_rate = ?, max_heart_rate = ?, "
                                    "min_heart_rate = ? WHERE date = ?"),
                     {value(average), value(max), value(min), db::DateTime::toSql(date)},
                     {QStringLiteral("polar_activity_summary")});
  };
}

}  // namespace vadavuv::activity
