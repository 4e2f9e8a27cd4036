#pragma once

#include "features/routes/data/route_storage.h"
#include "features/routes/data/route_tables.h"

#include <QString>

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vadavuv {
class Uuid;
}
namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::routes {

struct SessionTrack;

// A route that cannot be saved; the message is for the user.
class RouteSaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns the session's GPS track into a saved route: its points (sorted by time, with the nearest
// altitude within 5 s and the distance from the start) in one transaction of the analytical
// store, then the route row and the source session's match in one relational transaction; when
// that fails the points are removed again. Refused (RouteSaveError) for a session without
// positions and while the analytical store is closed, so no route is ever stored without its
// geometry. Store failures reach the caller.
routes::SavedRoute saveRouteFromSession(db::Database& database, duck::DuckDBService* store, const QString& name,
                                    const SessionTrack& track, const Uuid& uuid);

struct CreateSectionArgs {
  QString routeId;
  QString name;
  std::vector<RoutePoint> routePoints;  // the route's points in sequence order
  int startIndex = 0;
  int endIndex = 0;
  int sortOrder = 0;
};

// Stores a section between two points of a route. Indexes outside the points, or a start after
// the end, are refused with std::invalid_argument.
routes::RouteSection createSection(db::Database& database, const CreateSectionArgs& args, const Uuid& uuid);

namespace save_route_detail {

// The route's points built from the track (no storage).
std::vector<RoutePoint> buildRoutePoints(const SessionTrack& track);
// The altitude nearest in time, within 5000 ms; an exact sample wins, then the earlier of two
// equally near ones.
std::optional<double> closestElevation(const std::map<qint64, double>& altitudes, qint64 timeUs);
struct Climb {
  std::optional<double> gain, loss;
};
// Gain and loss over the points that have an elevation (a point without one is bridged).
Climb elevationChange(const std::vector<RoutePoint>& points);

}  // namespace save_route_detail

}  // namespace vadavuv::routes
