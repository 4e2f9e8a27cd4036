/*
 * Turns the maps the HealthKit bridge replies with into typed records, and those records back into
 * JSON or a line of log text. Every sample's fromJson goes through the same two checks, one for
 * the timestamp and one for a required number, and both throw with the whole map in the message.
 * Records with a time and one number are generated by a macro; power, location and device info are
 * written by hand because they have optional fields. No state is kept between calls.
 */
#include "integrations/apple_health/models/health_kit_samples.h"

#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "utils/unity_id.h"

namespace vadavuv::integrations {

namespace {
namespace VADAVUV_UNITY_ID {

std::string mapText(const Json& map) { return map.dump(); }

// The local time spec makes Qt write no offset, and parseHealthKitTimestamp reads such a text as
// local, so a written record reads back as the same instant only under the same time zone.
// Milliseconds are kept.
std::string localIso(const QDateTime& t) { return t.toLocalTime().toString(Qt::ISODateWithMs).toStdString(); }

// Absent, null and wrongly typed values all give nullopt here, so a bad optional value never costs
// the record.
std::optional<double> optionalDouble(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// QString::number defaults to six significant digits, so 52.520008 prints as 52.52 and 1234567 as
// 1.23457e+06. That suits log text only; toJson writes the number itself.
QString numberText(double v) { return QString::number(v); }

}  // namespace VADAVUV_UNITY_ID
}  // namespace

// An element that is not a map finds no key, so it ends in the same exception as a missing
// timestamp.
QDateTime parseHealthKitTimestamp(const Json& map) {
  const auto it = map.find("timestamp");
  if (it == map.end() || !it->is_string()) {
    throw std::invalid_argument("Missing or invalid timestamp: " + VADAVUV_UNITY_ID::mapText(map));
  }
  // A text with an offset or Z keeps its instant and is then shown in local time: 10:00:00Z
  // becomes 12:00 where local time is two hours ahead of UTC.
  const QDateTime t = QDateTime::fromString(QString::fromStdString(it->get<std::string>()), Qt::ISODateWithMs);
  if (!t.isValid()) throw std::invalid_argument("Missing or invalid timestamp: " + VADAVUV_UNITY_ID::mapText(map));
  return t.toLocalTime();
}

double requireHealthKitDouble(const Json& map, const char* key) {
  const auto it = map.find(key);
  // Integers and reals both pass; a number sent as text, such as "72", does not.
  if (it == map.end() || !it->is_number()) {
    throw std::invalid_argument(std::string("Missing or invalid ") + key + ": " + VADAVUV_UNITY_ID::mapText(map));
  }
  return it->get<double>();
}

// A whole field: rounded, refused past what an int holds rather than wrapped.
int healthKitWhole(const Json& map, const char* key) {
  // Halves round away from zero: 71.5 gives 72.
  const double rounded = std::round(requireHealthKitDouble(map, key));
  // The negated comparison also refuses NaN, for which every comparison is false. It has to come
  // before the cast, since converting a double outside int's range is undefined. 2147483647.4
  // rounds down and passes, 2147483647.5 rounds up and throws.
  if (!(std::fabs(rounded) <= 2'147'483'647.0)) throw std::invalid_argument(std::string(key) + " is outside the range of its field");
  return static_cast<int>(rounded);
}

// Field must be the member the header's macro declares for Name, since key, the JSON name, is made
// from it there. The member's type picks the reader: int is rounded and range-checked, anything
// else is stored as read. Unit appears only in the log text and carries its own leading space.
#define VADAVUV_HEALTHKIT_SAMPLE_IMPL(Name, Field, Unit)                                                   \
  Name Name::fromJson(const Json& map) {                                                                   \
    Name s;                                                                                                \
    s.timestamp = parseHealthKitTimestamp(map);                                                            \
    using FieldType = decltype(s.Field);                                                                   \
    if constexpr (std::is_same_v<FieldType, int>) {                                                        \
      s.Field = healthKitWhole(map, key);                                                                  \
    } else {                                                                                               \
      s.Field = requireHealthKitDouble(map, key);                                                          \
    }                                                                                                      \
    return s;                                                                                              \
  }                                                                                                        \
  Json Name::toJson() const {                                                                              \
    Json j = Json::object();                                                                               \
    j["timestamp"] = VADAVUV_UNITY_ID::localIso(timestamp);                                                \
    j[key] = Field;                                                                                        \
    return j;                                                                                              \
  }                                                                                                        \
  QString Name::toString() const {                                                                         \
    return QStringLiteral(#Name "(timestamp: %1, %2: %3%4)")                                               \
        .arg(timestamp.toString(Qt::ISODateWithMs), QString::fromLatin1(key), VADAVUV_UNITY_ID::numberText(Field), \
             QStringLiteral(Unit));                                                                        \
  }

// Only bpm is an int, so a heart rate of 71.6 is stored as 72 while the other records keep their
// fractions.
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitHeartRateSample, bpm, " bpm")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitRunningSpeed, speedMetersPerSecond, " m/s")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitCyclingSpeed, speedMetersPerSecond, " m/s")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitCyclingCadence, cadenceRpm, " RPM")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitRunningStrideLength, strideMeters, " m")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitRunningGroundContactTime, contactTimeMs, " ms")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitRunningVerticalOscillation, oscillationMm, " mm")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitPhysicalEffort, physicalEffort, "")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitEstimatedWorkoutEffortScore, estimatedEffortScore, "")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitWorkoutEffortScore, effortScore, "")
VADAVUV_HEALTHKIT_SAMPLE_IMPL(HealthKitVO2Max, vo2Max, " mL/kg/min")
#undef VADAVUV_HEALTHKIT_SAMPLE_IMPL

HealthKitPowerSample HealthKitPowerSample::fromJson(const Json& map) {
  HealthKitPowerSample s;
  s.timestamp = parseHealthKitTimestamp(map);
  s.powerWatts = requireHealthKitDouble(map, "powerWatts");
  // Power without a usable cadence is still a valid sample.
  s.cadenceRpm = VADAVUV_UNITY_ID::optionalDouble(map, "cadenceRpm");
  return s;
}

Json HealthKitPowerSample::toJson() const {
  Json j = Json::object();
  j["timestamp"] = VADAVUV_UNITY_ID::localIso(timestamp);
  j["powerWatts"] = powerWatts;
  // Left out rather than written as null when there is none; reading it back gives an empty
  // optional again.
  if (cadenceRpm) j["cadenceRpm"] = *cadenceRpm;
  return j;
}

QString HealthKitPowerSample::toString() const {
  QString text = QStringLiteral("HealthKitPowerSample(timestamp: %1, power: %2W")
                     .arg(timestamp.toString(Qt::ISODateWithMs), VADAVUV_UNITY_ID::numberText(powerWatts));
  if (cadenceRpm) text += QStringLiteral(", cadence: %1RPM").arg(VADAVUV_UNITY_ID::numberText(*cadenceRpm));
  return text + QLatin1Char(')');
}

HealthKitLocation HealthKitLocation::fromJson(const Json& map) {
  // Rethrown so that the message names the record as well as the field that failed.
  try {
    HealthKitLocation l;
    l.timestamp = parseHealthKitTimestamp(map);
    l.latitude = requireHealthKitDouble(map, "latitude");
    l.longitude = requireHealthKitDouble(map, "longitude");
    // Only an absent or null altitude counts as none. Any other value that is not a number refuses
    // the whole location, stricter than the cadence of a power sample.
    if (const auto it = map.find("altitude"); it != map.end() && !it->is_null()) {
      l.altitude = requireHealthKitDouble(map, "altitude");
    }
    return l;
  } catch (const std::exception& e) {
    throw std::invalid_argument("Invalid HealthKitLocation data: " + VADAVUV_UNITY_ID::mapText(map) + ", error: " + e.what());
  }
}

Json HealthKitLocation::toJson() const {
  Json j = Json::object();
  j["timestamp"] = VADAVUV_UNITY_ID::localIso(timestamp);
  j["latitude"] = latitude;
  j["longitude"] = longitude;
  // Tests whether there is a value, not the value itself, so an altitude of 0 is still written.
  if (altitude) j["altitude"] = *altitude;
  return j;
}

QString HealthKitLocation::toString() const {
  return QStringLiteral("HealthKitLocation(timestamp: %1, lat: %2, lng: %3, altitude: %4)")
      .arg(timestamp.toString(Qt::ISODateWithMs), VADAVUV_UNITY_ID::numberText(latitude), VADAVUV_UNITY_ID::numberText(longitude),
           altitude ? VADAVUV_UNITY_ID::numberText(*altitude) + QStringLiteral("m") : QStringLiteral("none"));
}

// The one list both fromJson and toJson expand, so the two cannot drift apart. Each entry must be
// an optional text member of the struct, and its name is also the JSON key.
#define VADAVUV_HEALTHKIT_DEVICE_FIELDS(X)                                                                         \
  X(productType) X(bundleId) X(sourceName) X(osVersion) X(deviceName) X(deviceModel) X(deviceManufacturer) \
      X(hardwareVersion) X(softwareVersion) X(localIdentifier)

HealthKitWorkoutDeviceInfo HealthKitWorkoutDeviceInfo::fromJson(const Json& map) {
  // Needed because every field is optional: without it a list or a number would pass as a device
  // with nothing known.
  if (!map.is_object()) throw std::invalid_argument("Device info is not a map: " + VADAVUV_UNITY_ID::mapText(map));
  HealthKitWorkoutDeviceInfo d;
#define VADAVUV_HK_READ(f)                                                                                 \
  if (const auto it = map.find(#f); it != map.end() && !it->is_null()) {                                  \
    if (!it->is_string())                                                                                  \
      throw std::invalid_argument("Invalid " #f " in device info: " + VADAVUV_UNITY_ID::mapText(map));     \
    d.f = QString::fromStdString(it->get<std::string>());                                                  \
  }
  VADAVUV_HEALTHKIT_DEVICE_FIELDS(VADAVUV_HK_READ)
#undef VADAVUV_HK_READ
  return d;
}

Json HealthKitWorkoutDeviceInfo::toJson() const {
  Json j = Json::object();
// Every key is written, with null for a missing value, which fromJson skips. An empty text stays a
// text and is not turned into null.
#define VADAVUV_HK_WRITE(f) j[#f] = f ? Json(f->toStdString()) : Json(nullptr);
  VADAVUV_HEALTHKIT_DEVICE_FIELDS(VADAVUV_HK_WRITE)
#undef VADAVUV_HK_WRITE
  return j;
}

QString HealthKitWorkoutDeviceInfo::toString() const {
  // The first field present wins, even if its text is empty: with no localIdentifier but a
  // productType, the productType is shown twice in the line.
  const QString identifier = localIdentifier ? *localIdentifier
                             : productType   ? *productType
                             : sourceName    ? *sourceName
                                             : QStringLiteral("unknown");
  return QStringLiteral("HealthKitWorkoutDeviceInfo(productType: %1, sourceName: %2, identifier: %3)")
      .arg(productType.value_or(QStringLiteral("none")), sourceName.value_or(QStringLiteral("none")), identifier);
}

}  // namespace vadavuv::integrations
