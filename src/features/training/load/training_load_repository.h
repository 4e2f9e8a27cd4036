#pragma once

#include "data/duckdb/duckdb_value.h"
#include "features/training/load/training_load_data.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::training {

// The athlete's load history from the stored effort series.
class TrainingLoadRepository {
 public:
  static constexpr qint64 kLeadInSeconds = 60LL * 24 * 3600;
  // The series starts this far before the lead-in, from 0 at the first day with a load: a year
  // of warm-up leaves (41/43)^365 < 3e-8 of an earlier history's fitness out, so every caller
  // reads the same figures whatever its range, at a cost that does not grow with the history.
  static constexpr qint64 kWarmUpSeconds = 365LL * 24 * 3600;

  explicit TrainingLoadRepository(duck::DuckDBService& service);

  // The series from 60 days before `rangeStart` (the lead-in is kept) to the local day of
  // `rangeEnd`, computed from the warm-up before it.
  TrainingLoadData getTrainingLoadData(const DateTime& rangeStart, const DateTime& rangeEnd);
  // The snapshot of today, from 60 days before now.
  TrainingLoadSnapshot getLatestTrainingLoad(const DateTime& now = DateTime::now());

  // Each session's load (the sum of its laps' final cumulative efforts, samples between the
  // bounds, both inclusive) added to the local day its first sample falls on. Raises
  // DuckDBStateError without an initialized store; query failures are logged and raised.
  DailyValues getDailyEfforts(const DateTime& lower, const DateTime& upper);
  // The load of each of these sessions (by their relational ids) as getDailyEfforts counts it;
  // a session without an effort series is left out. Raises as getDailyEfforts does.
  QHash<QString, double> getSessionLoads(const QStringList& sessionIds);

 private:
  duck::DuckDBService& service_;
};

// Rows of (time of the session, load): loads summed per local day; unusable rows skipped.
DailyValues parseDailyEffortsRows(const std::vector<duck::DuckRow>& rows);

}  // namespace vadavuv::training
