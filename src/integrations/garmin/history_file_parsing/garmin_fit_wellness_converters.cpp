/*
 * Turns decoded wellness FIT records, a night's sleep or a day's monitoring, into JSON maps with
 * the keys that the Garmin merge and savers read. The parse functions read a file's bytes, decode
 * them and pass the result to the matching convert function; a file of another kind and a failure
 * both come back as nothing. Every series is keyed by seconds from one base instant, the sleep
 * start or local midnight, and that instant is also written as startTimeInSeconds. The merge
 * relies on this pairing when it shifts a FIT night's series onto the start of its JSON night.
 */
#include "integrations/garmin/history_file_parsing/garmin_fit_wellness_converters.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <map>

#include "vadavuv_fit_codec/src/parsers/monitoring_parser.h"
#include "vadavuv_fit_codec/src/parsers/sleep_parser.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::garmin {

namespace {

// Rounds to the nearest second, halves away from zero: 1499 ms after the base gives 1, 1500 ms
// gives 2. A sample before the base gets a negative offset.
std::int64_t offsetSeconds(const QDateTime& time, std::int64_t baseMs) {
  return static_cast<std::int64_t>(std::round(double(time.toMSecsSinceEpoch() - baseMs) / 1000.0));
}

// Ordered by the offset's number, the later sample winning a shared key.
template <class T, class F>
Json offsetMap(const fit::OrderedSamples<T>& samples, std::int64_t baseMs, F&& value) {
  // Samples can share a second after rounding: 59600 ms and 60400 ms both become 60, and the one
  // later in the series stays. Sorting happens here because the object's keys are text, where
  // "600" would come before "61".
  std::map<std::int64_t, Json> byOffset;
  for (const auto& [t, v] : samples.entries()) byOffset[offsetSeconds(t, baseMs)] = value(v);
  Json out = Json::object();
  for (const auto& [offset, v] : byOffset) out[std::to_string(offset)] = v;
  return out;
}

// An empty series becomes null, not an empty object, so the merge sees no map on the FIT side and
// takes the JSON night's series as it is.
template <class T>
Json offsetMapOrNull(const fit::OrderedSamples<T>& samples, std::int64_t baseMs) {
  if (samples.empty()) return Json();
  return offsetMap(samples, baseMs, [](const T& v) { return Json(v); });
}

QString fitScoreQualifier(std::int64_t score) { return garminScoreQualifier(score); }

// The offset is that of the importing machine's time zone at this very instant, so it follows
// daylight saving: 3600 in winter and 7200 in summer for a zone one hour ahead of UTC.
std::int64_t zoneOffsetAt(const QDateTime& time) { return time.toLocalTime().offsetFromUtc(); }

}  // namespace

Json convertParsedSleepToMap(const fit::ParsedSleep& sleep) {
  const QString date = sleep.date.toString(QStringLiteral("yyyy-MM-dd"));
  const std::int64_t baseMs = sleep.startTime.toMSecsSinceEpoch();
  Json out = Json::object();
  // Without an id of its own the night is named by its date, such as garmin_sleep_2024-03-05, so
  // the same date gives the same id on each import.
  out["summaryId"] = (sleep.id.isEmpty() ? QStringLiteral("garmin_sleep_") + date : sleep.id).toStdString();
  out["calendarDate"] = date.toStdString();
  out["startTimeInSeconds"] = baseMs / 1000;
  out["startTimeOffsetInSeconds"] = zoneOffsetAt(sleep.startTime);
  out["durationInSeconds"] = static_cast<std::int64_t>(sleep.duration.count() / 1000);
  // Zeros stand where the record gives no figure. In the merge a FIT zero fills only a field the
  // JSON night lacks and never replaces a number it holds.
  out["totalNapDurationInSeconds"] = 0;
  out["unmeasurableSleepInSeconds"] = 0;
  out["deepSleepDurationInSeconds"] = sleep.deepSleepDuration.value_or(0);
  out["lightSleepDurationInSeconds"] = sleep.lightSleepDuration.value_or(0);
  out["remSleepInSeconds"] = sleep.remSleepDuration.value_or(0);
  out["awakeDurationInSeconds"] = sleep.awakeDuration.value_or(0);
  // Unlike the series below, an empty hypnogram is written as an empty object, not null.
  out["sleepLevelsMap"] = offsetMap(sleep.hypnogram, baseMs, [](fit::ParsedSleepPhase p) {
    return Json(fit::parsedSleepPhaseName(p).toStdString());
  });
  out["validation"] = "FIT";
  out["timeOffsetSleepSpo2"] = offsetMapOrNull(sleep.spo2Samples, baseMs);
  out["timeOffsetSleepRespiration"] = offsetMapOrNull(sleep.breathingSamples, baseMs);
  out["hrvAverage"] = sleep.hrvAverage >= 1 ? sleep.hrvAverage : 0;
  out["hrvMin"] = sleep.hrvMin ? Json(*sleep.hrvMin) : Json();
  out["hrvMax"] = sleep.hrvMax;
  // The record's own average comes first, then the average during sleep, rounded (23.5 becomes
  // 24), then null for not measured.
  if (sleep.stressAverage) out["stressAverage"] = *sleep.stressAverage;
  else if (sleep.averageStressDuringSleep) out["stressAverage"] = static_cast<std::int64_t>(std::round(*sleep.averageStressDuringSleep));
  else out["stressAverage"] = nullptr;
  out["stressMin"] = sleep.stressMin ? Json(*sleep.stressMin) : Json();
  out["stressMax"] = sleep.stressMax ? Json(*sleep.stressMax) : Json();
  out["hrvSamples"] = offsetMapOrNull(sleep.hrvSamples, baseMs);
  out["stressSamples"] = offsetMapOrNull(sleep.stressSamples, baseMs);
  out["heartRateSamples"] = offsetMapOrNull(sleep.hrSamples, baseMs);
  if (sleep.overallSleepScore) {
    // The value and its qualifier belong together: the merge takes this object whole from one side
    // and never mixes the two.
    out["overallSleepScore"] = Json{{"value", *sleep.overallSleepScore},
                                    {"qualifierKey", fitScoreQualifier(*sleep.overallSleepScore).toStdString()}};
  } else {
    out["overallSleepScore"] = nullptr;
  }
  Json scores = Json::object();
  // The entries point into the caller's record and copy nothing. Only the qualifier of each score
  // present is kept, not its number.
  const std::pair<const char*, const std::optional<std::int64_t>*> parts[] = {
      {"totalDuration", &sleep.sleepDurationScore}, {"stress", &sleep.sleepRecoveryScore},
      {"awakeCount", &sleep.awakeningsCountScore},  {"remPercentage", &sleep.remSleepScore},
      {"restlessness", &sleep.sleepRestlessnessScore}, {"lightPercentage", &sleep.lightSleepScore},
      {"deepPercentage", &sleep.deepSleepScore}};
  for (const auto& [name, score] : parts) {
    if (*score) scores[name] = Json{{"qualifierKey", fitScoreQualifier(**score).toStdString()}};
  }
  out["sleepScores"] = scores.empty() ? Json() : scores;
  // The merge copies the device fields into the joined night wherever the JSON record has no such
  // key.
  out["deviceManufacturer"] = sleep.device.manufacturer.toStdString();
  out["deviceProduct"] = sleep.device.product.toStdString();
  out["deviceSerialNumber"] = sleep.device.serialNumber.toStdString();
  out["deviceType"] = sleep.device.deviceType.toStdString();
  return out;
}

Json convertParsedDailyActivityToMap(const fit::ParsedDailyActivity& activity) {
  const QString date = activity.date.toString(QStringLiteral("yyyy-MM-dd"));
  // The first valid instant of the local day, which is later than 00:00 where a clock change skips
  // midnight.
  const QDateTime midnight = activity.date.date().startOfDay();
  const std::int64_t baseMs = midnight.toMSecsSinceEpoch();
  // Sorted by offset, the later sample winning a shared second, as for the sleep series, but
  // written as a list of pairs: 58 at midnight and 61 a minute later give [[0,58],[60,61]].
  std::map<std::int64_t, std::int64_t> pairs;
  for (const auto& [t, v] : activity.hrSamples.entries()) pairs[offsetSeconds(t, baseMs)] = v;
  Json heartRate = Json::array();
  for (const auto& [offset, v] : pairs) heartRate.push_back(Json::array({offset, v}));
  Json out = Json::object();
  out["summaryId"] = (activity.summaryId.isEmpty() ? QStringLiteral("garmin_activity_") + date : activity.summaryId).toStdString();
  out["calendarDate"] = date.toStdString();
  out["activityType"] = "DAILY_FIT";
  out["activeKilocalories"] = activity.activeKilocalories;
  out["bmrKilocalories"] = activity.bmrKilocalories;
  out["steps"] = activity.steps;
  out["stepsGoal"] = 0;
  out["distanceInMeters"] = activity.distanceInMeters;
  // A full day's seconds, whatever span the samples cover.
  out["durationInSeconds"] = 86400;
  out["activeTimeInSeconds"] = activity.activeTimeInSeconds;
  out["startTimeInSeconds"] = baseMs / 1000;
  out["startTimeOffsetInSeconds"] = zoneOffsetAt(midnight);
  out["moderateIntensityDurationInSeconds"] = activity.moderateIntensityDurationInSeconds;
  out["vigorousIntensityDurationInSeconds"] = activity.vigorousIntensityDurationInSeconds;
  out["floorsClimbed"] = activity.floorsClimbed;
  out["floorsClimbedGoal"] = 0;
  // Negative heart rates are raised to 0, which the merge treats as a figure to be filled, not a
  // reading.
  out["minHeartRateInBeatsPerMinute"] = std::max<std::int64_t>(0, activity.minHeartRateInBeatsPerMinute);
  out["maxHeartRateInBeatsPerMinute"] = std::max<std::int64_t>(0, activity.maxHeartRateInBeatsPerMinute);
  out["averageHeartRateInBeatsPerMinute"] = std::max<std::int64_t>(0, activity.averageHeartRateInBeatsPerMinute);
  out["restingHeartRateInBeatsPerMinute"] = 0;
  // Stored as text, not as nested JSON. The merge compares this field as a string and counts "{}"
  // as empty.
  out["timeOffsetHeartRateSamples"] = heartRate.empty() ? std::string("{}") : heartRate.dump();
  out["intensityDurationGoalInSeconds"] = 0;
  out["averageStressLevel"] = activity.averageStressLevel;
  out["maxStressLevel"] = activity.maxStressLevel;
  out["stressDurationInSeconds"] = 0;
  out["restStressDurationInSeconds"] = activity.restStressDurationInSeconds;
  out["activityStressDurationInSeconds"] = activity.activityStressDurationInSeconds;
  out["lowStressDurationInSeconds"] = 0;
  out["mediumStressDurationInSeconds"] = 0;
  out["stressQualifier"] = "fit_parsed";
  out["fitMetadata"] = Json{{"activityClassSamples", offsetMapOrNull(activity.activityClassSamples, baseMs)}};
  return out;
}

namespace {
// A view only: the byte array must outlive every use of the span, so the callers hold it in a
// local while parsing.
std::span<const std::uint8_t> wellnessBytes(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}
}  // namespace

// The import tries this first on each wellness file and turns to the daily parser only when
// nothing comes back. Standard exceptions from reading, decoding or converting are logged and end
// here.
std::optional<Json> parseSleepDataFromFit(const GarminFile& file) {
  try {
    const QByteArray bytes = file.readAsBytes();
    const auto sleep = fit::parseSleep(wellnessBytes(bytes));
    if (!sleep) return std::nullopt;
    return convertParsedSleepToMap(*sleep);
  } catch (const std::exception& e) {
    LogManager::logger().error(QStringLiteral("Failed to parse sleep FIT file: %1").arg(file.path), QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

// Reads the file again from disk, so an unpacked copy has to stay in place until this attempt is
// over too.
std::optional<Json> parseDailyActivityFromFit(const GarminFile& file) {
  try {
    const QByteArray bytes = file.readAsBytes();
    const auto activity = fit::parseDailyActivity(wellnessBytes(bytes));
    if (!activity) return std::nullopt;
    return convertParsedDailyActivityToMap(*activity);
  } catch (const std::exception& e) {
    LogManager::logger().error(QStringLiteral("Failed to parse daily activity FIT file: %1").arg(file.path),
                               QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

}  // namespace vadavuv::integrations::garmin
