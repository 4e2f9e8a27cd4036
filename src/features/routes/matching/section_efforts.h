#pragma once

#include "features/routes/data/route_tables.h"
#include "features/routes/data/session_track.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv {
class Uuid;
}
namespace vadavuv::db {
class Database;
}

namespace vadavuv::routes {

// For every section of the route that the session passes: stores one effort and re-ranks the
// section's efforts (the three fastest get ranks 1 to 3, the fastest is the personal best).
// Storage failures end the loop and reach the caller.
void computeSectionEffortsForMatch(db::Database& database, const QString& routeId, const SessionTrack& track,
                                   const Uuid& uuid);

// Ranks the section's stored efforts again (after one was removed with its session).
void rerankSectionEfforts(db::Database& database, const QString& sectionId);

namespace section_efforts_detail {

inline constexpr double kGateMeters = 50.0;

struct Sample {
  qint64 timeUs = 0;
  std::optional<qint64> hr;
  std::optional<double> power, cadence, speed;
};

struct EffortMetrics {
  qint64 durationSeconds = 0;
  std::optional<double> paceAverage;   // minutes per kilometre
  std::optional<double> speedAverage;  // km/h
  std::optional<qint64> hrAverage, hrMax;
  std::optional<double> powerAverage, cadenceAverage;
};

// The effort of one session over one section, not stored; none when the session does not pass it.
std::optional<routes::SectionEffort> computeSectionEffort(db::Database& database, const routes::RouteSection& section,
                                                      const SessionTrack& track, const Uuid& uuid);
// The point nearest to the target strictly within the gate, optionally only after a time.
std::optional<TrackPosition> findClosestPoint(const std::vector<TrackPosition>& points, const Coordinate& target,
                                              std::optional<qint64> afterUs = std::nullopt);
// Samples at the position times strictly between the two instants, lap by lap.
std::vector<Sample> extractSamplesBetween(const SessionTrack& track, qint64 fromUs, qint64 toUs);
EffortMetrics computeEffortMetrics(const std::vector<Sample>& samples, qint64 fromUs, qint64 toUs);
// True when no effort is stored yet or the duration beats the fastest stored one.
bool checkIsPersonalBest(db::Database& database, const QString& sectionId, qint64 durationSeconds);
void updateSectionPrRankings(db::Database& database, const QString& sectionId);

}  // namespace section_efforts_detail

}  // namespace vadavuv::routes
