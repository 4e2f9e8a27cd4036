/*
 * Walks the availability specs and gathers the tables their sqlite checks name, on an integration
 * or conditional, into one list without repeats that starts with "training_sessions"; checks on
 * other database types are passed over.
 */
#include "vadavuv_app/charted_tables.h"

#include "core/metric_availability.h"

namespace vadavuv::app {

QStringList chartedTables() {
  QStringList tables{QStringLiteral("training_sessions")};
  const auto add = [&](const core::TableCheck& check) {
    if (check.databaseType == core::DatabaseType::sqlite && !tables.contains(check.table)) tables << check.table;
  };
  for (const auto& [domain, spec] : core::metricAvailabilitySpecs()) {
    for (const auto& [integration, checks] : spec.integrationChecks)
      for (const auto& check : checks) add(check);
    for (const auto& conditional : spec.conditionalChecks) add(conditional.check);
  }
  return tables;
}

}  // namespace vadavuv::app
