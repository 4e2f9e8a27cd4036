#pragma once

#include "features/routes/data/session_track.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::routes {

struct RoutePoint;

struct RouteMatch {
  QString routeId;
  QString routeName;
  double similarity = 0.0;  // 0 to 1; exactly 1 for a fingerprint match
  bool operator==(const RouteMatch&) const = default;
};

inline constexpr double kRouteMatchThreshold = 0.75;

// The saved route the session follows, if any: first by fingerprint (any sport type), then by
// geometry against the routes of the session's sport type (points read from the store; routes
// without points are skipped). Reads only; storage failures reach the caller.
std::optional<RouteMatch> matchSessionToRoutes(db::Database& database, duck::DuckDBService* store,
                                               const SessionTrack& track);

namespace route_matcher_detail {

// 0 to 1: the length ratio, the two end pairs and the agreement of 20 resampled points.
double calculateRoutePointsSimilarity(const std::vector<Coordinate>& sessionTrack,
                                      const std::vector<RoutePoint>& routePoints);
double calculateRoutePointsSimilarity(const std::vector<Coordinate>& sessionTrack,
                                      const std::vector<Coordinate>& routeTrack);
// 20 points evenly spaced along the track (first, 18 interpolated, last).
std::vector<Coordinate> resamplePath(const std::vector<Coordinate>& track);
// 1 at 0 m, falling linearly to 0 at 200 m (distance in whole metres).
double calculatePointSimilarity(const Coordinate& a, const Coordinate& b);

}  // namespace route_matcher_detail

}  // namespace vadavuv::routes
