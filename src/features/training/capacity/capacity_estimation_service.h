#pragma once

#include <QtGlobal>

#include <optional>

namespace vadavuv {
class Uuid;
}
namespace vadavuv::athlete {
class AthleteSettings;
}
namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

struct TrainingSession;

struct CapacityEstimationResult {
  std::optional<qint64> ftpa;  // seconds per kilometre
  std::optional<qint64> lthr;  // beats per minute
  std::optional<double> vo2max;
  bool operator==(const CapacityEstimationResult&) const = default;
};

// Threshold pace, lactate-threshold heart rate and VO2max from a saved session and the stored
// history; every estimate made is appended to the capacity estimates. The athlete settings are
// read, never changed. Failures are not caught: rows inserted before one stay.
class CapacityEstimationService {
 public:
  // Without a UUID generator nothing is estimated.
  static CapacityEstimationResult estimateForSession(const athlete::AthleteSettings& settings, db::Database& database,
                                                     const TrainingSession& session, const Uuid* uuid);
};

}  // namespace vadavuv::training
