#include "features/sleep/data/sleep_domain_reader.h"

#include "features/sleep/data/sleep_range_map.h"

#include <algorithm>

namespace vadavuv::sleep {

SleepDomainReader::SleepDomainReader(db::Database& database) : database_(database) {}

QString SleepDomainReader::domain() const { return QStringLiteral("sleep"); }

core::QueryRows SleepDomainReader::read(const core::DomainReadRequest& request) {
  SleepRangeMapOptions options;
  options.integrations = request.integrations;
  options.variables = request.variables;
  for (const QString& name : request.requestedNames)
    if (name.contains(QLatin1String("hr_samples")) || name.contains(QLatin1String("hrv_samples"))) options.getSamples = true;
  core::QueryRows rows = getSleepForRangeMap(database_, request.start, request.end, options);
  // The read reaches a day past the end for the night that ends the morning after it; a night
  // of a later day is not the range's.
  if (!request.end.isValid()) return rows;
  const std::string lastDay = request.end.toLocalTime().date().toString(Qt::ISODate).toStdString();
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&lastDay](const Json& row) {
                              const auto day = row.find("sleep.calendar_date");
                              return day != row.end() && day->is_string() && day->get_ref<const std::string&>() > lastDay;
                            }),
             rows.end());
  return rows;
}

}  // namespace vadavuv::sleep
