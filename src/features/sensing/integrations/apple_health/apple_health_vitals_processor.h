#pragma once

// Apple Health vital-sign points as rows of apple_health_vitals: one row per point, written in
// batches, read back per range and summed up per day.
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "data/health/health_data_point.h"
#include "features/sensing/data/apple_health_vitals_table.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::sensing {

class AppleHealthVitalsProcessor {
 public:
  // One insert record per point, in input order; the device is left for the caller. Throws for
  // a point whose value is not numeric.
  static std::vector<AppleHealthVitalsCompanion> processVitalsData(const std::vector<health::HealthDataPoint>& points);
};

// The stored data type of a type name ("HEART_RATE_VARIABILITY_SDNN" gives "hrv_sdnn").
QString mapHealthDataTypeToString(const QString& typeName);

// Inserts (or replaces by id) the records in one transaction: all of them or none.
std::function<void(const std::vector<AppleHealthVitalsCompanion>&)> batchSaveAppleHealthVitalsToDb(db::Database& database);

// The rows from `start` to `end` plus 24 hours (both included), of one data type when given,
// oldest first.
std::function<std::vector<AppleHealthVital>(const QDateTime& start, const QDateTime& end,
                                            const std::optional<QString>& dataType)>
getAppleHealthVitalsForRange(db::Database& database);

// Average, extremes and number of one day's values of one vital kind; empty for no rows.
struct DailyVitalStats {
  double average = 0.0;
  double min = 0.0;
  double max = 0.0;
  int count = 0;
  int samples = 0;
};
std::optional<DailyVitalStats> calculateDailyVitalStats(const std::vector<AppleHealthVital>& rows);
std::optional<DailyVitalStats> calculateDailyVitalStats(std::vector<double> values);

}  // namespace vadavuv::sensing
