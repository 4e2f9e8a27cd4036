/*
 * Flattens the nested sub-sessions, laps and position samples of a track into plain lists for the
 * rest of the routes code. Each function walks the nesting from outside to inside, so session
 * order is the common order of the results, and positionsByTime alone reorders them afterwards.
 * Nothing is cached: every call builds a new list from the track, which stays unchanged.
 */
#include "features/routes/data/session_track.h"

#include <algorithm>

namespace vadavuv::routes {

bool SessionTrack::hasPositionSamples() const {
  for (const auto& sub : subSessions)
    for (const auto& lap : sub.laps)
      if (!lap.positions.empty()) return true;
  return false;
}

std::vector<Coordinate> SessionTrack::positions() const {
  std::vector<Coordinate> out;
  for (const auto& sub : subSessions)
    for (const auto& lap : sub.laps)
      for (const auto& p : lap.positions) out.push_back(p.position);
  return out;
}

std::vector<TrackPosition> SessionTrack::positionsByTime() const {
  std::vector<TrackPosition> out;
  for (const auto& sub : subSessions)
    for (const auto& lap : sub.laps) out.insert(out.end(), lap.positions.begin(), lap.positions.end());
  // Laps may overlap in time, so the joined list needs sorting. With times 30, 40 in one lap and
  // 20, 40 in the next, the result is 20, 30, 40, 40, and the first 40 is still the earlier lap's;
  // a plain sort would not guarantee that.
  std::stable_sort(out.begin(), out.end(),
                   [](const TrackPosition& a, const TrackPosition& b) { return a.timeUs < b.timeUs; });
  return out;
}


std::optional<Coordinate> startOfSessionOrDefault(const SessionTrack& track) {
  // Both levels are tested from the outside in because front() on an empty vector is undefined.
  if (track.subSessions.empty() || track.subSessions.front().laps.empty()) return std::nullopt;
  const auto& positions = track.subSessions.front().laps.front().positions;
  if (positions.empty()) return std::nullopt;
  return positions.front().position;
}

std::vector<CrumbTrailLocation> crumbTrailLocations(const SessionTrack& track) {
  std::vector<CrumbTrailLocation> out;
  // Same walk as positions(), so index i in both lists refers to the same sample.
  for (const auto& sub : track.subSessions)
    for (const auto& lap : sub.laps)
      for (const auto& p : lap.positions) out.push_back({p.position.latitude, p.position.longitude, p.timeUs});
  return out;
}

}  // namespace vadavuv::routes
