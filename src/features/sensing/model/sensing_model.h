#pragma once

#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>

namespace vadavuv::sensing {

// One vital-sign record of a day: Oura's cardiovascular age, VO2max, SpO2 and breathing
// disturbances, or Polar's bio-sensing temperatures and blood-oxygen test.
struct SensingModel {
  QDateTime date;
  QDateTime timestamp;  // the measurement's moment, the day when the provider gave none
  std::optional<double> cardiovascularAge;
  std::optional<double> vo2Max;
  std::optional<double> spo2Percentage;
  std::optional<double> breathingDisturbanceIndex;
  std::optional<double> temperatureCelsius;
  std::optional<qint64> recordingTimeDeltaMilliseconds;
  std::optional<double> sleepTimeSkinTemperatureCelsius;
  std::optional<double> deviationFromBaselineCelsius;
  std::optional<QString> testStatus;
  std::optional<qint64> bloodOxygenPercent;
  std::optional<QString> spo2Class;
  std::optional<QString> spo2ValueDeviationFromBaseline;
  std::optional<qint64> spo2QualityAveragePercent;
  std::optional<qint64> averageHeartRateBpm;
  std::optional<qint64> heartRateVariabilityMs;
  std::optional<QString> spo2HrvDeviationFromBaseline;

  // 18 entries, both times as milliseconds since the epoch, nulls kept.
  Json toMap() const;
  // "domainType": "sensing", then the 18 entries under "sensing.".
  Json toMapDomainPrefixed() const;
  // The same with both times given, for a reader that has the stored instants: a local
  // QDateTime costs a time-zone conversion each time it is asked for its instant.
  Json toMapDomainPrefixed(Json date, Json timestamp) const;
  QString toJson() const;
  QString toString() const;

  // Compares the two times and the four Oura values only.
  bool operator==(const SensingModel& other) const;
  std::size_t hash() const;
};

}  // namespace vadavuv::sensing
