#pragma once

// The system's side of the HealthKit bridge: one method call per operation about one workout,
// the reply read into records. Nothing throws: a failed call is logged and gives an empty
// result; a malformed element is logged and skipped, the rest of its series kept.
#include <QHash>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

#include "integrations/apple_health/models/health_kit_samples.h"

namespace vadavuv::integrations {

class HealthKitBridge;

class HealthKitNativeClient {
 public:
  // The channel's name, as the host's bridge registers it.
  static QString channelName() { return QStringLiteral("com.vadavuv/healthkit"); }

  explicit HealthKitNativeClient(HealthKitBridge* bridge) : bridge_(bridge) {}

  std::vector<HealthKitHeartRateSample> fetchWorkoutHeartRate(const QString& uuid);
  std::vector<HealthKitRunningSpeed> fetchRunningSpeed(const QString& uuid);
  std::vector<HealthKitCyclingSpeed> fetchCyclingSpeed(const QString& uuid);
  std::vector<HealthKitCyclingCadence> fetchCyclingCadence(const QString& uuid);
  std::vector<HealthKitPowerSample> fetchRunningPower(const QString& uuid);
  std::vector<HealthKitPowerSample> fetchCyclingPower(const QString& uuid);
  std::vector<HealthKitRunningStrideLength> fetchRunningStrideLength(const QString& uuid);
  std::vector<HealthKitRunningGroundContactTime> fetchRunningGroundContactTime(const QString& uuid);
  std::vector<HealthKitRunningVerticalOscillation> fetchRunningVerticalOscillation(const QString& uuid);
  std::vector<HealthKitPhysicalEffort> fetchPhysicalEffort(const QString& uuid);
  std::vector<HealthKitEstimatedWorkoutEffortScore> fetchEstimatedWorkoutEffortScore(const QString& uuid);
  std::vector<HealthKitWorkoutEffortScore> fetchWorkoutEffortScore(const QString& uuid);
  std::vector<HealthKitVO2Max> fetchVO2Max(const QString& uuid);
  std::vector<HealthKitLocation> fetchRouteForWorkout(const QString& uuid);
  std::optional<HealthKitWorkoutDeviceInfo> fetchWorkoutDeviceInfo(const QString& uuid);

  // Why the bridge refused the workout's replies for good (an id that is none, a reply file past
  // its bounds), when it did: such a workout cannot be imported whole.
  std::optional<QString> refusal(const QString& uuid) const;
  // A new import asks again (the exporter may have mended the files).
  void clearRefusals() { refusals_.clear(); }

 private:
  template <class Record>
  std::vector<Record> fetchList(const char* method, const QString& failure, const QString& uuid);

  void noteRefusal(const QString& uuid, const std::exception& e);

  HealthKitBridge* bridge_;
  QHash<QString, QString> refusals_;
};

}  // namespace vadavuv::integrations
