/*
 * Brings the analytical database's schema up to date by running numbered blocks of SQL and
 * recording each one in schema_migrations. The highest recorded version decides what is still
 * pending, so versions must be applied in ascending order. runMigrations creates the record table,
 * reads the version, then applies and records each pending block. The blocks create tables,
 * indexes, sequences and columns only where absent, so running one again does not fail on what
 * already exists.
 */
#include "data/duckdb/migrations.h"

#include "data/duckdb/duckdb_connection.h"
#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <exception>

namespace vadavuv::duck {

namespace {

// Created ahead of all migrations, because the current version is read from it before the first
// one runs. The same statement inside the first block then finds the table present and changes
// nothing.
const char* kSchemaMigrationsTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations ("
    "version INTEGER PRIMARY KEY, "
    "name VARCHAR NOT NULL, "
    "applied_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP)";

// The mapping tables pair a relational text id with an integer id, and their UNIQUE rules allow
// one integer per record. Sample tables are keyed by owner or source plus timestamp, so each holds
// at most one row per instant and owner. The unsigned types limit what fits: UTINYINT, used for
// heart rate and source codes, holds 0..255 and USMALLINT 0..65535. The sequences supply the
// mapping ids, starting at 1.
const char* kCreateAllTables = R"SQL(
CREATE TABLE IF NOT EXISTS schema_migrations (
  version INTEGER PRIMARY KEY,
  name VARCHAR NOT NULL,
  applied_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
CREATE SEQUENCE IF NOT EXISTS session_id_seq START 1;
CREATE SEQUENCE IF NOT EXISTS activity_id_seq START 1;
CREATE SEQUENCE IF NOT EXISTS sleep_id_seq START 1;
CREATE TABLE IF NOT EXISTS session_mapping (
  duckdb_session_id INTEGER PRIMARY KEY,
  sqlite_session_id VARCHAR NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS training_samples (
  duckdb_session_id INTEGER NOT NULL,
  timestamp TIMESTAMP NOT NULL,
  hr UTINYINT,
  altitude REAL,
  latitude DOUBLE,
  longitude DOUBLE,
  distance REAL,
  speed REAL,
  cadence USMALLINT,
  power USMALLINT,
  rr_interval REAL,
  steps INTEGER,
  active_energy REAL,
  effort_score REAL,
  estimated_effort_score REAL,
  physical_effort REAL,
  PRIMARY KEY (duckdb_session_id, timestamp)
);
CREATE INDEX IF NOT EXISTS idx_training_time ON training_samples (timestamp);
CREATE TABLE IF NOT EXISTS activity_mapping (
  duckdb_activity_id INTEGER PRIMARY KEY,
  source UTINYINT NOT NULL,
  sqlite_activity_id VARCHAR NOT NULL,
  UNIQUE (source, sqlite_activity_id)
);
CREATE INDEX IF NOT EXISTS idx_activity_mapping_source ON activity_mapping (source, duckdb_activity_id);
CREATE TABLE IF NOT EXISTS activity_samples (
  duckdb_activity_id INTEGER NOT NULL,
  timestamp TIMESTAMP NOT NULL,
  met REAL,
  activity_class UTINYINT,
  steps USMALLINT,
  zone_index UTINYINT,
  zone_duration INTEGER,
  hr UTINYINT,
  PRIMARY KEY (duckdb_activity_id, timestamp)
);
CREATE INDEX IF NOT EXISTS idx_activity_time ON activity_samples (timestamp);
CREATE TABLE IF NOT EXISTS sleep_mapping (
  duckdb_sleep_id INTEGER PRIMARY KEY,
  source UTINYINT NOT NULL,
  sqlite_sleep_id VARCHAR NOT NULL,
  UNIQUE (source, sqlite_sleep_id)
);
CREATE TABLE IF NOT EXISTS sleep_samples (
  duckdb_sleep_id INTEGER NOT NULL,
  timestamp TIMESTAMP NOT NULL,
  hr UTINYINT,
  hrv USMALLINT,
  breathing_rate REAL,
  sleep_phase UTINYINT,
  spo2 UTINYINT,
  stress UTINYINT,
  movement REAL,
  PRIMARY KEY (duckdb_sleep_id, timestamp)
);
CREATE INDEX IF NOT EXISTS idx_sleep_time ON sleep_samples (timestamp);
CREATE TABLE IF NOT EXISTS generic_period_samples (
  timestamp TIMESTAMP NOT NULL,
  value REAL NOT NULL,
  type UTINYINT NOT NULL,
  integration UTINYINT NOT NULL,
  PRIMARY KEY (type, integration, timestamp)
);
CREATE INDEX IF NOT EXISTS idx_generic_period_time ON generic_period_samples (timestamp);
CREATE INDEX IF NOT EXISTS idx_generic_period_type_integration ON generic_period_samples (type, integration);
CREATE TABLE IF NOT EXISTS hr_samples (
  source UTINYINT NOT NULL,
  timestamp TIMESTAMP NOT NULL,
  hr UTINYINT NOT NULL,
  PRIMARY KEY (source, timestamp)
);
CREATE INDEX IF NOT EXISTS idx_hr_time ON hr_samples (timestamp);
CREATE INDEX IF NOT EXISTS idx_hr_source ON hr_samples (source);
CREATE TABLE IF NOT EXISTS met_samples (
  integration UTINYINT NOT NULL,
  timestamp TIMESTAMP NOT NULL,
  met REAL NOT NULL,
  PRIMARY KEY (integration, timestamp)
);
CREATE INDEX IF NOT EXISTS idx_met_time ON met_samples (timestamp);
CREATE INDEX IF NOT EXISTS idx_met_integration ON met_samples (integration);
CREATE TABLE IF NOT EXISTS step_samples (
  integration UTINYINT NOT NULL,
  timestamp TIMESTAMP NOT NULL,
  steps USMALLINT NOT NULL,
  PRIMARY KEY (integration, timestamp)
);
CREATE INDEX IF NOT EXISTS idx_steps_time ON step_samples (timestamp);
CREATE INDEX IF NOT EXISTS idx_steps_integration ON step_samples (integration);
)SQL";

// The key of route and sequence gives each point its place in the route, and a repeated place is
// refused. Elevation and distance may be NULL for points without them.
const char* kRoutePoints = R"SQL(
CREATE TABLE IF NOT EXISTS route_points (
  route_id VARCHAR NOT NULL,
  sequence INTEGER NOT NULL,
  latitude DOUBLE NOT NULL,
  longitude DOUBLE NOT NULL,
  elevation DOUBLE,
  distance_from_start DOUBLE,
  PRIMARY KEY (route_id, sequence)
);
CREATE INDEX IF NOT EXISTS idx_route_points_route_id ON route_points (route_id);
)SQL";

// The new columns have no default and allow NULL, so samples stored earlier read as NULL here. The
// table must already exist, which the first migration sees to.
const char* kRunningColumns = R"SQL(
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS running_stride_length REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS running_ground_contact_time REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS running_vertical_oscillation REAL;
)SQL";

// Kept apart from the running columns under its own version, so a database already at version 4
// receives just these. They allow NULL as well.
const char* kCyclingColumns = R"SQL(
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS stance_time_balance REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS left_right_balance REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS left_torque_effectiveness REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS right_torque_effectiveness REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS left_pedal_smoothness REAL;
ALTER TABLE training_samples ADD COLUMN IF NOT EXISTS right_pedal_smoothness REAL;
)SQL";

}  // namespace

// Built on the first call and shared afterwards. Gaps in the numbering do no harm, since versions
// are only compared with the highest one recorded. A new entry needs a number above the last: one
// numbered 2 would be skipped by a database already at 3.
const std::vector<DuckDBMigration>& duckDBMigrations() {
  static const std::vector<DuckDBMigration> list = {
      {1, QStringLiteral("create_all_tables"), QString::fromUtf8(kCreateAllTables)},
      {3, QStringLiteral("create_route_points_table"), QString::fromUtf8(kRoutePoints)},
      {4, QStringLiteral("add_running_biomechanics_columns"), QString::fromUtf8(kRunningColumns)},
      {5, QStringLiteral("add_cycling_biomechanics_columns"), QString::fromUtf8(kCyclingColumns)},
  };
  return list;
}

// Returns the highest recorded version, or 0 when there is none. On an empty table MAX still
// yields one row holding NULL, which toInt reads as empty and value_or turns into 0. A failing
// query also gives 0, which makes every migration count as pending.
int currentSchemaVersion(DuckDBConnection& connection) {
  try {
    const DuckResult r = connection.query(QStringLiteral("SELECT MAX(version) as max_version FROM schema_migrations"));
    if (r.rows.empty() || r.rows[0].empty()) return 0;
    return static_cast<int>(toInt(r.rows[0][0]).value_or(0));
  } catch (const std::exception&) {
    return 0;
  }
}

// Safe to call on each start in the sense that an up-to-date database gets no new blocks: it
// returns once nothing is pending.
void runMigrations(DuckDBConnection& connection) {
  Logger& log = getLogger();
  connection.execute(QString::fromUtf8(kSchemaMigrationsTable));
  const int current = currentSchemaVersion(connection);

  std::vector<DuckDBMigration> pending;
  for (const DuckDBMigration& m : duckDBMigrations()) {
    // At version 3, blocks 4 and 5 are chosen; on a new database, all of them.
    if (m.version > current) pending.push_back(m);
  }
  // Order matters twice: later blocks alter tables made by earlier ones, and recording 5 before 4
  // would hide 4 from the next run if the work stopped in between.
  std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
  if (pending.empty()) return;

  log.info(QStringLiteral("Running %1 DuckDB migrations (from version %2)").arg(pending.size()).arg(current));
  for (const DuckDBMigration& m : pending) {
    log.debug(QStringLiteral("Applying migration %1: %2").arg(m.version).arg(m.name));
    try {
      // One call carries the whole block of several statements. The version is recorded only after
      // it succeeds, so a failed block stays pending and is tried again on the next run.
      connection.execute(m.statements);
      connection.execute(
          QStringLiteral("INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, CURRENT_TIMESTAMP)"),
          {DuckValue{static_cast<int64_t>(m.version)}, DuckValue{m.name}});
    } catch (const std::exception& e) {
      log.error(QStringLiteral("Failed to apply migration %1: %2").arg(m.version).arg(m.name),
                QString::fromUtf8(e.what()));
      // Ends the run at the first failure, so no higher version is recorded over the one that
      // failed.
      throw;
    }
    log.info(QStringLiteral("Migration %1 applied successfully").arg(m.version));
  }
  // Reads the version back from the table, so the log shows what was stored and not what was
  // planned.
  log.info(QStringLiteral("DuckDB schema updated to version %1").arg(currentSchemaVersion(connection)));
}

}  // namespace vadavuv::duck
