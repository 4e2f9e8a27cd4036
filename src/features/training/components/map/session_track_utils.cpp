/*
 * Reads positions out of a session's nested sub-sessions and laps, either the first one or the
 * whole trail as one flat list.
 */
#include "features/training/components/map/session_track_utils.h"

#include "features/training/model/session_model.h"

namespace vadavuv::training {

std::optional<Position> startOfSessionOrDefault(const TrainingSession& session) {
  // Both levels are checked in turn because front() on an empty vector is undefined.
  if (session.sessions.empty() || session.sessions.front().laps.empty()) return std::nullopt;
  const auto& positions = session.sessions.front().laps.front().positionSamples;
  if (positions.isEmpty()) return std::nullopt;
  return positions.begin()->value;
}

std::vector<ui::CrumbTrailLocation> crumbTrailLocations(const TrainingSession& session) {
  // Laps are joined without a marker between them: laps of 3 and 2 positions give 5 locations.
  std::vector<ui::CrumbTrailLocation> out;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      for (const auto& e : lap.positionSamples)
        out.push_back({e.value.lat, e.value.lng, lap.positionSamples.timeOf(e)});
    }
  }
  return out;
}

}  // namespace vadavuv::training
