#pragma once

#include "features/training/efficiency/efficiency_types.h"
#include "features/training/split_analysis/split_analysis.h"

#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::athlete {
class AthleteSettings;
}

namespace vadavuv::training {

struct TrainingSession;

// Where the efficiency section reads stored sessions (trend, optimal zone) and samples (split);
// a missing one leaves its part out.
struct EfficiencySectionServices {
  std::shared_ptr<db::Database> database;
  std::shared_ptr<duck::DuckDBService> analytical;
};

// The figures of one sub-session of a session of several sports, by its own sport.
struct SubSessionEfficiency {
  QString sport;
  EfficiencyMetrics metrics;
};

// What one load of the section gives: stored figures preferred, the rest computed live. A
// session of several sports gives figures per sub-session only (`parts`), and no split.
struct EfficiencyViewData {
  bool isRunning = false;
  bool isCycling = false;
  std::optional<double> hrPaceFactor;
  std::optional<double> hrPowerFactor;
  std::optional<double> decoupling;
  std::optional<double> runningEconomy;
  std::optional<EfficiencyDecouplingResult> decouplingResult;
  std::optional<RelativeDriftDecouplingResult> relativeDriftResult;
  std::vector<EfficiencyTrendPoint> trendPoints;
  std::optional<SplitAnalysis> splitAnalysis;
  std::vector<EfficiencyRecommendation> recommendations;
  std::vector<SubSessionEfficiency> parts;

  // Nothing to show: no figure and no split.
  bool isEmpty() const;
};

// Never throws: a failing trend query gives no trend, a failing store no split.
EfficiencyViewData loadEfficiencyViewData(const TrainingSession& session, const athlete::AthleteSettings& athlete,
                                          const EfficiencySectionServices& services);

}  // namespace vadavuv::training
