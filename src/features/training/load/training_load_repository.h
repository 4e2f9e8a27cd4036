#pragma once

#include "data/duckdb/duckdb_value.h"
#include "features/training/load/training_load_data.h"

#include <vector>

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::training {

// The athlete's load history from the stored effort series.
class TrainingLoadRepository {
 public:
  static constexpr qint64 kLeadInSeconds = 60LL * 24 * 3600;

  explicit TrainingLoadRepository(duck::DuckDBService& service);

  // Daily efforts from 60 days before `rangeStart` through `rangeEnd` (the lead-in is kept), the
  // series running to the local day of `rangeEnd`.
  TrainingLoadData getTrainingLoadData(const DateTime& rangeStart, const DateTime& rangeEnd);
  // The snapshot of today, from 60 days before now.
  TrainingLoadSnapshot getLatestTrainingLoad(const DateTime& now = DateTime::now());

  // Each session's load (the sum of its laps' final cumulative efforts, samples between the
  // bounds, both inclusive) added to the local day its first sample falls on. Raises
  // DuckDBStateError without an initialized store; query failures are logged and raised.
  DailyValues getDailyEfforts(const DateTime& lower, const DateTime& upper);

 private:
  duck::DuckDBService& service_;
};

// Rows of (time of the session, load): loads summed per local day; unusable rows skipped.
DailyValues parseDailyEffortsRows(const std::vector<duck::DuckRow>& rows);

}  // namespace vadavuv::training
