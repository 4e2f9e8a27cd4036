#pragma once

// One chunk of an Apple Health run: read the chosen types for the span, clean the points, and
// hand each group to its step (vitals first, since the sleep step reads them).
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "data/health/health_data_point.h"
#include "integrations/apple_health/apple_health_sync_failure.h"

namespace vadavuv::devices {
class DeviceService;
}

namespace vadavuv::integrations {

class HealthDataSource;
class SyncAppleHealthActivityUseCase;
class SyncAppleHealthVitalsUseCase;
class SyncAppleHealthSleepUseCase;

struct SyncAppleHealthOrchestratorParams {
  QDateTime startDate;
  QDateTime endDate;
  QStringList dataTypes;
  // (key, count, totalCount, statusMessage); the key is always "apple_health".
  std::function<void(const QString& key, int count, int totalCount, const QString& statusMessage)> onProgress;
};

struct SyncAppleHealthOrchestratorResult {
  std::vector<std::pair<QString, int>> recordCounts;  // in insertion order
  int getTotalCount() const;
  int countOf(const QString& key) const;
};

using AppleHealthOrchestratorOutcome = Result<SyncAppleHealthOrchestratorResult, AppleHealthSyncFailure>;

// The workout step: the WORKOUT points of a chunk to the number of sessions saved.
using AppleHealthWorkoutStep = std::function<AppleHealthSaveResult(const std::vector<health::HealthDataPoint>&)>;

class SyncAppleHealthOrchestratorUseCase {
 public:
  SyncAppleHealthOrchestratorUseCase(HealthDataSource& source, devices::DeviceService& deviceService,
                                     SyncAppleHealthSleepUseCase& sleep, SyncAppleHealthActivityUseCase& activity,
                                     SyncAppleHealthVitalsUseCase& vitals, AppleHealthWorkoutStep workouts,
                                     std::function<QDateTime()> now = {});

  AppleHealthOrchestratorOutcome call(const SyncAppleHealthOrchestratorParams& params);

  static bool isSleepDataType(const QString& type);
  static bool isActivityDataType(const QString& type);
  static bool isVitalsDataType(const QString& type);

 private:
  int processDataType(const QString& type, const std::vector<health::HealthDataPoint>& points);

  HealthDataSource& source_;
  devices::DeviceService& deviceService_;
  SyncAppleHealthSleepUseCase& sleep_;
  SyncAppleHealthActivityUseCase& activity_;
  SyncAppleHealthVitalsUseCase& vitals_;
  AppleHealthWorkoutStep workouts_;
  std::function<QDateTime()> now_;
};

}  // namespace vadavuv::integrations
