#include "features/sleep/data/sleep_domain_reader.h"

#include "features/sleep/data/sleep_range_map.h"

namespace vadavuv::sleep {

SleepDomainReader::SleepDomainReader(db::Database& database) : database_(database) {}

QString SleepDomainReader::domain() const { return QStringLiteral("sleep"); }

core::QueryRows SleepDomainReader::read(const core::DomainReadRequest& request) {
  SleepRangeMapOptions options;
  options.integrations = request.integrations;
  options.variables = request.variables;
  for (const QString& name : request.requestedNames)
    if (name.contains(QLatin1String("hr_samples")) || name.contains(QLatin1String("hrv_samples"))) options.getSamples = true;
  return getSleepForRangeMap(database_, request.start, request.end, options);
}

}  // namespace vadavuv::sleep
