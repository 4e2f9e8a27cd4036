#pragma once

#include "core/domain_reader.h"
#include "features/training/data/training_services.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// The metric query engine's "training" domain: one row per session from the range query, with
// date-time columns as local date-times and, for each requested sample series
// ("training.hr_samples", speed, pace, power, cadence, altitude, distance), a list of rows
// {"time": local sample time, "<name>": value} read from the analytical store in one query.
// Every time is the session's own wall clock (session_wall_clock.h) as a local date-time, so a
// session falls on its own day in ranges, roll-ups and the day merge; a session is in the range
// when its wall-clock start is.
class TrainingDomainReader : public core::DomainReader {
 public:
  TrainingDomainReader(db::Database& database, TrainingServices services);
  QString domain() const override;
  core::QueryRows read(const core::DomainReadRequest& request) override;
  // The rows of read() column by column where no sample list is asked for.
  std::optional<core::QueryTable> readTable(const core::DomainReadRequest& request) override;

 private:
  // "training.atl", ".ctl", ".tsb" and ".acwr" on each row: the load series on its start's day.
  void addLoadFigures(core::QueryRows& rows, const core::DomainReadRequest& request, const QDateTime& last) const;
  // "training.effort_score" on each row: the app's own load of the session, from its stored
  // effort series, whatever the device recorded.
  void addSessionLoads(core::QueryRows& rows, const core::DomainReadRequest& request) const;

  db::Database& database_;
  TrainingServices services_;
};

}  // namespace vadavuv::training
