/*
 * Turns one night as stored for Garmin, Polar, Oura or Apple Health into the common Sleep record.
 * Each converter copies the row's identity and times, then asks hydrateSleepSamples for the sample
 * series, which come from the analytical store or, failing that, from a fallback the converter
 * supplies. Summary figures are taken from the row or worked out from those series, and only then
 * are the series moved into the record, so the order of these steps matters. The provider key and
 * clock figures come last because they read fields set earlier. A day that cannot be parsed stops
 * the conversion with SleepMapError, while unreadable sample text is logged and costs only
 * samples.
 */
#include "features/sleep/model/sleep_mappers.h"

#include "utils/json_reader.h"
#include "utils/provider_json_values.h"
#include "utils/time_utils.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

#include "features/sleep/model/sleep_map_readers.h"

#include <cmath>
#include <map>

namespace vadavuv::sleep {

namespace {

constexpr qint64 kSecondsPerAppleHealthMinute = 60;

// Throws instead of returning an empty date, so no Sleep leaves a converter without a day. The
// column name goes into the error to show which provider field was at fault.
QDateTime providerCalendarDay(const QString& text, const char* column) {
  const auto parsed = tryParseIsoDateTime(text);
  if (!parsed) throw SleepMapError(QString::fromLatin1(column), QStringLiteral("not an ISO-8601 date: ") + text);
  return *parsed;
}

// Reads s.date, so the date must be assigned first. Qt numbers the days from 1 for Monday to 7 for
// Sunday.
void setWeekday(Sleep& s) {
  s.weekdayNumber = s.date.date().dayOfWeek();
  s.weekday = getWeekDayString(s.date);
}

// Needs startTime and endTime in place. Minutes and hours are cut, not rounded: 23:30:15 gives
// 1410 minutes, 84615 seconds and 23 hours. Each end counts from its own midnight, so a night
// ending at 07:00 has an end figure below its start figure.
void setClockFigures(Sleep& s) {
  const QTime a = s.startTime.time();
  const QTime b = s.endTime.time();
  s.startTimeFromMidnightMinutes = a.hour() * 60 + a.minute();
  s.startTimeFromMidnightSeconds = a.hour() * 3600 + a.minute() * 60 + a.second();
  s.endTimeFromMidnightMinutes = b.hour() * 60 + b.minute();
  s.endTimeFromMidnightSeconds = b.hour() * 3600 + b.minute() * 60 + b.second();
  s.startTimeFromMidnightHours = a.hour();
  s.endTimeFromMidnightHours = b.hour();
}

// Empties h, so every minimum, maximum and average must be taken from it beforehand. Movement
// samples are not carried over to the record.
void takeSeries(Sleep& s, HydratedSleepSamples&& h) {
  s.hrSamples = std::move(h.hrSamples);
  s.hrvSamples = std::move(h.hrvSamples);
  s.breathingSamples = std::move(h.breathingSamples);
  s.hypnogram = std::move(h.sleepPhaseSamples);
  s.spo2Samples = std::move(h.spo2Samples);
  s.stressSamples = std::move(h.stressSamples);
}

// Seconds from the start -> value; stops at the first entry it cannot read, keeping the others.
template <class T>
void readGarminOffsetSeries(const std::optional<QString>& text, const QDateTime& start, std::map<QDateTime, T>& out,
                            const QString& failure) {
  // A missing text is an ordinary case and leaves the series empty without a warning.
  if (!text) return;
  try {
    auto read = readJson(text->toStdString());
    if (read.isFailure()) throw std::runtime_error(read.error().message);
    const Json& json = read.value();
    if (!json.is_object()) throw std::runtime_error("expected a JSON object");
    const qint64 startMs = start.toMSecsSinceEpoch();
    for (auto it = json.begin(); it != json.end(); ++it) {
      bool ok = false;
      const qint64 offset = QString::fromStdString(it.key()).toLongLong(&ok);
      if (!ok) throw std::runtime_error("offset \"" + it.key() + "\" is no integer");
      // Offsets are added to the epoch time, not to the clock time, so the spacing holds across a
      // daylight-saving change. With a start at 23:00:00, offset 90 lands on 23:01:30.
      const QDateTime when = QDateTime::fromMSecsSinceEpoch(startMs + offset * 1000, Qt::LocalTime);
      // The series' value type picks the reader at compile time: int series take whole numbers,
      // the others real ones.
      if constexpr (std::is_same_v<T, int>) {
        out[when] = static_cast<int>(jsonIntValue(it.value(), it.key()));
      } else {
        out[when] = jsonRealValue(it.value(), it.key());
      }
    }
  } catch (const std::exception& e) {
    // The exception ends here, so one damaged series does not cost the night its other series or
    // its summary figures.
    getLogger().warning(failure + QString::fromUtf8(e.what()), QString::fromUtf8(e.what()));
  }
}

// Rebuilds phases, SpO2 and respiration from the texts kept in the row, all anchored at the row's
// start time. Heart rate and HRV stay empty on this path, which the figures in sleepFromGarmin
// have to allow for.
HydratedSleepSamples garminFallbackSamples(const GarminSleep& row) {
  HydratedSleepSamples h;
  if (!row.sleepLevelsMap.isEmpty()) h.sleepPhaseSamples = parseGarminHypnogram(row.sleepLevelsMap, row.startTime);
  readGarminOffsetSeries(row.timeOffsetSleepSpo2, row.startTime, h.spo2Samples, QStringLiteral("Error parsing SpO2 samples: "));
  readGarminOffsetSeries(row.timeOffsetSleepRespiration, row.startTime, h.breathingSamples,
                         QStringLiteral("Error parsing respiration samples: "));
  return h;
}


// None stays none, so a phase that was not recorded is not mistaken for one of zero length. 45
// minutes become 2700 seconds.
std::optional<qint64> appleMinutesToSeconds(const std::optional<qint64>& minutes) {
  if (!minutes) return std::nullopt;
  return *minutes * kSecondsPerAppleHealthMinute;
}

// An optional int does not assign as a plain number would, so this converts the value inside and
// keeps none as none.
template <class T>
std::optional<qint64> widened(const std::optional<T>& v) {
  if (!v) return std::nullopt;
  return static_cast<qint64>(*v);
}

}  // namespace

// The values are matched to the fields by position, so this list must follow the declaration order
// of HydratedSleepSamples. Heart rate and HRV are both integer series, and swapping them would
// still compile.
HydratedSleepSamples HydratedSleepSamples::fromDuckDb(const duck::SleepSamplesData& samples) {
  return {samples.hrSamples,   samples.hrvSamples,    samples.breathingSamples, samples.sleepPhaseSamples,
          samples.spo2Samples, samples.stressSamples, samples.movementSamples};
}

// One filled series of any kind is enough, movement included.
bool HydratedSleepSamples::isNotEmpty() const {
  return !hrSamples.empty() || !hrvSamples.empty() || !breathingSamples.empty() || !sleepPhaseSamples.empty() ||
         !spo2Samples.empty() || !stressSamples.empty() || !movementSamples.empty();
}

// The choice is all or nothing: a single filled series in the store keeps the fallback from
// running, and its other series stay as empty as they were stored. A null pointer means there is
// no stored data. The fallback is a function so that the provider texts are parsed only when
// needed.
HydratedSleepSamples hydrateSleepSamples(const duck::SleepSamplesData* samples,
                                         const std::function<HydratedSleepSamples()>& fallback) {
  if (samples && samples->isNotEmpty()) return HydratedSleepSamples::fromDuckDb(*samples);
  return fallback();
}

namespace {

// The first value seeds the result, so an empty series gives none and no invented starting value
// can win the comparison.
template <class Series, class Pick>
std::optional<typename Series::mapped_type> pickSample(const Series& series, Pick pick) {
  std::optional<typename Series::mapped_type> out;
  for (const auto& [t, v] : series) out = out ? pick(*out, v) : v;
  return out;
}

// The empty check comes before the division. Summing in double keeps long integer series from
// overflowing.
template <class Series>
std::optional<double> meanOfSamples(const Series& series) {
  if (series.empty()) return std::nullopt;
  double sum = 0;
  for (const auto& [t, v] : series) sum += v;
  return sum / static_cast<double>(series.size());
}

}  // namespace

std::optional<int> minIntSample(const IntSleepSeries& series) { return pickSample(series, [](int a, int b) { return std::min(a, b); }); }
std::optional<int> maxIntSample(const IntSleepSeries& series) { return pickSample(series, [](int a, int b) { return std::max(a, b); }); }

// Rounds to the nearest whole number, halves away from zero: 60 and 61 average to 61.
std::optional<int> averageIntSample(const IntSleepSeries& series) {
  const auto mean = meanOfSamples(series);
  if (!mean) return std::nullopt;
  return static_cast<int>(std::round(*mean));
}

std::optional<double> minDoubleSample(const RealSleepSeries& series) {
  return pickSample(series, [](double a, double b) { return std::min(a, b); });
}
std::optional<double> maxDoubleSample(const RealSleepSeries& series) {
  return pickSample(series, [](double a, double b) { return std::max(a, b); });
}
std::optional<double> averageDoubleSample(const RealSleepSeries& series) { return meanOfSamples(series); }

QString polarSleepId(const QString& nightDate) { return nightDate + QStringLiteral("-polar"); }

// Undoes polarSleepId for lookups in the sample store: "2024-03-05-polar" becomes "2024-03-05",
// the suffix being 6 characters long. The integration name matches in any case, the suffix only in
// lower case. Other ids pass through unchanged.
QString sleepSampleStoreKey(const QString& integration, const QString& sleepId) {
  if (integration.toLower() == QLatin1String("polar") && sleepId.endsWith(QLatin1String("-polar"))) return sleepId.chopped(6);
  return sleepId;
}

Sleep sleepFromGarmin(const GarminSleep& row, const duck::SleepSamplesData* duckDbSamples) {
  Sleep s;
  s.data = row;
  s.integration = QStringLiteral("garmin");
  s.id = row.summaryId;
  s.type = QStringLiteral("long_sleep");
  s.date = providerCalendarDay(row.calendarDate, "calendar_date");
  s.startTime = row.startTime;
  s.endTime = row.endTime;
  setWeekday(s);
  // The fallback captures row by reference, which is fine because it runs, if at all, before this
  // call returns.
  HydratedSleepSamples h = hydrateSleepSamples(duckDbSamples, [&] { return garminFallbackSamples(row); });
  s.duration = row.durationInSeconds;
  s.totalTimeInBed = row.durationInSeconds;
  s.remDuration = row.remSleepInSeconds;
  s.deepSleepDuration = row.deepSleepDurationInSeconds;
  s.lightSleepDuration = row.lightSleepDurationInSeconds;
  s.awakeDuration = row.awakeDurationInSeconds;
  s.unrecognizedSleepDuration = 0;
  s.unmeasurableSleepDuration = row.unmeasurableSleepInSeconds;
  s.totalNapDuration = row.totalNapDurationInSeconds;
  s.startTimeOffsetInSeconds = row.startTimeOffsetInSeconds;
  s.hrAvg = averageIntSample(h.hrSamples).value_or(0);
  s.hrMax = maxIntSample(h.hrSamples).value_or(0);
  // The minimum can stay none when there are no readings, whereas average and maximum drop to 0. A
  // 0 in those two can therefore mean no data.
  s.hrMin = widened(minIntSample(h.hrSamples));
  // The three HRV figures come from one source together. A minimum or maximum in the row is enough
  // to take all three from the row, so figures from samples and row are never mixed.
  if (!h.hrvSamples.empty() && !row.hrvMin && !row.hrvMax) {
    s.hrvMin = widened(minIntSample(h.hrvSamples));
    s.hrvMax = maxIntSample(h.hrvSamples).value_or(0);
    s.hrvAvg = averageIntSample(h.hrvSamples).value_or(0);
  } else {
    s.hrvAvg = row.hrvAverage.value_or(0);
    s.hrvMax = row.hrvMax.value_or(0);
    s.hrvMin = row.hrvMin;
  }
  s.breathingAvg = averageDoubleSample(h.breathingSamples).value_or(0.0);
  s.sleepScore = row.sleepScore;
  s.stressAvg = row.stressAverage;
  s.stressMin = row.stressMin;
  s.stressMax = row.stressMax;
  s.sleepScoreDuration = row.sleepScoreDuration;
  s.sleepScoreStress = row.sleepScoreStress;
  s.sleepScoreAwakeCount = row.sleepScoreAwakeCount;
  s.sleepScoreRemPercentage = row.sleepScoreRemPercentage;
  s.sleepScoreRestlessness = row.sleepScoreRestlessness;
  s.sleepScoreLightPercentage = row.sleepScoreLightPercentage;
  s.sleepScoreDeepPercentage = row.sleepScoreDeepPercentage;
  takeSeries(s, std::move(h));
  s.providerKeyOverride = buildSleepProviderKey(s.integration);
  s.providerLabelOverride = defaultSleepProviderLabel(s.integration);
  setClockFigures(s);
  return s;
}

Sleep sleepFromPolar(const PolarSleep& row, const duck::SleepSamplesData* duckDbSamples) {
  Sleep s;
  s.data = row;
  s.integration = QStringLiteral("polar");
  s.id = polarSleepId(row.date);
  s.type = QStringLiteral("sleep");
  s.date = providerCalendarDay(row.date, "date");
  s.startTime = row.startTime;
  s.endTime = row.endTime;
  setWeekday(s);
  HydratedSleepSamples h = hydrateSleepSamples(duckDbSamples, [] { return HydratedSleepSamples{}; });
  // The whole span from start to end, interruptions included: 23:00 to 07:00 gives 28800 seconds.
  s.duration = row.startTime.secsTo(row.endTime);
  s.remDuration = row.remSleep;
  s.deepSleepDuration = row.deepSleep;
  s.lightSleepDuration = row.lightSleep;
  s.awakeDuration = row.totalInterruptionDuration;
  s.unrecognizedSleepDuration = 0;
  if (row.heartRateAvg) {
    s.hrAvg = *row.heartRateAvg;
  } else if (const auto mean = meanOfSamples(h.hrSamples)) {
    s.hrAvg = static_cast<qint64>(std::trunc(*mean));
  }
  s.hrMax = maxIntSample(h.hrSamples).value_or(0);
  s.hrMin = widened(minIntSample(h.hrSamples));
  s.hrvAvg = row.hrvAvg.value_or(0);
  s.hrvMax = maxIntSample(h.hrvSamples).value_or(0);
  s.hrvMin = widened(minIntSample(h.hrvSamples));
  s.breathingAvg = row.breathingRateAvg.value_or(0.0);
  s.breathingMax = maxDoubleSample(h.breathingSamples).value_or(0.0);
  s.breathingMin = minDoubleSample(h.breathingSamples);
  s.sleepScore = row.sleepScore;
  s.readinessScore = row.nightlyRechargeStatus.value_or(0);
  s.hrSamples = std::move(h.hrSamples);
  s.hrvSamples = std::move(h.hrvSamples);
  s.breathingSamples = std::move(h.breathingSamples);
  s.hypnogram = std::move(h.sleepPhaseSamples);
  s.providerKeyOverride = buildSleepProviderKey(s.integration);
  s.providerLabelOverride = defaultSleepProviderLabel(s.integration);
  setClockFigures(s);
  return s;
}

Sleep sleepFromOura(const OuraSleep& row, const duck::SleepSamplesData* duckDbSamples) {
  Sleep s;
  s.data = row;
  s.integration = QStringLiteral("oura");
  s.id = row.id;
  s.type = row.type;
  s.date = providerCalendarDay(row.day, "day");
  s.startTime = row.bedtimeStart;
  s.endTime = row.bedtimeEnd;
  setWeekday(s);
  HydratedSleepSamples h = hydrateSleepSamples(duckDbSamples, [] { return HydratedSleepSamples{}; });
  // The row's five-minute phases stand in when the store holds none (nights stored before their
  // phases were, or no analytical store).
  if (h.sleepPhaseSamples.empty()) {
    // The cast takes the stored phase number as a SleepPhase value, so the two numberings must
    // stay aligned.
    for (const auto& p : duck::ouraPhasesFromFiveMinuteText(row.sleepPhase5Min, row.bedtimeStart))
      h.sleepPhaseSamples[p.timestamp] = static_cast<SleepPhase>(p.phase);
  }
  // 255 is Oura's mark for a step without a heart-rate reading (the saver's extremes skip it too);
  // the store keeps the items as sent.
  std::erase_if(h.hrSamples, [](const auto& sample) { return sample.second == 255; });
  s.duration = row.totalSleepDuration;
  s.totalTimeInBed = row.timeInBed;
  s.remDuration = row.remSleepDuration;
  s.deepSleepDuration = row.deepSleepDuration;
  s.lightSleepDuration = row.lightSleepDuration;
  s.awakeDuration = row.awakeTime;
  s.unrecognizedSleepDuration = 0;
  s.latency = row.latency;
  s.hrAvg = static_cast<qint64>(std::trunc(row.averageHeartRate));
  // Relies on the 255 marks having been removed above, since a single one would otherwise become
  // the night's maximum.
  s.hrMax = maxIntSample(h.hrSamples).value_or(0);
  s.hrMin = row.lowestHeartRate;
  s.hrvAvg = row.averageHrv.value_or(0);
  s.hrvMax = maxIntSample(h.hrvSamples).value_or(0);
  s.hrvMin = widened(minIntSample(h.hrvSamples));
  s.breathingAvg = row.averageBreath;
  s.sleepScore = row.sleepScore;
  s.readinessScore = row.readinessScore;
  s.hrSamples = std::move(h.hrSamples);
  s.hrvSamples = std::move(h.hrvSamples);
  s.hypnogram = std::move(h.sleepPhaseSamples);
  s.providerKeyOverride = buildSleepProviderKey(s.integration);
  s.providerLabelOverride = defaultSleepProviderLabel(s.integration);
  setClockFigures(s);
  // A sleep that begins after midnight counts from the midnight before.
  if (s.startTimeFromMidnightHours < 12) {
    // A start at 00:30 becomes 1470 minutes and 24 hours, and so sorts after one at 23:30 with
    // 1410. This has to follow setClockFigures, which would overwrite it.
    s.startTimeFromMidnightMinutes += 1440;
    s.startTimeFromMidnightHours += 24;
  }
  return s;
}

Sleep sleepFromAppleHealth(const AppleHealthSleep& row, const duck::SleepSamplesData* duckDbSamples,
                           bool processSamples) {
  Sleep s;
  Json data = Json::object();
  // Without a payload both data and extras start as an empty object. A payload that is present but
  // is no object rejects the night.
  if (row.healthDataJson) {
    auto read = readJson(row.healthDataJson->toStdString());
    if (read.isFailure() || !read.value().is_object())
      throw SleepMapError(QStringLiteral("health_data_json"), QStringLiteral("not a JSON object"));
    data = std::move(read.value());
  }
  // A copy, so the percentages from the row's columns are added here while s.data keeps the
  // payload as stored. A column replaces a payload entry of the same name.
  Json extras = data;
  if (row.remSleepPercentage) extras["rem_sleep_percentage"] = *row.remSleepPercentage;
  if (row.deepSleepPercentage) extras["deep_sleep_percentage"] = *row.deepSleepPercentage;
  if (row.lightSleepPercentage) extras["light_sleep_percentage"] = *row.lightSleepPercentage;
  if (row.awakePercentage) extras["awake_sleep_percentage"] = *row.awakePercentage;
  s.data = std::move(data);
  s.integrationData = std::move(extras);
  s.integration = QStringLiteral("apple_health");
  s.id = row.id;
  s.type = QStringLiteral("sleep");
  s.date = providerCalendarDay(row.day, "day");
  s.startTime = row.bedtimeStart;
  s.endTime = row.bedtimeEnd;
  s.weekdayNumber = s.date.date().dayOfWeek();
  static const char* const weekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  // Shifts Qt's 1 to 7 onto the array's 0 to 6: Monday gives 7 % 7 = 0, Sunday 13 % 7 = 6.
  s.weekday = QString::fromLatin1(weekdays[(s.weekdayNumber + 6) % 7]);
  HydratedSleepSamples h = hydrateSleepSamples(duckDbSamples, [&] {
    HydratedSleepSamples fallback;
    // processSamples governs only this parsing. Samples found in the store are used whatever its
    // value.
    if (processSamples && row.hypnogramJson) fallback.sleepPhaseSamples = parseAppleHealthHypnogram(*row.hypnogramJson);
    return fallback;
  });
  // The table keeps whole minutes; every consumer counts seconds.
  s.duration = row.totalSleepDuration * kSecondsPerAppleHealthMinute;
  s.remDuration = appleMinutesToSeconds(row.remSleepDuration);
  s.deepSleepDuration = appleMinutesToSeconds(row.deepSleepDuration);
  s.lightSleepDuration = appleMinutesToSeconds(row.lightSleepDuration);
  s.awakeDuration = appleMinutesToSeconds(row.awakeDuration);
  s.unrecognizedSleepDuration = appleMinutesToSeconds(row.unrecognizedSleepDuration);
  s.latency = appleMinutesToSeconds(row.latency);
  // Heart rate, HRV and breathing figures all come from the row's columns here, so they do not
  // depend on whether any samples were found.
  s.hrAvg = row.heartRateAvg.value_or(0);
  s.hrMax = row.heartRateMax.value_or(0);
  s.hrMin = row.heartRateMin;
  s.hrvAvg = row.hrvAvg.value_or(0);
  s.hrvMax = row.hrvMax.value_or(0);
  s.hrvMin = row.hrvMin;
  s.breathingAvg = row.breathingRateAvg;
  s.breathingMax = row.breathingRateMax;
  s.breathingMin = row.breathingRateMin;
  s.hrSamples = std::move(h.hrSamples);
  s.hrvSamples = std::move(h.hrvSamples);
  s.breathingSamples = std::move(h.breathingSamples);
  s.hypnogram = std::move(h.sleepPhaseSamples);
  s.spo2Samples = std::move(h.spo2Samples);
  s.deviceId = row.sourceDeviceId;
  s.providerKeyOverride = buildSleepProviderKey(s.integration, row.sourceDeviceId, row.sourceName);
  s.providerLabelOverride = buildSleepProviderLabel(s.integration, row.sourceDeviceId, row.sourceName);
  setClockFigures(s);
  // Must stay after setClockFigures, which fills both hours. The minute and second figures keep
  // their values.
  s.startTimeFromMidnightHours = 0;
  s.endTimeFromMidnightHours = 0;
  return s;
}

}  // namespace vadavuv::sleep
