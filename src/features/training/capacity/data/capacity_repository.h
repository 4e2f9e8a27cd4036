#pragma once

#include "utils/uuid.h"

#include <QString>

#include <optional>
#include <vector>

class QDateTime;

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// The capacity estimates (`capacity_estimates`), appended one row per estimate. Failures are not
// caught.
class CapacityRepository {
 public:
  CapacityRepository(db::Database& database, Uuid uuid);

  // The VO2max values of the ten most recent sessions that have one, oldest first.
  std::vector<double> getRecentSessionVo2MaxValues();
  void insertEstimate(const QString& metricType, const QDateTime& recordedAt, const std::optional<QString>& sessionId,
                      const QString& source, double value);

 private:
  db::Database& database_;
  Uuid uuid_;
};

}  // namespace vadavuv::training
