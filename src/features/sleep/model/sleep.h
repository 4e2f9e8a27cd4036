#pragma once

// The one in-memory form of a night (or nap) of sleep, whatever provider it came from. Mapped
// from the provider rows (sleep_mappers.h), returned by the sleep queries, and seen by the metric
// query engine in its domain-prefixed map form.
#include "data/duckdb/sleep/sleep_samples.h"
#include "features/sleep/data/apple_health_sleep_table.h"
#include "features/sleep/data/garmin_sleep_table.h"
#include "features/sleep/data/intervals_sleep_table.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "features/sleep/data/polar_sleep_table.h"
#include "features/training/model/session_device.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

namespace vadavuv::sleep {

// rem 0, deep 1, light 2, awake 3: the ordinals of the plain map form.
using SleepPhase = duck::SleepPhase;

// How a sleep metric definition's column is read.
enum class SleepMetricValueType { stringType, intType, doubleType, dateTimeType, boolType };

// "SleepPhase.rem", "SleepMetricValueType.intType".
QString toString(SleepPhase phase);
QString toString(SleepMetricValueType type);

// Instant -> value; each hypnogram entry holds until the next instant.
using IntSleepSeries = std::map<QDateTime, int>;
using RealSleepSeries = std::map<QDateTime, double>;
using Hypnogram = std::map<QDateTime, SleepPhase>;

// The record a sleep was made from: a provider row, or a plain map (Intervals.icu wellness, Apple
// Health's decoded source description). Empty for a record read back from a map without one.
using SleepData = std::variant<std::monostate, OuraSleep, PolarSleep, GarminSleep, AppleHealthSleep,
                               IntervalsSleepEntity, Json>;

// A provider row in its own JSON form, a map as it is, null for none.
Json sleepDataToJson(const SleepData& data);

// A map that cannot be read into a Sleep: the key and what was wrong with its value.
class SleepMapError : public std::runtime_error {
 public:
  SleepMapError(const QString& key, const QString& reason);
  const QString& key() const { return key_; }

 private:
  QString key_;
};

struct Sleep {
  SleepData data;
  // Provider-specific extras under snake_case names.
  std::optional<Json> integrationData;
  QString integration;  // "polar", "oura", "garmin", "apple_health" or "intervals"
  QString id;
  QString type;
  QDateTime date;  // the provider's calendar day, at local midnight
  QDateTime startTime;
  QDateTime endTime;
  qint64 startTimeFromMidnightMinutes = 0;
  qint64 startTimeFromMidnightSeconds = 0;
  qint64 endTimeFromMidnightMinutes = 0;
  qint64 endTimeFromMidnightSeconds = 0;
  qint64 startTimeFromMidnightHours = 0;
  qint64 endTimeFromMidnightHours = 0;
  // Seconds; records mapped from Apple Health rows carry the table's minutes.
  qint64 duration = 0;
  qint64 hrAvg = 0;
  qint64 hrMax = 0;
  std::optional<qint64> hrMin;
  qint64 hrvAvg = 0;
  qint64 hrvMax = 0;
  std::optional<qint64> hrvMin;
  std::optional<qint64> remDuration;
  std::optional<qint64> deepSleepDuration;
  std::optional<qint64> lightSleepDuration;
  std::optional<qint64> awakeDuration;
  std::optional<qint64> unrecognizedSleepDuration = 0;
  std::optional<double> breathingMax;
  std::optional<double> breathingMin;
  std::optional<double> breathingAvg;
  std::optional<qint64> sleepScore;
  std::optional<qint64> readinessScore;
  std::optional<qint64> latency;
  QString weekday;         // "Monday"
  qint64 weekdayNumber = 0;  // 1 Monday .. 7 Sunday
  std::optional<QString> deviceId;  // the provider's identifier of the recording device
  std::optional<training::Device> device;
  IntSleepSeries hrSamples;
  IntSleepSeries hrvSamples;
  RealSleepSeries breathingSamples;
  Hypnogram hypnogram;
  IntSleepSeries spo2Samples;
  IntSleepSeries stressSamples;
  std::optional<qint64> stressAvg;
  std::optional<qint64> stressMin;
  std::optional<qint64> stressMax;
  std::optional<qint64> unmeasurableSleepDuration;
  std::optional<qint64> totalNapDuration;
  std::optional<qint64> startTimeOffsetInSeconds;
  std::optional<qint64> totalTimeInBed;
  std::optional<QString> sleepScoreDuration;
  std::optional<QString> sleepScoreStress;
  std::optional<QString> sleepScoreAwakeCount;
  std::optional<QString> sleepScoreRemPercentage;
  std::optional<QString> sleepScoreRestlessness;
  std::optional<QString> sleepScoreLightPercentage;
  std::optional<QString> sleepScoreDeepPercentage;
  std::optional<QString> providerKeyOverride;
  std::optional<QString> providerLabelOverride;

  QString providerKey() const;
  QString providerLabel() const;

  // The plain snake_case form: 57 keys, date-times as epoch milliseconds, series as maps from
  // ISO text to value (phases as ordinals), "device_id" the device record's id.
  Json toMap() const;
  // The metric query's form: "domainType" "sleep", every plain key but "integration_data" under
  // "sleep.", the integration data's entries, and "sleep.calendar_date" last. Series are lists of
  // rows {"time": date-time value, "<sleep.key>": value} (phases as ordinals).
  Json toMapDomainPrefixed() const;
  // JSON text of toMap, the source record in its own JSON form.
  QString toJson() const;
  QString toString() const;

  // Reads toMapDomainPrefixed's form back; throws SleepMapError (sleep_map_readers.cpp).
  static Sleep fromDomainPrefixedMap(const Json& map);

  // 38 fields take part (see sleep.cpp); the extras, stress and overrides do not.
  bool operator==(const Sleep& other) const;
  std::size_t hash() const;
};

// "integration:<code>", or for Apple Health "apple_health:<source id, else source name>", each
// segment normalised.
QString buildSleepProviderKey(const QString& integration, const std::optional<QString>& sourceId = std::nullopt,
                              const std::optional<QString>& sourceName = std::nullopt);
// The provider's label, or for Apple Health "Apple Health / <source name, else id, else Unknown Source>".
QString buildSleepProviderLabel(const QString& integration, const std::optional<QString>& sourceId = std::nullopt,
                                const std::optional<QString>& sourceName = std::nullopt);
QString defaultSleepProviderLabel(const QString& integration);
// Trimmed; runs outside [A-Za-z0-9_-] become "_", repeats collapse, no "_" at the ends; "unknown"
// for a blank segment.
QString normalizeProviderKeySegment(const QString& segment);

// "YYYY-MM-DD" of the date's calendar day.
QString sleepCalendarDateString(const QDateTime& date);
// "H:MM:SS" of whole seconds (truncated), padded to 8 characters ("01:01:01"); "0" for NaN.
QString sleepDurationInReadableFormat(double seconds);

// ISO-8601 text of an instant in its own zone ("2024-03-10T23:00:00.000", "...Z" for UTC).
QString sleepIsoText(const QDateTime& instant);

}  // namespace vadavuv::sleep
