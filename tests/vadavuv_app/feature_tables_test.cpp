// The feature code's table declarations must create exactly the tables the schema history gives
// for version 36.
#include "data/schema/schema_history.h"
#include "features/activity/data/apple_health_activity_table.h"
#include "features/activity/data/garmin_daily_activity_table.h"
#include "features/activity/data/intervals_activity_metrics_table.h"
#include "features/activity/data/oura_activity_table.h"
#include "features/activity/data/polar_activity_table.h"
#include "features/devices/device_table.h"
#include "features/metrics/custom_metrics/manually_inputable/manual_value_table.h"
#include "features/planning/session_links/session_link_table.h"
#include "features/sensing/data/apple_health_vitals_table.h"
#include "features/sensing/data/intervals_sensing_table.h"
#include "features/sensing/data/oura_sensing_table.h"
#include "features/sensing/data/polar_sensing_table.h"
#include "features/sleep/data/apple_health_sleep_table.h"
#include "features/sleep/data/garmin_sleep_table.h"
#include "features/sleep/data/intervals_sleep_table.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "features/sleep/data/polar_sleep_table.h"
#include "features/stress/data/garmin_stress_table.h"
#include "features/stress/data/intervals_stress_table.h"
#include "features/stress/data/oura_stress_table.h"
#include "features/stress/data/polar_cardio_load_table.h"
#include "features/tags/tag_tables.h"
#include "features/training/capacity/data/entity/capacity_estimate_table.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/power_curve/data/entity/power_best_effort_table.h"

#include <gtest/gtest.h>

namespace vadavuv::db::testing {
namespace {

// Turns both sides into CREATE TABLE text and compares the texts, so a column, type or constraint
// that differs in the generated SQL fails the test. The declarations are gathered as pointers, and
// the name in each one finds its counterpart in the schema history. Both sides pass through the
// same createTableSql, so the test measures agreement between the two descriptions and not whether
// the SQL itself is right.
TEST(FeatureTablesTest, DeclarationsMatchTheCurrentSchema) {
  // The list is kept by hand and holds 30 tables. A declaration is compared only if it stands
  // here, so a new entity's table() has to be added along with the entity; a table known to the
  // history alone does not fail the test.
  const std::vector<const TableDescription*> declared = {
      &devices::DeviceEntity::table(),          &training::TrainingSessionEntity::table(),     &training::TrainingSessionSessionEntity::table(),
      &training::SessionLap::table(),            &training::TrainingSessionDeviceEntity::table(), &training::PowerBestEffort::table(),
      &training::CapacityEstimate::table(),      &tags::Tag::table(),                       &tags::AbstractTag::table(),
      &tags::TemplateTag::table(),           &planning::SessionLinkEntity::table(),         &metrics::CustomMetricManualInputValue::table(),
      &sleep::OuraSleep::table(),                &sleep::PolarSleep::table(),                   &sleep::GarminSleep::table(),
      &sleep::AppleHealthSleep::table(),         &sleep::IntervalsSleepEntity::table(),         &activity::OuraActivity::table(),
      &activity::IntervalsActivityMetricsEntity::table(), &activity::GarminDailyActivity::table(), &activity::PolarActivity::table(),
      &activity::AppleHealthActivity::table(),   &stress::GarminStressEntity::table(),          &stress::PolarCardioLoadEntity::table(),
      &stress::OuraStressEntity::table(),        &stress::IntervalsStressEntity::table(),       &sensing::PolarSensingEntity::table(),
      &sensing::OuraSensingEntity::table(),      &sensing::AppleHealthVital::table(),           &sensing::IntervalsSensingEntity::table()};
  for (const auto* t : declared) {
    // The lookup goes by the declared name, so the name decides which historical table the
    // declaration is measured against.
    const TableDescription expected = schema::SchemaHistory::instance().currentTable(t->name);
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports the other
    // differing tables too, with the table's name beside the two SQL texts.
    EXPECT_EQ(createTableSql(*t), createTableSql(expected)) << t->name.toStdString();
  }
}

}  // namespace
}  // namespace vadavuv::db::testing
