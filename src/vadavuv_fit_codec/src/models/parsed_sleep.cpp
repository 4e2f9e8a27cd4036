/*
 * Converts sleep, daily activity and device results to JSON and to short texts for display. Each
 * toJson builds one flat object, with the device and the sample series nested inside it. Times
 * pass through two formatters, one for JSON and one for toString, and both show local time.
 * Optional values and sample series go through shared templates, so that they take the same form
 * in both reports.
 */
#include "vadavuv_fit_codec/src/models/parsed_sleep.h"

namespace vadavuv::fit {

QString parsedSleepPhaseName(ParsedSleepPhase phase) {
  switch (phase) {
    case ParsedSleepPhase::rem: return QStringLiteral("rem");
    case ParsedSleepPhase::deep: return QStringLiteral("deep");
    case ParsedSleepPhase::light: return QStringLiteral("light");
    // Awake leaves the switch for the return below, which also answers for a value outside the
    // enumeration.
    case ParsedSleepPhase::awake: break;
  }
  return QStringLiteral("awake");
}

// The text carries no zone offset, so the same instant reads differently on machines in different
// time zones: 22:00 UTC becomes 23:00 where local time is one hour ahead.
QString wellnessIsoText(const QDateTime& time) {
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

namespace {

QString wellnessDefaultText(const QDateTime& time) {
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// An empty optional becomes a default Json value, so the key is still written and a reader can
// tell a missing reading from a zero.
template <class T>
Json wellnessOptional(const std::optional<T>& v) {
  return v ? Json(*v) : Json();
}

template <class T>
Json wellnessSamples(const OrderedSamples<T>& samples) {
  Json out = Json::object();
  // The formatted time is the key, so its milliseconds matter: OrderedSamples tells readings apart
  // by millisecond, and a text cut to seconds would let readings at 10:00:00.100 and 10:00:00.900
  // overwrite each other.
  for (const auto& [t, v] : samples.entries()) out[wellnessIsoText(t).toStdString()] = v;
  return out;
}

}  // namespace

Json ParsedDevice::toJson() const {
  Json out = Json::object();
  out["manufacturer"] = manufacturer.toStdString();
  out["product"] = product.toStdString();
  out["serialNumber"] = serialNumber.toStdString();
  out["deviceType"] = deviceType.toStdString();
  return out;
}

QString ParsedDevice::toString() const {
  // Passing the three texts in one arg call replaces the places in a single pass, so a "%2" inside
  // a manufacturer name stays as it is. Chained calls would substitute into it.
  return QStringLiteral("ParsedDevice(%1, %2, %3)").arg(manufacturer, product, serialNumber);
}

Json ParsedSleep::toJson() const {
  Json out = Json::object();
  out["id"] = id.toStdString();
  out["date"] = wellnessIsoText(date).toStdString();
  out["integration"] = integration.toStdString();
  out["device"] = device.toJson();
  out["startTime"] = wellnessIsoText(startTime).toStdString();
  out["endTime"] = wellnessIsoText(endTime).toStdString();
  // Integer division drops the remainder: a count of 5999 is written as 5.
  out["duration"] = static_cast<std::int64_t>(duration.count() / 1000);
  // The average and maximum are written directly and so always hold a number, while the minimum
  // may be missing and goes through wellnessOptional. The same split holds for the hrv values.
  out["hrAverage"] = hrAverage;
  out["hrMax"] = hrMax;
  out["hrMin"] = wellnessOptional(hrMin);
  out["hrvAverage"] = hrvAverage;
  out["hrvMax"] = hrvMax;
  out["hrvMin"] = wellnessOptional(hrvMin);
  out["remSleepDuration"] = wellnessOptional(remSleepDuration);
  out["deepSleepDuration"] = wellnessOptional(deepSleepDuration);
  out["lightSleepDuration"] = wellnessOptional(lightSleepDuration);
  out["awakeDuration"] = wellnessOptional(awakeDuration);
  out["breathingMax"] = wellnessOptional(breathingMax);
  out["breathingMin"] = wellnessOptional(breathingMin);
  out["breathingAverage"] = breathingAverage;
  out["spo2Max"] = wellnessOptional(spo2Max);
  out["spo2Min"] = wellnessOptional(spo2Min);
  out["spo2Average"] = wellnessOptional(spo2Average);
  out["stressMax"] = wellnessOptional(stressMax);
  out["stressMin"] = wellnessOptional(stressMin);
  out["stressAverage"] = wellnessOptional(stressAverage);
  out["sleepScore"] = wellnessOptional(sleepScore);
  out["readinessScore"] = wellnessOptional(readinessScore);
  out["latency"] = wellnessOptional(latency);
  out["hrSamples"] = wellnessSamples(hrSamples);
  out["hrvSamples"] = wellnessSamples(hrvSamples);
  out["breathingSamples"] = wellnessSamples(breathingSamples);
  out["spo2Samples"] = wellnessSamples(spo2Samples);
  out["stressSamples"] = wellnessSamples(stressSamples);
  Json phases = Json::object();
  // The phases are enumeration values and must be written by name, so this loop stands in for
  // wellnessSamples while using the same time keys.
  for (const auto& [t, p] : hypnogram.entries()) phases[wellnessIsoText(t).toStdString()] = parsedSleepPhaseName(p).toStdString();
  out["hypnogram"] = phases;
  out["overallSleepScore"] = wellnessOptional(overallSleepScore);
  out["sleepQualityScore"] = wellnessOptional(sleepQualityScore);
  out["sleepRecoveryScore"] = wellnessOptional(sleepRecoveryScore);
  out["sleepDurationScore"] = wellnessOptional(sleepDurationScore);
  out["deepSleepScore"] = wellnessOptional(deepSleepScore);
  out["lightSleepScore"] = wellnessOptional(lightSleepScore);
  out["remSleepScore"] = wellnessOptional(remSleepScore);
  out["combinedAwakeScore"] = wellnessOptional(combinedAwakeScore);
  out["awakeTimeScore"] = wellnessOptional(awakeTimeScore);
  out["awakeningsCountScore"] = wellnessOptional(awakeningsCountScore);
  out["sleepRestlessnessScore"] = wellnessOptional(sleepRestlessnessScore);
  out["interruptionsScore"] = wellnessOptional(interruptionsScore);
  out["awakeningsCount"] = wellnessOptional(awakeningsCount);
  out["averageStressDuringSleep"] = wellnessOptional(averageStressDuringSleep);
  return out;
}

QString ParsedSleep::toString() const {
  // These times use a space where the JSON form has a "T", so this text should not be matched
  // against JSON keys.
  return QStringLiteral("ParsedSleep(%1, %2 - %3)").arg(id, wellnessDefaultText(startTime), wellnessDefaultText(endTime));
}

// No scalar here goes through wellnessOptional, so a total that was never set is written as
// whatever the member holds, not as a missing value. A member changed to an optional would need
// that wrapper.
Json ParsedDailyActivity::toJson() const {
  Json out = Json::object();
  out["summaryId"] = summaryId.toStdString();
  out["date"] = wellnessIsoText(date).toStdString();
  out["steps"] = steps;
  out["distanceInMeters"] = distanceInMeters;
  out["activeTimeInSeconds"] = activeTimeInSeconds;
  out["activeKilocalories"] = activeKilocalories;
  out["bmrKilocalories"] = bmrKilocalories;
  out["minHeartRateInBeatsPerMinute"] = minHeartRateInBeatsPerMinute;
  out["maxHeartRateInBeatsPerMinute"] = maxHeartRateInBeatsPerMinute;
  out["averageHeartRateInBeatsPerMinute"] = averageHeartRateInBeatsPerMinute;
  out["moderateIntensityDurationInSeconds"] = moderateIntensityDurationInSeconds;
  out["vigorousIntensityDurationInSeconds"] = vigorousIntensityDurationInSeconds;
  out["floorsClimbed"] = floorsClimbed;
  out["hrSamples"] = wellnessSamples(hrSamples);
  // The samples are assigned to Json as they are, so their value type must convert to it without a
  // name lookup like that of the sleep phases.
  out["activityClassSamples"] = wellnessSamples(activityClassSamples);
  out["averageStressLevel"] = averageStressLevel;
  out["maxStressLevel"] = maxStressLevel;
  out["restStressDurationInSeconds"] = restStressDurationInSeconds;
  out["activityStressDurationInSeconds"] = activityStressDurationInSeconds;
  return out;
}

QString ParsedDailyActivity::toString() const {
  return QStringLiteral("ParsedDailyActivity(%1, %2)").arg(summaryId, wellnessDefaultText(date));
}

}  // namespace vadavuv::fit
