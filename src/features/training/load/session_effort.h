#pragma once

#include "features/training/load/training_load_calculator.h"
#include "features/training/load/training_load_data.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::training {

struct TrainingSession;

// The athlete's load history between two instants (TrainingLoadRepository::getTrainingLoadData);
// may throw.
using TrainingLoadSource = std::function<TrainingLoadData(const DateTime& start, const DateTime& end)>;

// What the effort block of the details page shows of one session.
struct SessionEffortData {
  double totalEffort = 0.0;
  // The load on the session's day before it, and the same day with the session added.
  std::optional<TrainingLoadSnapshot> loadBefore;
  std::optional<TrainingLoadSnapshot> loadAfter;
};

// The session's total effort and, when the history has a day at or before the session's day,
// the load before and after it: the history up to the session's start, then that day again
// with the session's effort added to its load. History failures are logged and leave only the
// effort.
SessionEffortData loadSessionEffortData(const TrainingSession& session, const TrainingLoadSource& source);

// What the session's effort score is based on: the score its laps were given by the rule the
// load follows (a ride's power before any heart rate). A total of laps scored in more than one
// way says so: "Mixed (TSS + TRIMP)".
struct EffortType {
  std::uint32_t color;
  QString label;
};
EffortType determineEffortType(const TrainingSession& session, const LoadSettings& settings = LoadSettings::fallback());

// One part of a session of several sports: its own load (the sum of its laps' final efforts) and
// what that load is based on.
struct LegLoad {
  QString sport;
  double load = 0.0;
  EffortType type;
};
std::vector<LegLoad> legLoads(const TrainingSession& session, const LoadSettings& settings = LoadSettings::fallback());

enum class RecoveryIcon { alert, rest, ready };
struct RecoveryRecommendation {
  std::uint32_t color;
  RecoveryIcon icon;
  QString text;
};
// From the effort and the form after the session.
RecoveryRecommendation recoveryRecommendation(double totalEffort, double tsbAfter);

}  // namespace vadavuv::training
