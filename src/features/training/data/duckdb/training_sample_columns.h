#pragma once

#include "data/duckdb/duckdb_connection.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::training {

// The stored sample columns of `training_samples` after the session id and the time, in the
// order the table lists them (rr_interval is never written).
enum class StoredSampleColumn {
  hr,
  altitude,
  latitude,
  longitude,
  distance,
  speed,
  cadence,
  power,
  steps,
  activeEnergy,
  effortScore,
  estimatedEffortScore,
  physicalEffort,
  runningStrideLength,
  runningGroundContactTime,
  runningVerticalOscillation,
  stanceTimeBalance,
  leftRightBalance,
  leftTorqueEffectiveness,
  rightTorqueEffectiveness,
  leftPedalSmoothness,
  rightPedalSmoothness,
};
inline constexpr int kStoredSampleColumnCount = 22;

// One table column's values for every sample time, already in the column's stored type. A
// column that no lap fills stays empty and is written as NULL.
struct TrainingSampleColumn {
  duck::DuckColumnType type = duck::DuckColumnType::real;
  std::vector<unsigned char> values;  // rows * size of the type
  std::vector<std::uint8_t> valid;    // one flag per row
  bool isEmpty() const { return values.empty(); }
};

// Every sample of a session as one row per time: the union of all laps' sample times in
// ascending order, and for each column the value of the first lap (in sub-session and lap order)
// that has one at that time.
struct TrainingSampleColumns {
  std::vector<std::int64_t> timestamps;  // microseconds since the epoch, ascending, unique
  std::array<TrainingSampleColumn, kStoredSampleColumnCount> columns;

  std::size_t rowCount() const { return timestamps.size(); }
  // The columns to append after the session id; empty ones are left out (the table's default
  // for them is NULL).
  std::vector<duck::DuckAppendColumn> appendColumns() const;
};

// Raises DuckDBError naming the column, the time and the value when a value does not fit its
// stored type (a heart rate above 255, a negative power); values that are not finite are NULL.
// `withEffortScores` false leaves the laps' effort-score series out (times and column), for a
// save that computes them beside the other columns and adds them with addEffortScoreColumn.
TrainingSampleColumns buildTrainingSampleColumns(const training::TrainingSession& session, bool withEffortScores = true);

// Fills the effort-score column of columns built without it from the session's laps, as a build
// with them would. False, with nothing changed, when an effort score has a time no other series
// has (the columns are then to be built again with them). Raises as a build does.
bool addEffortScoreColumn(TrainingSampleColumns& columns, const training::TrainingSession& session);

}  // namespace vadavuv::training
