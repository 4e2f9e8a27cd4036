// The feature code's table declarations must create exactly the tables the schema history gives
// for version 36.
#include "data/schema/schema_history.h"
#include "features/devices/device_table.h"
#include "features/metrics/custom_metrics/manually_inputable/manual_value_table.h"
#include "features/planning/session_links/session_link_table.h"
#include "features/tags/tag_tables.h"
#include "features/training/capacity/data/entity/capacity_estimate_table.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/power_curve/data/entity/power_best_effort_table.h"

#include <gtest/gtest.h>

namespace vadavuv::db::testing {
namespace {

TEST(FeatureTablesTest, DeclarationsMatchTheCurrentSchema) {
  // The list is written by hand, so a feature's table is compared here only once its declaration
  // is added. The pointers refer to the descriptions that each `table()` hands out.
  const std::vector<const TableDescription*> declared = {
      &devices::DeviceEntity::table(),          &training::TrainingSessionEntity::table(),     &training::TrainingSessionSessionEntity::table(),
      &training::SessionLap::table(),            &training::TrainingSessionDeviceEntity::table(), &training::PowerBestEffort::table(),
      &training::CapacityEstimate::table(),      &tags::Tag::table(),                       &tags::AbstractTag::table(),
      &tags::TemplateTag::table(),           &planning::SessionLinkEntity::table(),         &metrics::CustomMetricManualInputValue::table()};
  for (const auto* t : declared) {
    // The lookup goes by the declared name, so the history supplies the table that should exist
    // under that name.
    const TableDescription expected = schema::SchemaHistory::instance().currentTable(t->name);
    // Both sides pass through the same SQL writer, so a difference shows up only if it changes the
    // CREATE text. EXPECT lets the loop go on and report further mismatching tables, each by name.
    EXPECT_EQ(createTableSql(*t), createTableSql(expected)) << t->name.toStdString();
  }
}

}  // namespace
}  // namespace vadavuv::db::testing
