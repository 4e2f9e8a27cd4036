/*
 * Gives each test its own relational file and analytical store in one temporary folder, with
 * athlete settings answered from memory. The services handed out share the fixture's store and
 * settings objects, so a later change of speed unit reaches them.
 */
#include "support/training_storage_fixture.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_value.h"

namespace vadavuv::fixtures {

// `own` wins outright. Otherwise a unit other than meters replaces the pace zones too, so unit and
// zones stay matched.
athlete::AthleteSettings DefaultAthleteSettingsRepository::loadAthleteSettings() {
  if (own) return *own;
  athlete::AthleteSettings s = athlete::AthleteSettings::defaultSettings();
  if (speedUnit == athlete::SpeedUnit::meters) return s;
  s.speedUnit = speedUnit;
  s.paceZones = athlete::AthleteSettings::getDefaultPaceZones(speedUnit);
  return s;
}

// Nothing is kept: a later load does not see what was saved.
athlete::AthleteSettings DefaultAthleteSettingsRepository::saveAthleteSettings(const athlete::AthleteSettings& settings) {
  return settings;
}

void TrainingStorageTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  db_ = std::make_shared<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("vadavuv.sqlite")));
  duck_ = std::make_shared<duck::DuckDBService>(dir_.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  duck_->initialize();
  settings_ = std::make_shared<DefaultAthleteSettingsRepository>();
}

// Runs even when the assertion in SetUp ends it early, with both pointers still null.
void TrainingStorageTest::TearDown() {
  if (duck_) duck_->close();
  if (db_) db_->close();
}

training::TrainingServices TrainingStorageTest::services() const {
  training::TrainingServices s;
  s.analytical = duck_;
  s.athleteSettings = settings_;
  return s;
}

void TrainingStorageTest::useSpeedUnit(athlete::SpeedUnit unit) { settings_->speedUnit = unit; }

qint64 TrainingStorageTest::count(const QString& sql, const db::SqlArgs& args) {
  const auto rows = db_->select(sql, args);
  // -1 tells no row apart from a count of zero.
  if (rows.empty()) return -1;
  return std::get<qint64>(rows.front().values().front());
}

// Samples carry the analytical store's own session key, so the join translates; an unmapped id
// counts 0.
qint64 TrainingStorageTest::samplesOf(const QString& sessionId) {
  const auto rows = duck_->getConnection()
                        ->query(QStringLiteral("SELECT COUNT(*) FROM training_samples JOIN session_mapping USING "
                                               "(duckdb_session_id) WHERE sqlite_session_id = $1"),
                                {duck::DuckValue{sessionId}})
                        .rows;
  return duck::toInt(rows.at(0).at(0)).value_or(-1);
}

}  // namespace vadavuv::fixtures
