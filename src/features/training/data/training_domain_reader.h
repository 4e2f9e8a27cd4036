#pragma once

#include "core/domain_reader.h"
#include "features/training/data/training_services.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// The metric query engine's "training" domain: one row per session from the range query, with
// date-time columns as local date-times and, for each requested sample series
// ("training.hr_samples", speed, pace, power, cadence, altitude, distance), a list of rows
// {"time": local sample time, "<name>": value} read from the analytical store in one query.
class TrainingDomainReader : public core::DomainReader {
 public:
  TrainingDomainReader(db::Database& database, TrainingServices services);
  QString domain() const override;
  core::QueryRows read(const core::DomainReadRequest& request) override;

 private:
  db::Database& database_;
  TrainingServices services_;
};

}  // namespace vadavuv::training
