#include "features/training/data/duckdb/training_sample_writer.h"

#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/mapping/duckdb_mapping.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"

#include <array>
#include <map>

namespace vadavuv::duck {

namespace {

// Value slots after (duckdb_session_id, timestamp), in the table's column order.
enum Slot {
  kHr, kAltitude, kLatitude, kLongitude, kDistance, kSpeed, kCadence, kPower, kRrInterval, kSteps, kActiveEnergy,
  kEffortScore, kEstimatedEffortScore, kPhysicalEffort, kRunningStrideLength, kRunningGroundContactTime,
  kRunningVerticalOscillation, kStanceTimeBalance, kLeftRightBalance, kLeftTorqueEffectiveness,
  kRightTorqueEffectiveness, kLeftPedalSmoothness, kRightPedalSmoothness, kSlotCount
};

using SampleRow = std::array<DuckValue, kSlotCount>;
using Rows = std::map<qint64, SampleRow>;

// The first lap (in sub-session and lap order) with a value at a time gives that column.
template <class T>
void fill(Rows& rows, const training::SampleSeries<T>& series, Slot slot) {
  for (const auto& e : series) {
    DuckValue& cell = rows[e.us][slot];
    if (!isNull(cell)) continue;
    if constexpr (std::is_integral_v<T>) {
      cell = static_cast<int64_t>(e.value);
    } else {
      cell = finiteOrNull(static_cast<double>(e.value));
    }
  }
}

void fillPosition(Rows& rows, const training::PositionSeries& series) {
  for (const auto& e : series) {
    SampleRow& row = rows[e.us];
    if (isNull(row[kLatitude])) row[kLatitude] = finiteOrNull(e.value.lat);
    if (isNull(row[kLongitude])) row[kLongitude] = finiteOrNull(e.value.lng);
  }
}

Rows collectRows(const training::TrainingSession& session) {
  Rows rows;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      fill(rows, lap.hrSamples, kHr);
      fill(rows, lap.altitudeSamples, kAltitude);
      fillPosition(rows, lap.positionSamples);
      fill(rows, lap.distanceSamples, kDistance);
      fill(rows, lap.speedSamples, kSpeed);
      fill(rows, lap.stepSamples, kSteps);
      fill(rows, lap.activeEnergySamples, kActiveEnergy);
      fill(rows, lap.cadenceSamples, kCadence);
      fill(rows, lap.powerSamples, kPower);
      fill(rows, lap.effortScoreSamples, kEffortScore);
      fill(rows, lap.estimatedEffortScoreSamples, kEstimatedEffortScore);
      fill(rows, lap.physicalEffortSamples, kPhysicalEffort);
      fill(rows, lap.runningStrideLengthSamples, kRunningStrideLength);
      fill(rows, lap.runningGroundContactTimeSamples, kRunningGroundContactTime);
      fill(rows, lap.runningVerticalOscillationSamples, kRunningVerticalOscillation);
      fill(rows, lap.stanceTimeBalanceSamples, kStanceTimeBalance);
      fill(rows, lap.leftRightBalanceSamples, kLeftRightBalance);
      fill(rows, lap.leftTorqueEffectivenessSamples, kLeftTorqueEffectiveness);
      fill(rows, lap.rightTorqueEffectivenessSamples, kRightTorqueEffectiveness);
      fill(rows, lap.leftPedalSmoothnessSamples, kLeftPedalSmoothness);
      fill(rows, lap.rightPedalSmoothnessSamples, kRightPedalSmoothness);
    }
  }
  return rows;
}

}  // namespace

void saveTrainingSessionSamplesToDuckDB(DuckDBService& service, const training::TrainingSession& session) {
  if (!service.isInitialized()) throw DuckDBStateError("DuckDB is not initialized");
  // Built before the transaction so the worker is held only for the statements.
  const Rows rows = collectRows(session);
  std::vector<DuckRow> table;
  table.reserve(rows.size());
  try {
    service.executeInTransaction([&](DuckDBConnection& c) {
      const int id = getOrCreateDuckDbSessionId(c, session.id);
      c.execute(QStringLiteral("DELETE FROM training_samples WHERE duckdb_session_id = $1"),
                {DuckValue{int64_t{id}}});
      if (rows.empty()) {
        getLogger().debug(QStringLiteral("No samples to save for session ") + session.id);
        return;
      }
      for (const auto& [us, values] : rows) {
        DuckRow row;
        row.reserve(kSlotCount + 2);
        row.emplace_back(int64_t{id});
        row.emplace_back(DuckTimestamp{us});
        row.insert(row.end(), values.begin(), values.end());
        table.push_back(std::move(row));
      }
      // Times are unique per session and the session's old rows are gone, so a plain append
      // holds exactly what an insert-or-replace would.
      c.appendRows(QStringLiteral("training_samples"), table);
    });
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to save training session samples to DuckDB"), QString::fromUtf8(e.what()));
    throw;
  }
}

}  // namespace vadavuv::duck
