#pragma once

#include "core/domain_reader.h"
#include "features/sensing/data/oura_sensing_table.h"
#include "features/sensing/data/polar_sensing_table.h"
#include "features/sensing/model/sensing_model.h"

#include <QDateTime>

#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::sensing {

// Rows whose date lies between start and end, both included, newest first.
std::vector<OuraSensingEntity> getOuraSensingEntityForRange(db::Database& database, const QDateTime& start, const QDateTime& end);
std::vector<PolarSensingEntity> getPolarSensingEntityForRange(db::Database& database, const QDateTime& start,
                                                              const QDateTime& end);

SensingModel sensingFromOura(const OuraSensingEntity& row);
SensingModel sensingFromPolar(const PolarSensingEntity& row);

// Oura's records, then Polar's, each newest first; nothing merged. Database failures are raised.
std::vector<SensingModel> getSensingForRange(db::Database& database, const QDateTime& start, const QDateTime& end);

// The engine's "sensing" domain: each record's prefixed map with its two times as local date-times.
class SensingDomainReader : public core::DomainReader {
 public:
  explicit SensingDomainReader(db::Database& database);
  QString domain() const override;
  core::QueryRows read(const core::DomainReadRequest& request) override;

 private:
  db::Database& database_;
};

}  // namespace vadavuv::sensing
