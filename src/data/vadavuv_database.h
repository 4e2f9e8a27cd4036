#pragma once

#include "data/table/database.h"

#include <functional>
#include <memory>
#include <vector>

namespace vadavuv::db {

// accessor, SQL name — in entity-list order (the order a new file's tables are created in).
#define VADAVUV_DB_TABLES(X)                                        \
  X(devices, "devices")                                             \
  X(ouraSleeps, "oura_sleeps")                                      \
  X(trainingSessions, "training_sessions")                          \
  X(trainingSessionSessions, "training_session_sessions")           \
  X(trainingSessionLaps, "training_session_laps")                   \
  X(trainingSessionDevices, "training_session_devices")             \
  X(polarSleeps, "polar_sleeps")                                    \
  X(garminSleeps, "garmin_sleeps")                                  \
  X(appleHealthSleeps, "apple_health_sleeps")                       \
  X(appleHealthVitals, "apple_health_vitals")                       \
  X(appleHealthActivities, "apple_health_activities")               \
  X(ouraActivitySummary, "oura_activity_summary")                   \
  X(tags, "tags")                                                   \
  X(abstractTags, "abstract_tags")                                  \
  X(ouraStressEntities, "oura_stress_entities")                     \
  X(ouraSensingEntities, "oura_sensing_entities")                   \
  X(polarActivitySummary, "polar_activity_summary")                 \
  X(polarCardioLoadEntities, "polar_cardio_load_entities")          \
  X(polarSensingEntities, "polar_sensing_entities")                 \
  X(intervalsStresses, "intervals_stresses")                        \
  X(intervalsSensingEntities, "intervals_sensing_entities")         \
  X(intervalsSleeps, "intervals_sleeps")                            \
  X(intervalsActivityMetrics, "intervals_activity_metrics")         \
  X(garminDailyActivityEntities, "garmin_daily_activity_entities")  \
  X(garminStressEntities, "garmin_stress_entities")                 \
  X(customMetricManualInputValues, "custom_metric_manual_input_values") \
  X(sessionLinks, "session_links")                                  \
  X(templateTags, "template_tags")                                  \
  X(savedRoutes, "saved_routes")                                    \
  X(routeSections, "route_sections")                                \
  X(sectionEfforts, "section_efforts")                              \
  X(routeSessionMatches, "route_session_matches")                   \
  X(powerBestEfforts, "power_best_efforts")                         \
  X(capacityEstimates, "capacity_estimates")

// The app's relational database: the SQLite file in the app folder at schema version 36.
// Construction does no I/O; the first operation prepares the file (folder, write probe, WAL),
// opens the writer, creates or upgrades the schema and applies the per-opening pragmas. A file
// that cannot be used makes that and every later operation fail with the same clear error.
class VadavuvDatabase : public Database {
 public:
  static constexpr int schemaVersion = 36;

  explicit VadavuvDatabase(QString filePath, Options options = {});
  VadavuvDatabase(PathProvider pathProvider, Options options);

  // Over the default file: getDatabaseFileName() in the folder `appDirectory` gives, both
  // resolved when the file is first needed.
  static std::shared_ptr<VadavuvDatabase> createDefault(std::function<QString()> appDirectory);

#define VADAVUV_DB_ACCESSOR_(accessor, sql) const TableDescription& accessor() const;
  VADAVUV_DB_TABLES(VADAVUV_DB_ACCESSOR_)
#undef VADAVUV_DB_ACCESSOR_

  // The 34 current tables in entity-list order.
  const std::vector<TableDescription>& allTables() const;

 protected:
  void prepareFile(const QString& path) override;
  void onWriterOpened(SqliteConnection& writer) override;
  void onReaderOpened(SqliteConnection& reader) override;
  std::vector<std::pair<QString, ChangeKind>> widenChange(const QString& table, ChangeKind kind) const override;
};

}  // namespace vadavuv::db
