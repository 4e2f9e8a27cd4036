#pragma once

#include "core/domain_reader.h"
#include "features/stress/data/garmin_stress_table.h"
#include "features/stress/data/oura_stress_table.h"
#include "features/stress/data/polar_cardio_load_table.h"
#include "features/stress/model/stress_model.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::stress {

// Rows whose date lies between start and end, both included, newest first.
std::vector<OuraStressEntity> getOuraStressEntityForRange(db::Database& database, const QDateTime& start, const QDateTime& end);
std::vector<PolarCardioLoadEntity> getPolarCardioLoadEntityForRange(db::Database& database, const QDateTime& start,
                                                                    const QDateTime& end);
std::vector<GarminStressEntity> getGarminStressForRange(db::Database& database, const QDateTime& start, const QDateTime& end);

StressModel stressFromOura(const OuraStressEntity& row);
StressModel stressFromPolar(const PolarCardioLoadEntity& row);
// Counts 60 s of stress per level above 70 and of recovery per level below 30 (whole numbers
// only); a level text that is no JSON object counts nothing.
StressModel stressFromGarmin(const GarminStressEntity& row);

// Oura's records, then Polar's, then Garmin's, each newest first; nothing merged. Database
// failures are raised.
std::vector<StressModel> getStressForRange(db::Database& database, const QDateTime& start, const QDateTime& end);

// The engine's "stress" domain: each record's prefixed map, "stress.date" as a local date-time.
class StressDomainReader : public core::DomainReader {
 public:
  explicit StressDomainReader(db::Database& database);
  QString domain() const override;
  core::QueryRows read(const core::DomainReadRequest& request) override;

  // Garmin's levels counted before, by day record, with the text they were counted from.
  class GarminLevelCounts;

 private:
  db::Database& database_;
  std::shared_ptr<GarminLevelCounts> garminCounts_;
};

}  // namespace vadavuv::stress
