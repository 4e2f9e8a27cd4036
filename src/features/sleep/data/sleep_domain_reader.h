#pragma once

#include "core/domain_reader.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::sleep {

// The metric query engine's "sleep" domain: getSleepForRangeMap's rows for the request's range,
// integrations and variables. Runs on the engine's worker; each statement takes a reader
// connection of its own from the database's pool.
class SleepDomainReader : public core::DomainReader {
 public:
  explicit SleepDomainReader(db::Database& database);
  QString domain() const override;
  core::QueryRows read(const core::DomainReadRequest& request) override;

 private:
  db::Database& database_;
};

}  // namespace vadavuv::sleep
