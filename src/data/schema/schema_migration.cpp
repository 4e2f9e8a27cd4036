#include "data/schema/schema_migration.h"

#include "data/schema/schema_history.h"
#include "data/table/database_error.h"
#include "data/table/sqlite_connection.h"

namespace vadavuv::db::schema {

namespace {

// Runs f with BEGIN/COMMIT, rolling back when it throws.
template <class F>
void inTransaction(SqliteConnection& w, F&& f) {
  w.executeScript(QStringLiteral("BEGIN"));
  try {
    f();
    w.executeScript(QStringLiteral("COMMIT"));
  } catch (...) {
    try {
      w.executeScript(QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
    throw;
  }
}

class Step {
 public:
  Step(SqliteConnection& w, int target) : w_(w), target_(target) {}

  void create(const char* table) const {
    w_.executeScript(createTableSql(SchemaHistory::instance().snapshotTable(target_, QLatin1String(table))));
  }
  void add(const char* table, std::initializer_list<const char*> columns) const {
    const TableDescription t = SchemaHistory::instance().snapshotTable(target_, QLatin1String(table));
    for (const char* c : columns) w_.executeScript(addColumnSql(t.name, t.requireColumn(QString::fromLatin1(c))));
  }
  void drop(const char* table) const { w_.executeScript(dropTableSql(QLatin1String(table))); }
  void raw(const char* sql) const { w_.executeScript(QLatin1String(sql)); }
  void dropColumns(const char* table, std::initializer_list<const char*> columns) const {
    for (const char* c : columns) {
      w_.executeScript(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QLatin1String(table), QLatin1String(c)));
    }
  }
  // Adds device_id to apple_health_vitals unless it is there already.
  void guardedVitalsDeviceId() const {
    const auto rows = w_.query(QStringLiteral("PRAGMA table_info('apple_health_vitals')"));
    for (const auto& r : rows) {
      if (r.value(u"name") == SqlValue(QStringLiteral("device_id"))) return;
    }
    raw("\n      ALTER TABLE apple_health_vitals\n      ADD COLUMN device_id INTEGER NULL REFERENCES devices(id)\n    ");
  }

 private:
  SqliteConnection& w_;
  int target_;
};

// The upgrade steps, each from its version to the next.
struct UpgradeStep {
  int from;
  void (*run)(const Step& s);
};

const UpgradeStep kUpgradeSteps[] = {
    {4, [](const Step& s) {
      s.add("training_sessions",
            {"polar_cardio_load", "polar_muscle_load", "polar_perceived_load", "polar_rpe",
             "polar_cardio_load_interpretation", "polar_muscle_load_interpretation",
             "polar_perceived_load_interpretation", "user_rpe", "protein_percentage", "fat_percentage",
             "carbs_percentage", "running_index", "hr_zone1", "hr_zone2", "hr_zone3", "hr_zone4", "hr_zone5",
             "hr_zone6", "hr_zone7", "hr_zone8", "start_time_utc_offset"});
    }},
    {5, [](const Step& s) {
      s.create("garmin_sleeps");
    }},
    {6, [](const Step& s) {
      s.create("garmin_daily_activity_entities");
    }},
    {7, [](const Step& s) {
      s.add("training_sessions", {"exercise_load", "primary_benefit", "anaerobic_training_effect", "aerobic_training_effect"});
      s.add("training_session_sessions",
            {"exercise_load", "primary_benefit", "anaerobic_training_effect", "aerobic_training_effect"});
    }},
    {8, [](const Step& s) {
      s.create("garmin_stress_entities");
    }},
    {9, [](const Step& s) {
      s.add("tags", {"session_id"});
    }},
    {10, [](const Step& s) {
      s.create("custom_metric_manual_input_values");
    }},
    {11, [](const Step& s) {
      s.add("training_session_laps", {"rr_samples"});
    }},
    {12, [](const Step& s) {
      s.create("generic_period_entities");
    }},
    {13, [](const Step& s) {
      s.add("polar_activity_summary",
            {"inactivity_alert_count", "sedentary_time_seconds", "non_wear_time_seconds", "light_activity_time_seconds",
             "moderate_activity_time_seconds", "high_activity_time_seconds", "average_met_minutes",
             "equivalent_walking_distance_meters"});
    }},
    {14, [](const Step& s) {
      s.add("polar_sleeps", {"heart_rate_min", "heart_rate_max", "beat_to_beat_min", "beat_to_beat_max", "hrv_min",
                             "hrv_max", "breathing_rate_min", "breathing_rate_max"});
    }},
    {15, [](const Step& s) {
      s.add("polar_activity_summary", {"average_heart_rate", "max_heart_rate", "min_heart_rate"});
      s.add("oura_activity_summary", {"average_heart_rate", "max_heart_rate", "min_heart_rate"});
    }},
    {16, [](const Step& s) {
      s.add("oura_sleeps", {"min_heart_rate", "max_heart_rate", "min_hrv", "max_hrv"});
    }},
    {17, [](const Step& s) {
      s.create("session_links");
    }},
    {18, [](const Step& s) {
      s.create("template_tags");
    }},
    {19, [](const Step& s) {
      s.create("apple_health_sleeps");
      s.create("apple_health_workouts");
      s.create("apple_health_vitals");
      s.create("apple_health_activities");
    }},
    {20, [](const Step& s) {
      s.add("garmin_sleeps", {"hrv_average", "hrv_min", "hrv_max", "hrv_samples", "stress_average", "stress_min",
                              "stress_max", "stress_samples", "heart_rate_samples"});
    }},
    {21, [](const Step& s) {
      s.add("apple_health_activities", {"source_name"});
    }},
    {22, [](const Step& s) {
      s.drop("generic_period_entities");
      s.dropColumns("training_session_laps", {"altitude_samples", "position_samples", "distance_samples", "speed_samples",
                                              "cadence_samples", "power_samples", "hr_samples", "rr_samples"});
      s.dropColumns("garmin_sleeps", {"hrv_samples", "stress_samples", "heart_rate_samples"});
      s.dropColumns("polar_sleeps", {"heart_rate_samples", "hrv_samples", "breathing_samples"});
      s.dropColumns("oura_sleeps",
                    {"heart_rate", "heart_rate_start", "heart_rate_interval", "hrv", "hrv_start", "hrv_interval", "movement30_sec"});
    }},
    {23, [](const Step& s) {
      s.add("training_sessions", {"day"});
    }},
    {24, [](const Step& s) {
      for (const char* t : {"garmin_sleeps", "oura_sleeps", "apple_health_sleeps", "oura_activity_summary",
                            "polar_activity_summary", "garmin_daily_activity_entities", "apple_health_activities",
                            "garmin_stress_entities", "oura_stress_entities", "polar_cardio_load_entities"}) {
        s.add(t, {"device_id"});
      }
      s.add("devices", {"manufacturer_id"});
    }},
    {25, [](const Step& s) {
      s.raw(
          "CREATE TABLE training_session_devices (\n"
          "  session_id TEXT NOT NULL REFERENCES training_sessions(id) ON DELETE CASCADE,\n"
          "  device_id INTEGER NOT NULL REFERENCES devices(id),\n"
          "  device_role TEXT NOT NULL,\n"
          "  source_device_name TEXT NULL,\n"
          "  source_device_serial TEXT NULL,\n"
          "  PRIMARY KEY (session_id, device_id)\n"
          ")");
    }},
    {26, [](const Step& s) {
      s.raw("DROP TABLE apple_health_workouts");
    }},
    {27, [](const Step& s) {
      s.add("training_sessions", {"vo2_max"});
      s.add("training_session_sessions", {"vo2_max"});
      s.add("apple_health_sleeps", {"latency", "rem_sleep_percentage", "deep_sleep_percentage", "light_sleep_percentage",
                                    "awake_percentage", "unrecognized_sleep_duration"});
      s.create("intervals_sleeps");
      s.create("intervals_stresses");
      s.create("intervals_sensing_entities");
    }},
    {28, [](const Step& s) {
      s.add("intervals_sensing_entities", {"vo2max", "hrv_sdnn", "sp_o2"});
      s.create("intervals_activity_metrics");
    }},
    {29, [](const Step& s) {
      s.add("training_sessions", {"hr_pace_factor", "hr_power_factor", "decoupling", "running_economy"});
    }},
    {30, [](const Step& s) {
      s.add("apple_health_sleeps", {"heart_rate_avg", "heart_rate_min", "heart_rate_max", "hrv_avg", "hrv_min", "hrv_max",
                                    "breathing_rate_avg", "breathing_rate_min", "breathing_rate_max"});
    }},
    {31, [](const Step& s) {
      s.create("saved_routes");
      s.create("route_sections");
      s.create("section_efforts");
      s.create("route_session_matches");
    }},
    {32, [](const Step& s) {
      s.add("training_sessions", {"strides_total", "stride_length_average"});
      s.add("training_session_sessions", {"strides_total", "stride_length_average"});
      s.add("training_session_laps", {"strides_total", "stride_length_average"});
    }},
    {33, [](const Step& s) {
      s.guardedVitalsDeviceId();
      s.create("power_best_efforts");
      s.raw("CREATE INDEX IF NOT EXISTS idx_power_best_efforts_session_id\n      ON power_best_efforts (session_id)");
      s.raw(
          "CREATE INDEX IF NOT EXISTS idx_power_best_efforts_sport_duration_start\n"
          "      ON power_best_efforts (sport_type, duration_seconds, session_start_at)");
    }},
    {34, [](const Step& s) {
      s.guardedVitalsDeviceId();
    }},
    {35, [](const Step& s) {
      s.create("capacity_estimates");
    }},
};

}  // namespace

void runUpgradeStep(SqliteConnection& w, int from) {
  const Step s(w, from + 1);
  for (const UpgradeStep& step : kUpgradeSteps) {
    if (step.from == from) return step.run(s);
  }
  throw DatabaseException(QStringLiteral("Unknown migration from %1").arg(from));
}

void upgrade(SqliteConnection& w, int from, int to) {
  if (to < from) {
    throw DatabaseException(DatabaseException::Reason::newerSchema,
                            QStringLiteral("Cannot migrate from version %1 to version %2: Migration steps can only "
                                           "upgrade. This might happen if users downgrade app versions.")
                                .arg(from)
                                .arg(to),
                            from);
  }
  if (from < 4) throw DatabaseException(QStringLiteral("Unknown migration from %1").arg(from));
  for (int current = from; current < to; ++current) {
    inTransaction(w, [&] {
      runUpgradeStep(w, current);
      w.executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(current + 1));
    });
  }
}

void createSchema(SqliteConnection& w, const std::vector<TableDescription>& currentTables) {
  w.executeScript(QStringLiteral("PRAGMA auto_vacuum = 1"));
  inTransaction(w, [&] {
    for (const auto& t : currentTables) w.executeScript(createTableSql(t));
    w.executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(currentSchemaVersion));
  });
}

void ensureLookupIndexes(SqliteConnection& w) {
  inTransaction(w, [&] {
    for (const char* statement : kLookupIndexes) w.executeScript(QString::fromLatin1(statement));
  });
}

namespace {
constexpr qint64 kMappedBytes = 268435456;
}  // namespace

void runOpeningSequence(SqliteConnection& w, const std::vector<TableDescription>& currentTables) {
  const int stored = w.userVersion();
  if (stored == 0) {
    createSchema(w, currentTables);
  } else if (stored != currentSchemaVersion) {
    upgrade(w, stored, currentSchemaVersion);
  }
  ensureLookupIndexes(w);
  w.query(QStringLiteral("PRAGMA foreign_keys = ON"));
  w.query(QStringLiteral("PRAGMA journal_mode = WAL"));
  w.query(QStringLiteral("PRAGMA auto_vacuum = 1"));
  // The writer reads through its own page cache: mapped, every page an import looks up or
  // rewrites would stay in the process's resident memory. The readers (the whole-history
  // queries) map the file.
  w.query(QStringLiteral("PRAGMA mmap_size = 0"));
}

void runReaderOpening(SqliteConnection& reader) {
  reader.query(QStringLiteral("PRAGMA mmap_size = %1").arg(kMappedBytes));
}

}  // namespace vadavuv::db::schema
