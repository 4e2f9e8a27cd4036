#include "data/schema/current_tables.h"

#include "data/schema/schema_history.h"
#include "data/table/database_error.h"
#include "features/devices/device_table.h"
#include "features/metrics/custom_metrics/manually_inputable/manual_value_table.h"
#include "features/planning/session_links/session_link_table.h"
#include "features/tags/tag_tables.h"
#include "features/training/capacity/data/entity/capacity_estimate_table.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/power_curve/data/entity/power_best_effort_table.h"
#include "routes/data/route_tables.h"

namespace vadavuv::db::schema {

namespace {

// Tables whose row records the feature code declares: their declaration is the definition.
const TableDescription* declaredTable(const QString& name) {
  static const std::vector<const TableDescription*> declared = {
      &DeviceEntity::table(),          &TrainingSessionEntity::table(),      &TrainingSessionSessionEntity::table(),
      &SessionLap::table(),            &TrainingSessionDeviceEntity::table(), &PowerBestEffort::table(),
      &CapacityEstimate::table(),      &Tag::table(),                        &AbstractTag::table(),
      &TemplateTag::table(),           &SessionLinkEntity::table(),          &CustomMetricManualInputValue::table(),
      &SavedRoute::table(),            &RouteSection::table(),               &SectionEffort::table(),
      &RouteSessionMatch::table()};
  for (const auto* t : declared) {
    if (t->name == name) return t;
  }
  return nullptr;
}

}  // namespace

// The provider tables (sleep, activity, stress, sensing) get their row records later; until then
// their definition is the version-36 form written the current way.
const std::vector<TableDescription>& currentTables() {
  static const std::vector<TableDescription> tables = [] {
    std::vector<TableDescription> out;
    const auto& history = SchemaHistory::instance();
    for (const auto& name : SchemaHistory::entityList(currentSchemaVersion)) {
      const TableDescription* declared = declaredTable(name);
      out.push_back(declared ? *declared : history.currentTable(name));
    }
    return out;
  }();
  return tables;
}

const TableDescription& currentTableDescription(const QString& sqlName) {
  for (const auto& t : currentTables()) {
    if (t.name == sqlName) return t;
  }
  throw DatabaseException(QStringLiteral("The current schema has no table %1").arg(sqlName));
}

}  // namespace vadavuv::db::schema
