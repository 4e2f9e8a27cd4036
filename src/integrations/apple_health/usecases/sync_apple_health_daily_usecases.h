#pragma once

// The daily-data steps of an Apple Health chunk: activity sums, vital-sign rows and sleep
// sessions, each written to its relational table (sleep samples to the analytical store too).
#include <vector>

#include "data/health/health_data_point.h"
#include "integrations/apple_health/apple_health_sync_failure.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::devices {
class DeviceService;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::integrations {

struct SyncAppleHealthActivityParams {
  std::vector<health::HealthDataPoint> dataPoints;
  devices::DeviceService& deviceService;
};
using SyncAppleHealthVitalsParams = SyncAppleHealthActivityParams;
using SyncAppleHealthSleepParams = SyncAppleHealthActivityParams;

// One row per source and day, written 25 at a time, each batch a savepoint of one transaction per
// call (row by row after a failed batch).
class SyncAppleHealthActivityUseCase {
 public:
  // `failedSaves` (may be null) counts the rows that could not be written.
  explicit SyncAppleHealthActivityUseCase(db::Database& database, AppleHealthFailedSaves* failedSaves = nullptr)
      : database_(database), failedSaves_(failedSaves) {}
  AppleHealthSaveResult call(const SyncAppleHealthActivityParams& params);

 private:
  db::Database& database_;
  AppleHealthFailedSaves* failedSaves_;
};

// One row per point, written 50 at a time, each batch a savepoint of one transaction per call
// (row by row after a failed batch).
class SyncAppleHealthVitalsUseCase {
 public:
  // `failedSaves` (may be null) counts the rows that could not be written.
  explicit SyncAppleHealthVitalsUseCase(db::Database& database, AppleHealthFailedSaves* failedSaves = nullptr)
      : database_(database), failedSaves_(failedSaves) {}
  AppleHealthSaveResult call(const SyncAppleHealthVitalsParams& params);

 private:
  db::Database& database_;
  AppleHealthFailedSaves* failedSaves_;
};

// Sleep sessions with heart-rate, HRV and breathing figures from the stored vitals, written 20
// per transaction; each session's stage and vital samples go to the analytical store. A night
// saved again (a chunk boundary, a second run) replaces the stored session of the same source
// that overlaps it, rows and samples together.
class SyncAppleHealthSleepUseCase {
 public:
  SyncAppleHealthSleepUseCase(db::Database& database, duck::DuckDBService* samples,
                              AppleHealthFailedSaves* failedSaves = nullptr)
      : database_(database), samples_(samples), failedSaves_(failedSaves) {}
  AppleHealthSaveResult call(const SyncAppleHealthSleepParams& params);

 private:
  db::Database& database_;
  duck::DuckDBService* samples_;
  AppleHealthFailedSaves* failedSaves_;
};

}  // namespace vadavuv::integrations
