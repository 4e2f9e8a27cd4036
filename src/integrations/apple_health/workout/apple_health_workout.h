#pragma once

// One Apple Health workout as the system's training session: one sub-session with one lap, the
// series on one grid of whole seconds, speed in km/h (the watch's own, else from distance), pace
// in min/km, and the recording device.
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "integrations/apple_health/models/health_kit_samples.h"
#include "integrations/apple_health/workout/apple_health_workout_samples.h"

namespace vadavuv::training {
struct Device;
struct TrainingSession;
}  // namespace vadavuv::training

namespace vadavuv::integrations {

struct AppleHealthWorkoutData {
  QString id;    // sanitised source id, "_", uuid
  QString uuid;  // HealthKit's workout UUID
  QDateTime startTime;
  QDateTime endTime;
  qint64 durationSeconds = 0;
  QString type;  // "RUNNING", "SWIMMING", ...
  std::optional<qint64> totalEnergyBurned;
  std::optional<qint64> totalDistance;
  QString sourceDeviceId;
  QString sourceName;
  QString recordingMethod;
  std::optional<HealthKitWorkoutDeviceInfo> deviceInfo;
};

training::Device createDeviceFromAppleHealthWorkout(const AppleHealthWorkoutData& workout);
training::TrainingSession trainingSessionFromAppleHealthWorkoutWithSamples(const AppleHealthWorkoutData& workout,
                                                                           const AppleHealthWorkoutSamples& samples,
                                                                           qint64 deviceId);
// Metres per second between consecutive distance samples; pairs under a whole second apart are
// skipped, speeds that are negative, not numbers or 20 m/s and over are left out.
WorkoutSeries<double> calculateSpeedSamplesFromDistance(const WorkoutSeries<double>& distance);

}  // namespace vadavuv::integrations
