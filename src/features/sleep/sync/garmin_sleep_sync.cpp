/*
 * Saves Garmin nights as one relational row plus sample series, whether the summaries are fetched
 * from the backend or handed in by the data-export import. Both roads meet in garminSaveSummaries,
 * which passes garminWriteNight to the batch saver for each summary. garminWriteNight writes the
 * row at once and returns the series with two callbacks: one undoes the row if a later step fails,
 * the other reads the row back once the series are in. The callbacks hold references to the stores
 * and to a result slot, so both must outlive the batch. The sync also fetches files one by one,
 * merges HRV by date and saves in groups to bound memory.
 */
#include "features/sleep/sync/garmin_sleep_sync.h"

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <unordered_map>

#include "data/duckdb/sleep/sleep_samples.h"
#include "data/table/database.h"
#include "features/devices/device_service.h"
#include "features/sleep/sync/sleep_night_batch.h"
#include "features/sleep/sync/sleep_record_value.h"
#include "features/sleep/sync/sleep_rollback.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/garmin_data_path.h"
#include "http/http_client_error.h"
#include "utils/unstorable_content.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::sleep {

namespace {

// The object under a key; null when not sent, a refusal when it is something else.
const Json* garminObjectOrNull(const Json& object, const char* key) {
  const Json* v = jsonValueOrNull(object, key);
  // A wrong kind throws instead of counting as absent, so a malformed summary fails its night
  // rather than being stored with empty score columns.
  if (v && !v->is_object()) throw JsonValueError(key, "expected an object");
  return v;
}

// Walks summary, "sleepScores", part, "qualifierKey" and gives nothing as soon as a level is
// absent. With {"sleepScores":{"stress":{"qualifierKey":"GOOD"}}}, part "stress" gives GOOD and
// part "awakeCount" gives nothing.
std::optional<QString> garminQualifier(const Json& summary, const char* part) {
  const Json* scores = garminObjectOrNull(summary, "sleepScores");
  if (!scores) return std::nullopt;
  const Json* entry = garminObjectOrNull(*scores, part);
  if (!entry) return std::nullopt;
  return optionalJsonText(*entry, "qualifierKey");
}

// Keeps the value as JSON text exactly as dump() writes it, so a text value would keep its quotes.
// Null becomes nothing, not the text "null"; a caller that needs that text adds it itself.
std::optional<QString> garminJsonText(const Json& summary, const char* key) {
  const Json& v = sleepRecordValue(summary, key);
  if (v.is_null()) return std::nullopt;
  return QString::fromStdString(v.dump());
}

// An object's text as `out[key] = value` then `out.dump()` gives it (keys in the order first set, a
// later value replacing an earlier one), without ordered_json's linear search per key: a night's
// series has about a thousand keys.
class JsonObjectText {
 public:
  void set(std::string key, Json value) {
    // The size is taken before the entry is appended, so it is the position the new entry will
    // get. The index receives a copy of the key because the key itself is moved into the entry
    // afterwards.
    const auto [at, added] = index_.try_emplace(key, entries_.size());
    if (added)
      entries_.emplace_back(std::move(key), std::move(value));
    else
      entries_[at->second].second = std::move(value);
  }
  QString text() const {
    std::string s = "{";
    for (const auto& [key, value] : entries_) {
      // A length above 1 means something already follows the opening brace, so the first entry
      // gets no comma and an empty object comes out as {}.
      if (s.size() > 1) s += ',';
      // Dumping the key as a JSON value adds the quotes and escapes it.
      s += Json(key).dump();
      s += ':';
      s += value.dump();
    }
    s += '}';
    return QString::fromStdString(s);
  }

 private:
  // Entries are never removed or reordered, which keeps the positions held in index_ valid.
  std::vector<std::pair<std::string, Json>> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

// With replace, a night is written under its own summary id and supersedes an export row of its
// date. With upsert, a night may take over the id of the one row already stored for its date, and
// an equal row is left alone.
enum class GarminWrite { replace, upsert };

// Nights the sync saves in one batch.
constexpr std::size_t kGarminSyncBatchNights = 28;

// {"60": v} after a start in seconds as {"<epoch ms>": v}; phase names as the store's Garmin codes
// (awake 0, light 1, deep 2, rem 3).
// Negative readings (no measurement) are left out: the store holds none.
std::optional<QString> garminSeriesAtTrueTimes(const Json& summary, const char* key, qint64 startSeconds, bool phases) {
  // A series that is missing, empty or not an object gives nothing. One whose entries are all
  // dropped below still gives the text {}.
  const Json& series = sleepRecordValue(summary, key);
  if (!series.is_object() || series.empty()) return std::nullopt;
  JsonObjectText out;
  for (auto e = series.begin(); e != series.end(); ++e) {
    bool ok = false;
    // Keys count as whole seconds; one that does not parse is skipped without failing the night.
    const qint64 offset = QString::fromStdString(e.key()).toLongLong(&ok);
    if (!ok) continue;
    // With a start of 1000 and key "60" this gives (1000 + 60) * 1000, so the reading is stored
    // under "1060000".
    std::string at = std::to_string((startSeconds + offset) * 1000);
    if (phases && e->is_string()) {
      const std::string name = e->get<std::string>();
      // A name other than light, deep or rem counts as awake, so an unknown phase is stored as 0
      // and not lost.
      out.set(std::move(at), name == "light" ? 1 : name == "deep" ? 2 : name == "rem" ? 3 : 0);  // the store's Garmin codes
    } else if (e->is_number() && e->get<double>() >= 0) {
      // The number is copied as sent, so a fraction survives.
      out.set(std::move(at), *e);
    }
  }
  return out.text();
}

// Accepts whole numbers in either JSON form: 2 and 2.0 both give 2, while 2.5, text and null give
// nothing.
std::optional<qint64> jsonWholeValueOrNone(const Json& v) {
  if (v.is_number_integer()) return v.get<qint64>();
  // Finiteness is tested first, and the bound of 1e15 keeps the value well inside both the range
  // where a double holds whole numbers exactly and the range of qint64, so the cast below is well
  // defined.
  if (v.is_number_float() && std::isfinite(v.get<double>()) && v.get<double>() == std::trunc(v.get<double>()) &&
      std::fabs(v.get<double>()) < 1e15)
    return static_cast<qint64>(v.get<double>());
  return std::nullopt;
}

// The row keeps a night's levels in one form whichever road brought them: seconds after the
// start to level names, as the export writes them. The sync sends epoch milliseconds to the
// store's codes; those become offsets and names here (keys outside the night's day are dropped).
QString garminLevelsForRow(const Json& summary, qint64 startSeconds) {
  const Json& levels = sleepRecordValue(summary, "sleepLevelsMap");
  // The column gets the text "null" here, the same text garminWriteNight uses for absent levels in
  // the export form, so the two roads compare equal.
  if (!levels.is_object()) return QStringLiteral("null");
  JsonObjectText out;
  for (auto e = levels.begin(); e != levels.end(); ++e) {
    bool ok = false;
    const qint64 ms = QString::fromStdString(e.key()).toLongLong(&ok);
    if (!ok) continue;
    // With a start of 1000, key "1060000" and code 2, the offset is 1060 - 1000 and the row gets
    // "60":"deep". Milliseconds within the second are cut off, so two keys in one second share an
    // entry and the later one wins.
    const qint64 offset = ms / 1000 - startSeconds;
    // The limit is inclusive: an offset of exactly 86400 is kept.
    if (offset < 0 || offset > 86'400) continue;
    std::string name;
    if (e->is_string()) {
      // A level that already is a name passes through unchanged.
      name = e->get<std::string>();
    } else if (const auto code = jsonWholeValueOrNone(*e)) {
      // A whole number other than 1, 2 or 3 becomes awake, matching how unknown names map to 0 on
      // the way to the sample store.
      name = *code == 1 ? "light" : *code == 2 ? "deep" : *code == 3 ? "rem" : "awake";
    } else {
      // A fraction, null or nested value has no level name, so the entry is dropped.
      continue;
    }
    out.set(std::to_string(offset), std::move(name));
  }
  return out.text();
}

// Gives a night only when the date has exactly one row. With two or more it is unclear which one
// the summary belongs to, so the caller treats the date as having no match and does not pick one.
std::optional<GarminSleep> garminOnlyNightOf(const SleepStores& stores, const QString& calendarDate) {
  auto rows = stores.database.from<GarminSleep>().where("calendar_date", calendarDate).get();
  if (rows.size() != 1) return std::nullopt;
  return rows.front();
}

// For an unchanged night the row is the one found before the write; for a saved night it is read
// back after it.
struct GarminSaved {
  GarminSleep row;
  GarminSleepSaveOutcome outcome = GarminSleepSaveOutcome::saved;
};

// Writes the summary's row and gives its series for the batch; `saved` gets the outcome and, once
// the series are stored, the row as stored.
SleepNightWrite garminWriteNight(const SleepStores& stores, const Json& summary, devices::DeviceService& devices,
                                 GarminWrite write, GarminSleepSeriesKeys keys, std::optional<GarminSaved>& saved) {
  // The summary is read in full before the device lookup and the row write, so a missing or
  // malformed field throws while both are still untouched.
  if (!summary.is_object()) throw JsonValueError("summary", "not a JSON object");
  const qint64 startSeconds = requiredJsonInt(summary, "startTimeInSeconds");
  const qint64 duration = requiredJsonInt(summary, "durationInSeconds");
  const QDateTime start = QDateTime::fromMSecsSinceEpoch(startSeconds * 1000);
  // The end is derived from the duration: 28800 seconds puts it eight hours after the start.
  const QDateTime end = start.addSecs(duration);

  GarminSleepsCompanion c;
  c.summaryId = requiredJsonText(summary, "summaryId");
  c.calendarDate = requireProviderDay(requiredJsonText(summary, "calendarDate"), "calendarDate");
  c.durationInSeconds = duration;
  c.totalNapDurationInSeconds = requiredJsonInt(summary, "totalNapDurationInSeconds");
  c.startTime = start;
  c.endTime = end;
  c.startTimeOffsetInSeconds = requiredJsonInt(summary, "startTimeOffsetInSeconds");
  c.unmeasurableSleepInSeconds = requiredJsonInt(summary, "unmeasurableSleepInSeconds");
  c.deepSleepDurationInSeconds = requiredJsonInt(summary, "deepSleepDurationInSeconds");
  c.lightSleepDurationInSeconds = requiredJsonInt(summary, "lightSleepDurationInSeconds");
  c.remSleepInSeconds = requiredJsonInt(summary, "remSleepInSeconds");
  c.awakeDurationInSeconds = requiredJsonInt(summary, "awakeDurationInSeconds");
  // The row needs levels keyed by seconds after the start. The export form already has that shape
  // and is kept as sent; the epoch form is converted.
  c.sleepLevelsMap = keys == GarminSleepSeriesKeys::secondsAfterStart
                         ? garminJsonText(summary, "sleepLevelsMap").value_or(QStringLiteral("null"))
                         : garminLevelsForRow(summary, startSeconds);
  c.validation = requiredJsonText(summary, "validation");
  if (keys == GarminSleepSeriesKeys::secondsAfterStart) {
    c.timeOffsetSleepSpo2 = garminJsonText(summary, "timeOffsetSleepSpo2");
    c.timeOffsetSleepRespiration = garminJsonText(summary, "timeOffsetSleepRespiration");
  } else {
    // With epoch keys these two columns are set to an empty value even when the summary carries
    // such readings.
    c.timeOffsetSleepSpo2 = std::optional<QString>();
    c.timeOffsetSleepRespiration = std::optional<QString>();
  }
  c.hrvAverage = optionalJsonInt(summary, "hrvAverage");
  c.hrvMin = optionalJsonInt(summary, "hrvMin");
  c.hrvMax = optionalJsonInt(summary, "hrvMax");
  c.stressAverage = optionalJsonInt(summary, "stressAverage");
  c.stressMin = optionalJsonInt(summary, "stressMin");
  c.stressMax = optionalJsonInt(summary, "stressMax");
  const Json* overall = garminObjectOrNull(summary, "overallSleepScore");
  // The value is read once because it fills two columns, overallSleepScoreValue and sleepScore,
  // which must agree.
  const std::optional<qint64> overallValue = overall ? optionalJsonInt(*overall, "value") : std::nullopt;
  c.overallSleepScoreValue = overallValue;
  c.overallSleepScoreQualifier = overall ? optionalJsonText(*overall, "qualifierKey") : std::nullopt;
  c.sleepScore = overallValue;
  // The component scores come from a different object, "sleepScores", and are stored as qualifier
  // texts, not numbers.
  c.sleepScoreDuration = garminQualifier(summary, "totalDuration");
  c.sleepScoreStress = garminQualifier(summary, "stress");
  c.sleepScoreAwakeCount = garminQualifier(summary, "awakeCount");
  c.sleepScoreRemPercentage = garminQualifier(summary, "remPercentage");
  c.sleepScoreRestlessness = garminQualifier(summary, "restlessness");
  c.sleepScoreLightPercentage = garminQualifier(summary, "lightPercentage");
  c.sleepScoreDeepPercentage = garminQualifier(summary, "deepPercentage");
  // The sample series are keyed by epoch milliseconds on both roads: export offsets are shifted by
  // the start, sync series pass through as sent.
  const bool offsets = keys == GarminSleepSeriesKeys::secondsAfterStart;
  const auto hrvSamples = offsets ? garminSeriesAtTrueTimes(summary, "hrvSamples", startSeconds, false)
                                  : garminJsonText(summary, "hrvSamples");
  const auto stressSamples = offsets ? garminSeriesAtTrueTimes(summary, "stressSamples", startSeconds, false)
                                     : garminJsonText(summary, "stressSamples");
  const auto heartRateSamples = offsets ? garminSeriesAtTrueTimes(summary, "heartRateSamples", startSeconds, false)
                                        : garminJsonText(summary, "heartRateSamples");
  // The levels go out twice in different forms: names by offset in the row above, codes by epoch
  // millisecond here. This is the one series converted with phases set.
  const auto sleepLevels = offsets ? garminSeriesAtTrueTimes(summary, "sleepLevelsMap", startSeconds, true)
                                   : garminJsonText(summary, "sleepLevelsMap");

  // The manufacturer decides whether the summary describes a device. Without it the generic watch
  // is used, even if a type, product or serial number was sent.
  const auto manufacturer = optionalJsonText(summary, "deviceManufacturer");
  qint64 deviceId = 0;
  if (!manufacturer) {
    deviceId = devices.findOrCreateDevice(QStringLiteral("watch"), QStringLiteral("Garmin"), QStringLiteral("Garmin Device"));
  } else {
    // With a manufacturer present, type and product fall back one by one, and an absent serial
    // number is passed on as nothing.
    deviceId = devices.findOrCreateDevice(optionalJsonText(summary, "deviceType").value_or(QStringLiteral("watch")),
                                          *manufacturer,
                                          optionalJsonText(summary, "deviceProduct").value_or(QStringLiteral("Garmin Device")),
                                          optionalJsonText(summary, "deviceSerialNumber"));
  }
  c.deviceId = deviceId;

  QString id = c.summaryId.value();
  // Looked up before the write, because the undo below needs the row as it was.
  auto previous = stores.database.from<GarminSleep>().where("summary_id", id).getSingleOrNull();
  // One row per night whichever road stored it first.
  std::optional<GarminSleep> exportNight;
  // A row with the same summary id settles the match. Only without one is the date searched, so a
  // night that arrives under a second id does not simply add a second row.
  if (!previous) {
    if (auto night = garminOnlyNightOf(stores, c.calendarDate.value())) {
      if (write == GarminWrite::upsert) {
        // The stored id is taken over in the local id, the new row and previous together. The
        // comparison, the upsert, the undo and the series below all depend on these three naming
        // the same row.
        id = night->summaryId;
        c.summaryId = id;
        previous = night;
      } else if (night->summaryId.startsWith(garminExportSleepId(c.calendarDate.value()))) {
        // The export row is only remembered here. It is deleted after the new night's series are
        // stored, so a failure before that leaves the export night in place. The test is on the
        // start of the id, so ids with a suffix match too.
        exportNight = night;
      }
    }
  }
  // Runs after a stored id was taken over; otherwise the ids would differ and no such night could
  // be found equal. The comparison looks at the row's columns alone.
  if (write == GarminWrite::upsert && previous && GarminSleepsCompanion::fromRow(*previous) == c) {
    // The result is filled in here because the empty write returned next has no stored callback to
    // do it.
    saved = GarminSaved{*previous, GarminSleepSaveOutcome::unchanged};
    return {};
  }
  if (write == GarminWrite::replace) {
    stores.database.insert(c, db::InsertMode::orReplace);
  } else {
    stores.database.upsert(c, {QStringLiteral("summary_id")});
  }
  // Runs after this function has returned, so id and previous are captured by value. A night that
  // had a row gets its old columns back; a new night is deleted.
  auto undo = [&stores, id, previous] {
    if (previous) {
      stores.database.insert(GarminSleep::table(), previous->toColumns(false), db::InsertMode::orReplace);
    } else {
      SleepMetadataRepository(stores.database).deleteGarminSleep(id);
    }
  };
  SleepNightWrite night;
  // The series use the final id, which may be the one taken over above, so they stay attached to
  // the row just written.
  night.samples = duck::garminSleepNight(id, hrvSamples, stressSamples, heartRateSamples, sleepLevels);
  night.rollBack = [id, undo](std::exception_ptr error) { rollBackSleepRow(kGarminRollbackTexts, id, std::move(error), undo); };
  // saved is captured by reference: it is the slot garminSaveSummaries holds for this summary and
  // must still exist when the batch calls this.
  night.stored = [&stores, &saved, id, exportNight] {
    getLogger().debug(QStringLiteral("Saved Garmin sleep samples to DuckDB: ") + id);
    if (exportNight) SleepMetadataRepository(stores.database).deleteGarminSleep(exportNight->summaryId);
    // The row is read back instead of being built from the columns written, so callers get what
    // the database holds. A row that cannot be found counts as a failure.
    auto stored = stores.database.from<GarminSleep>().where("summary_id", id).getSingleOrNull();
    if (!stored) throw std::runtime_error("The Garmin sleep row was not stored: " + id.toStdString());
    saved = GarminSaved{*stored, GarminSleepSaveOutcome::saved};
  };
  return night;
}

// The summaries as one batch: each one's outcome, or its error.
struct GarminBatchNight {
  // A night with an error carries no saved value, so test error before reading this.
  std::optional<GarminSaved> saved;
  std::exception_ptr error;
};

std::vector<GarminBatchNight> garminSaveSummaries(const SleepStores& stores, const std::vector<Json>& summaries,
                                                  devices::DeviceService& devices, GarminWrite write,
                                                  GarminSleepSeriesKeys keys) {
  // Sized once and never resized, because the stored callbacks keep references to these slots
  // until the batch is done.
  std::vector<std::optional<GarminSaved>> saved(summaries.size());
  const auto errors = saveSleepNightBatch(stores, summaries.size(), [&](std::size_t i) {
    return garminWriteNight(stores, summaries[i], devices, write, keys, saved[i]);
  });
  std::vector<GarminBatchNight> out(summaries.size());
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    // An error wins over anything the slot already holds, so a night that failed late is not
    // reported as saved.
    if (errors[i]) {
      out[i].error = errors[i];
    } else {
      out[i].saved = std::move(saved[i]);
    }
  }
  return out;
}

// Saves a single night as a batch of one, so it follows the same write, undo and read-back steps
// as many. The night's original exception is rethrown with its type intact.
GarminSaved garminSaveSummary(const SleepStores& stores, const Json& summary, devices::DeviceService& devices,
                              GarminWrite write, GarminSleepSeriesKeys keys = GarminSleepSeriesKeys::epochMilliseconds) {
  auto night = std::move(garminSaveSummaries(stores, {summary}, devices, write, keys).front());
  if (night.error) std::rethrow_exception(night.error);
  return std::move(*night.saved);
}

// Rethrows the stored error to choose by its type: an HTTP failure becomes the JSON of its API
// error, anything else the general sleep error text.
QString garminFailureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const http::HttpClientError& e) {
    return QString::fromStdString(http::parseApiError(e).toJson().dump());
  } catch (...) {
    return sleepErrorText(error);
  }
}

// Nothing for an empty list: a file that holds no night.
std::optional<Json> garminFetchObject(const http::BackendClient& backend, const QString& filename) {
  // The name becomes part of the request path, so it is checked before the path is built and a
  // refused name sends no request.
  if (!http::isSafeGarminFileName(filename)) throw std::invalid_argument("refused Garmin file name");
  const http::HttpResponse answer = backend.send(http::HttpRequest::get(http::garminDataPath(filename)));
  if (answer.status != 200) {
    throw std::runtime_error(QStringLiteral("status %1: %2")
                                 .arg(answer.status)
                                 .arg(QString::fromStdString(http::parseApiError(answer).toJson().dump()))
                                 .toStdString());
  }
  auto body = answer.jsonBody();
  // Must come before the object check, which would refuse the empty list as a malformed file.
  if (body && body->is_array() && body->empty()) return std::nullopt;
  if (!body || !body->is_object()) throw std::invalid_argument("the Garmin file is not a JSON object");
  return std::move(*body);
}

}  // namespace

// Changes the summary in place and overwrites HRV values it already had. A file without
// "hrvValues" leaves it untouched.
void mergeGarminHrv(Json& summary, const Json& hrvFile) {
  const Json& values = sleepRecordValue(hrvFile, "hrvValues");
  if (values.is_null()) return;
  summary["hrvSamples"] = values;
  if (!values.is_object()) throw JsonValueError("hrvValues", "expected an object");
  std::vector<qint64> numbers;
  for (auto it = values.begin(); it != values.end(); ++it) {
    // Fractions are cut off before the statistics, not after. Readings 40.9 and 43.9 count as 40
    // and 43: the mean 41.5 rounds to 42, the least is 40 and the greatest 43.
    if (it.value().is_number()) numbers.push_back(static_cast<qint64>(std::trunc(it.value().get<double>())));
  }
  // Without numbers there is no mean to divide out; the samples stay set and any average, least or
  // greatest already in the summary remains.
  if (numbers.empty()) return;
  qint64 sum = 0;
  for (qint64 n : numbers) sum += n;
  summary["hrvAverage"] = static_cast<qint64>(std::round(static_cast<double>(sum) / static_cast<double>(numbers.size())));
  summary["hrvMin"] = *std::min_element(numbers.begin(), numbers.end());
  summary["hrvMax"] = *std::max_element(numbers.begin(), numbers.end());
}

// Takes series keyed by epoch milliseconds, the default of garminSaveSummary, and throws if the
// night cannot be saved.
GarminSleep saveGarminSleepEntityFromJson(const SleepStores& stores, const Json& summary,
                                          devices::DeviceService& devices) {
  return garminSaveSummary(stores, summary, devices, GarminWrite::replace).row;
}

GarminSleepSaveOutcome saveGarminSleepEntityFromJsonSimple(const SleepStores& stores, const Json& summary,
                                                           devices::DeviceService& devices, GarminSleepSeriesKeys keys) {
  return garminSaveSummary(stores, summary, devices, GarminWrite::upsert, keys).outcome;
}

// garminWriteNight compares this text with the start of stored ids, so changing it would stop
// export rows already in the database from being recognised.
QString garminExportSleepId(const QString& calendarDate) { return QStringLiteral("garmin_sleep_") + calendarDate; }

GarminSleepSyncResult syncGarminSleepData(const http::BackendClient& backend, const SleepStores& stores,
                                          devices::DeviceService& devices, const std::vector<QString>& sleepFiles,
                                          const std::vector<QString>& hrvFiles,
                                          const std::function<bool()>& stopRequested) {
  static const QRegularExpression datePattern(QStringLiteral("(\\d{4}-\\d{2}-\\d{2})"));
  std::map<QString, QString> hrvByDate;
  for (const QString& name : hrvFiles) {
    const auto match = datePattern.match(name);
    // The first date in the name is the key. If two HRV files carry the same date, the later one
    // in the list is used.
    if (match.hasMatch()) hrvByDate[match.captured(1)] = name;
  }
  GarminSleepSyncResult result;
  std::vector<Json> summaries;
  // Runs parallel to summaries: both are filled and cleared together, so names[i] is the file
  // behind night i when a batch reports its errors.
  std::vector<QString> names;
  // The fetched nights are saved in batches, so a long history holds few in memory at once.
  auto flush = [&] {
    auto nights = garminSaveSummaries(stores, summaries, devices, GarminWrite::replace,
                                      GarminSleepSeriesKeys::epochMilliseconds);
    for (std::size_t i = 0; i < nights.size(); ++i) {
      if (nights[i].error) {
        // Content that can never be stored is listed by file name, while other failures are only
        // counted.
        if (isUnstorableContent(nights[i].error)) {
          result.refused.push_back(names[i]);
        } else {
          ++result.failed;
        }
        getLogger().error(QStringLiteral("Failed to sync Garmin sleep file ") + names[i] + QStringLiteral(": ") +
                          garminFailureText(nights[i].error));
        continue;
      }
      result.stored.push_back(std::move(nights[i].saved->row));
      getLogger().debug(QStringLiteral("Saved garmin sleep file: ") + names[i]);
    }
    summaries.clear();
    names.clear();
  };
  for (const QString& file : sleepFiles) {
    // Checked between files, so a download under way is finished first.
    if (stopRequested && stopRequested()) break;
    try {
      std::optional<Json> fetched = garminFetchObject(backend, file);
      if (!fetched) {
        getLogger().debug(QStringLiteral("The Garmin sleep file holds no night: ") + file);
        // A file without a night counts neither as failed nor as refused.
        continue;
      }
      Json summary = std::move(*fetched);
      const Json& dateValue = sleepRecordValue(summary, "calendarDate");
      if (dateValue.is_string()) {
        // The date is copied out before the merge adds keys to the summary, so nothing below
        // depends on the reference into it.
        const QString date = QString::fromStdString(dateValue.get<std::string>());
        const auto hrv = hrvByDate.find(date);
        if (hrv != hrvByDate.end()) {
          // HRV is an extra: the inner try keeps a failed HRV download or merge from reaching the
          // outer handler, which would drop the whole night.
          try {
            if (const std::optional<Json> hrvFile = garminFetchObject(backend, hrv->second)) mergeGarminHrv(summary, *hrvFile);
            getLogger().debug(QStringLiteral("Merged HRV data from ") + hrv->second + QStringLiteral(" into sleep for ") + date);
          } catch (const std::exception&) {
            getLogger().warning(QStringLiteral("Failed to fetch/merge HRV data for ") + date +
                                    QStringLiteral(", continuing with sleep data only"),
                                garminFailureText(std::current_exception()));
          }
        }
      }
      // Both lists grow only after everything that may refuse the file, which keeps them the same
      // length.
      summaries.push_back(std::move(summary));
      names.push_back(file);
    } catch (const std::exception&) {
      // One bad file does not cost the others their nights; one that can never be stored is told
      // by name, not retried as a failed save.
      if (isUnstorableContent(std::current_exception())) {
        result.refused.push_back(file);
      } else {
        ++result.failed;
      }
      getLogger().error(QStringLiteral("Failed to sync Garmin sleep file ") + file + QStringLiteral(": ") +
                        garminFailureText(std::current_exception()));
    }
    // With 60 usable files the batches are 28, 28 and, after the loop, 4.
    if (summaries.size() >= kGarminSyncBatchNights) flush();
  }
  // Saves the last partial batch. This also runs after a stop, so nights fetched before it are
  // kept.
  flush();
  return result;
}

std::vector<GarminSleepNightOutcome> saveGarminSleepNightsSimple(const SleepStores& stores,
                                                                 const std::vector<Json>& summaries,
                                                                 devices::DeviceService& devices,
                                                                 GarminSleepSeriesKeys keys) {
  auto nights = garminSaveSummaries(stores, summaries, devices, GarminWrite::upsert, keys);
  std::vector<GarminSleepNightOutcome> out(nights.size());
  for (std::size_t i = 0; i < nights.size(); ++i) {
    // A failed night keeps the default outcome, saved, so the error has to be checked before the
    // outcome means anything. Results stand at the index of their summary.
    out[i].error = nights[i].error;
    if (nights[i].saved) out[i].outcome = nights[i].saved->outcome;
  }
  return out;
}

}  // namespace vadavuv::sleep
