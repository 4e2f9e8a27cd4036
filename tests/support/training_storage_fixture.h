#pragma once

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/athlete_settings/model/zones.h"
#include "features/training/data/training_services.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vadavuv::fixtures {

// Athlete settings: the defaults unless a test sets a speed unit; saving changes nothing.
class DefaultAthleteSettingsRepository : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::SpeedUnit speedUnit = athlete::SpeedUnit::meters;
  // Settings of the athlete's own, in place of the defaults (and speedUnit).
  std::optional<athlete::AthleteSettings> own;
  athlete::AthleteSettings loadAthleteSettings() override;
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& settings) override;
};

// The storage the training code works with: a fresh relational database and analytical store in
// a temporary app folder, and default athlete settings. Code under test gets them through
// services(); the service registry is left alone.
class TrainingStorageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The analytical store and athlete settings above (no save hooks, no split source).
  training::TrainingServices services() const;
  // The athlete's speed unit from now on, with that unit's default pace zones.
  void useSpeedUnit(athlete::SpeedUnit unit);
  // The first column of the first row of a relational query; -1 without rows.
  qint64 count(const QString& sql, const db::SqlArgs& args = {});
  // The session's rows in the analytical store.
  qint64 samplesOf(const QString& sessionId);

  QTemporaryDir dir_;
  std::shared_ptr<db::VadavuvDatabase> db_;
  std::shared_ptr<duck::DuckDBService> duck_;
  std::shared_ptr<DefaultAthleteSettingsRepository> settings_;
};

}  // namespace vadavuv::fixtures
