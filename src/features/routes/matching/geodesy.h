#pragma once

#include "features/routes/data/session_track.h"

#include <vector>

namespace vadavuv::routes {

// Geodesic distance in metres on the WGS-84 ellipsoid; a result that is not finite counts as 0.
double geodesicDistance(const Coordinate& a, const Coordinate& b);

// The same, rounded to whole metres (halves away from zero): the distance the gates and point
// similarities compare.
double roundedDistance(const Coordinate& a, const Coordinate& b);

// Length of a track in metres: the unrounded sum of its segments (fewer than 2 points: 0).
// Rounding each 1 Hz step would err by up to a third, so callers round once, at the end.
double calculateRouteLength(const std::vector<Coordinate>& points);

}  // namespace vadavuv::routes
