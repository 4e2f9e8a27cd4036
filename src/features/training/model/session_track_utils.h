#pragma once

#include "features/training/model/sample_series.h"
#include "utils/date_time.h"

#include <optional>
#include <vector>

namespace vadavuv::training {

struct TrainingSession;

// One point of the tile-less crumb-trail drawing of a track.
struct CrumbTrailLocation {
  double latitude = 0.0;
  double longitude = 0.0;
  DateTime time;
  bool operator==(const CrumbTrailLocation&) const = default;
};

// The first position of the first lap of the first sub-session, none when that lap has none
// (later laps are not searched); maps centre on it when nothing else is known.
std::optional<Position> startOfSessionOrDefault(const TrainingSession& session);

// Every position of every lap, sub-session by sub-session and lap by lap, in series order.
std::vector<CrumbTrailLocation> crumbTrailLocations(const TrainingSession& session);

}  // namespace vadavuv::training
