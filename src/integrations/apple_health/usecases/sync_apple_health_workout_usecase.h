#pragma once

// The workout step of an Apple Health chunk: each WORKOUT point becomes a training session with
// its series. Sessions already stored with samples are left as they are (their notes, tags and
// trims stay), and a workout whose series could not be read waits for the next run.
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

#include "data/health/health_data_point.h"
#include "integrations/apple_health/apple_health_sync_failure.h"
#include "integrations/apple_health/workout/apple_health_workout.h"

namespace vadavuv::devices {
class DeviceService;
}
namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::integrations {

class AppleHealthWorkoutSampleFetcher;
class HealthDataSource;
class HealthKitBridge;
class HealthKitNativeClient;

// "RUNNING_TREADMILL" is stored as "RUNNING", the swimming kinds as "SWIMMING".
QString appleHealthWorkoutType(const QString& activityTypeName);

class AppleHealthWorkoutProcessor {
 public:
  // The workouts of the WORKOUT points, in order, each with its device info from the bridge. A
  // WORKOUT point without a workout value is logged, left out and counted in `unreadable`.
  static std::vector<AppleHealthWorkoutData> processWorkoutData(const std::vector<health::HealthDataPoint>& points,
                                                                HealthKitNativeClient& channel,
                                                                int* unreadable = nullptr);
};

struct SyncAppleHealthWorkoutParams {
  std::vector<health::HealthDataPoint> dataPoints;
  AppleHealthWorkoutSampleFetcher& sampleFetcher;
  HealthKitNativeClient& channel;
  devices::DeviceService& deviceService;
};

struct AppleHealthWorkoutServices {
  // Whether the analytical store is open (opening it when it can); the samples need it.
  std::function<bool()> samplesStoreReady;
  // The training save with samples required; throws on failure.
  std::function<void(const training::TrainingSession&)> save;
  // Ids of the Apple Health sessions stored with their samples.
  std::function<QSet<QString>()> storedWithSamples;
  // Counts the workouts that could not be saved (may be null).
  AppleHealthFailedSaves* failedSaves = nullptr;
};

class SyncAppleHealthWorkoutUseCase {
 public:
  explicit SyncAppleHealthWorkoutUseCase(AppleHealthWorkoutServices services) : services_(std::move(services)) {}
  AppleHealthSaveResult call(const SyncAppleHealthWorkoutParams& params);

 private:
  AppleHealthWorkoutServices services_;
};

// The workout step of one run: the bridge's client and the sample fetcher over the run's source
// live as long as the step.
std::function<AppleHealthSaveResult(const std::vector<health::HealthDataPoint>&)> makeAppleHealthWorkoutStep(
    HealthDataSource& source, HealthKitBridge* bridge, devices::DeviceService& devices,
    AppleHealthWorkoutServices services);

}  // namespace vadavuv::integrations
