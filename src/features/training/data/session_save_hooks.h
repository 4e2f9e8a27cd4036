#pragma once

#include <memory>
#include <optional>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::training {

struct TrainingSession;

struct EfficiencyFigures {
  std::optional<double> hrPaceFactor, hrPowerFactor, decoupling, runningEconomy;
};

// The analyses that follow a save, filled by the analytics and routes code. Every default does
// nothing; a save given no hooks (TrainingServices::saveHooks) uses these defaults.
class SessionSaveHooks {
 public:
  virtual ~SessionSaveHooks() = default;
  // Raises to fail the save; nothing is written then.
  virtual std::optional<EfficiencyFigures> computeEfficiency(const TrainingSession&) { return std::nullopt; }
  // Effort-score series for every lap; returns the session unchanged on failure. Changes nothing
  // else: a save builds the other sample columns from its input meanwhile, on another thread.
  virtual TrainingSession calculateEffort(const TrainingSession& session);
  virtual void upsertPowerBestEfforts(db::Database&, const TrainingSession&) {}
  // Runs only when athlete settings are available; earlier estimates stay, their session reference cleared.
  virtual void estimateCapacity(db::Database&, const TrainingSession&) {}
  // Between the two commits: the samples are stored, the relational rows commit next. A failure
  // here leaves the samples behind as a kill would, for start-up's reconciliation to remove.
  virtual void samplesCommitted(const TrainingSession&) {}
  // Matching against saved routes and section efforts, with an initialized analytical service.
  // May finish after the save returns (it runs off the caller's thread); keeps the service alive.
  virtual void matchRoutes(db::Database&, const std::shared_ptr<duck::DuckDBService>&, const TrainingSession&) {}
};

}  // namespace vadavuv::training
