#pragma once

// The records the HealthKit bridge's replies are read into. Each has fromJson (throws
// std::invalid_argument for a malformed map), toJson with the same keys (times as local ISO-8601
// without an offset) and a one-line text form for logs.
#include <QDateTime>
#include <QString>

#include <optional>

#include "utils/json.h"

namespace vadavuv::integrations {

// A "timestamp" text as local time (a text without offset is read as local time).
QDateTime parseHealthKitTimestamp(const Json& map);
// A number, whole or real, under the key.
double requireHealthKitDouble(const Json& map, const char* key);

#define VADAVUV_HEALTHKIT_SAMPLE(Name, Field, Type)         \
  struct Name {                                             \
    QDateTime timestamp;                                    \
    Type Field{};                                           \
    static constexpr const char* key = #Field;              \
    static Name fromJson(const Json& map);                  \
    Json toJson() const;                                    \
    QString toString() const;                               \
  };

VADAVUV_HEALTHKIT_SAMPLE(HealthKitHeartRateSample, bpm, int)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitRunningSpeed, speedMetersPerSecond, double)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitCyclingSpeed, speedMetersPerSecond, double)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitCyclingCadence, cadenceRpm, double)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitRunningStrideLength, strideMeters, double)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitRunningGroundContactTime, contactTimeMs, double)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitRunningVerticalOscillation, oscillationMm, double)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitPhysicalEffort, physicalEffort, double)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitEstimatedWorkoutEffortScore, estimatedEffortScore, double)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitWorkoutEffortScore, effortScore, double)
VADAVUV_HEALTHKIT_SAMPLE(HealthKitVO2Max, vo2Max, double)
#undef VADAVUV_HEALTHKIT_SAMPLE

struct HealthKitPowerSample {
  QDateTime timestamp;
  double powerWatts = 0.0;
  std::optional<double> cadenceRpm;
  static HealthKitPowerSample fromJson(const Json& map);
  Json toJson() const;
  QString toString() const;
};

struct HealthKitLocation {
  QDateTime timestamp;
  double latitude = 0.0;
  double longitude = 0.0;
  std::optional<double> altitude;
  static HealthKitLocation fromJson(const Json& map);
  Json toJson() const;
  QString toString() const;
};

struct HealthKitWorkoutDeviceInfo {
  std::optional<QString> productType, bundleId, sourceName, osVersion, deviceName, deviceModel, deviceManufacturer,
      hardwareVersion, softwareVersion, localIdentifier;
  static HealthKitWorkoutDeviceInfo fromJson(const Json& map);
  Json toJson() const;
  QString toString() const;
};

}  // namespace vadavuv::integrations
