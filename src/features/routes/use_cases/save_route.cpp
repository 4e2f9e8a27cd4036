/*
 * Builds a route's geometry from a recorded session and stores it, and cuts sections out of a
 * route's points. For a route, the laps are flattened into one time-ordered list of points with
 * altitude and running distance, and the row's totals and end points are read from that list.
 * Points and rows live in two stores without a common transaction, so the order of the writes and
 * the clean-up after a failure keep them consistent. A section stores indexes into the same point
 * list, along with figures computed from it.
 */
#include "features/routes/use_cases/save_route.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "features/routes/data/session_track.h"
#include "features/routes/matching/geodesy.h"
#include "features/routes/matching/route_hash.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <exception>

namespace vadavuv::routes {

namespace save_route_detail {
namespace {

constexpr qint64 kElevationWindowMs = 5000;

// Date-time columns keep whole seconds: the rows handed back equal the rows stored.
QDateTime nowInWholeSeconds() {
  // The part below a second is subtracted: 12:00:05.730 becomes 12:00:05.000.
  const QDateTime now = QDateTime::currentDateTime();
  return now.addMSecs(-(now.toMSecsSinceEpoch() % 1000));
}

std::optional<double> positiveOrNone(double v) {
  if (v > 0) return v;
  return std::nullopt;
}

}  // namespace

// Only the two neighbours of the wanted time can be nearest, so lower_bound finds the later one
// and std::prev the earlier one. Keys are microseconds, but distances are compared in whole
// milliseconds: samples 1.2 ms before and 1.9 ms after both count as 1, and the earlier wins
// because it is considered first and the comparison is strict.
std::optional<double> closestElevation(const std::map<qint64, double>& altitudes, qint64 timeUs) {
  if (altitudes.empty()) return std::nullopt;
  auto after = altitudes.lower_bound(timeUs);
  if (after != altitudes.end() && after->first == timeUs) return after->second;
  std::optional<double> best;
  // One above the window, so that a sample exactly 5000 ms away still beats the starting value
  // while one at 5001 ms does not.
  qint64 bestMs = kElevationWindowMs + 1;
  auto consider = [&](std::map<qint64, double>::const_iterator it) {
    const qint64 ms = std::abs(it->first - timeUs) / 1000;
    if (ms < bestMs) {
      bestMs = ms;
      best = it->second;
    }
  };
  if (after != altitudes.begin()) consider(std::prev(after));
  if (after != altitudes.end()) consider(after);
  return best;
}

// Positions and altitudes are gathered over all laps before they are joined, so a position can
// take its altitude from a neighbouring lap.
std::vector<RoutePoint> buildRoutePoints(const SessionTrack& track) {
  std::vector<TrackPosition> positions;
  std::map<qint64, double> altitudes;
  for (const auto& sub : track.subSessions) {
    for (const auto& lap : sub.laps) {
      positions.insert(positions.end(), lap.positions.begin(), lap.positions.end());
      for (const auto& [t, v] : lap.altitude.samples)
        if (std::isfinite(v)) altitudes[t] = v;  // a later lap wins an equal time
    }
  }
  // Stable, so positions with equal times keep the order of their laps. The sort must precede the
  // loop below, which measures distance between neighbours and numbers the points by index.
  std::stable_sort(positions.begin(), positions.end(),
                   [](const TrackPosition& a, const TrackPosition& b) { return a.timeUs < b.timeUs; });
  std::vector<RoutePoint> points;
  points.reserve(positions.size());
  double distance = 0.0;  // unrounded running sum
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) distance += geodesicDistance(positions[i - 1].position, positions[i].position);
    points.push_back({static_cast<qint64>(i), positions[i].position.latitude, positions[i].position.longitude,
                      closestElevation(altitudes, positions[i].timeUs), distance});
  }
  return points;
}

// Each elevation is compared with the last known one: 100, none, 104, 101 gives a gain of 4 and a
// loss of 3. A total of zero is returned as no value, so flat ground and missing altitudes look
// the same.
Climb elevationChange(const std::vector<RoutePoint>& points) {
  double gain = 0.0, loss = 0.0;
  std::optional<double> previous;
  for (const auto& p : points) {
    if (!p.elevation) continue;
    if (previous) {
      const double diff = *p.elevation - *previous;
      if (diff > 0) gain += diff;
      else loss += -diff;
    }
    previous = p.elevation;
  }
  return {positiveOrNone(gain), positiveOrNone(loss)};
}

}  // namespace save_route_detail

routes::SavedRoute saveRouteFromSession(db::Database& database, duck::DuckDBService* store, const QString& name,
                                    const SessionTrack& track, const Uuid& uuid) {
  using namespace save_route_detail;
  std::vector<RoutePoint> points = buildRoutePoints(track);
  if (points.empty()) {
    throw RouteSaveError(
        QStringLiteral("Session \"%1\" has no GPS data and cannot be saved as a route.").arg(track.id).toStdString());
  }
  if (!duck::isInitialized(store)) {
    throw RouteSaveError(
        "The route cannot be saved while the analytical database is closed: its points would be lost.");
  }
  const Climb climb = elevationChange(points);
  const QDateTime now = nowInWholeSeconds();

  routes::SavedRoute route;
  route.id = uuid.v4();
  route.name = name;
  route.sportType = track.type;
  route.sourceSessionId = track.id;
  route.routeHash = generateRouteHash(track);
  // buildRoutePoints sets a distance on each point, and the list is not empty here, so the
  // dereference holds. Rounding happens only on the total, which keeps rounding errors from adding
  // up.
  route.totalDistance = std::round(*points.back().distanceFromStart);
  route.elevationGain = climb.gain;
  route.elevationLoss = climb.loss;
  route.startLat = points.front().latitude;
  route.startLon = points.front().longitude;
  route.endLat = points.back().latitude;
  route.endLon = points.back().longitude;
  route.createdAt = now;
  route.updatedAt = now;

  // The points go first: if this throws, no route row exists yet. If the rows fail afterwards, the
  // points are deleted by the id that was generated above.
  saveRoutePoints(store, route.id, points);
  try {
    database.transaction([&] {
      insertSavedRoute(database, route);
      // The source session is the route itself, hence the full similarity of 1.0.
      insertRouteSessionMatch(database, {route.id, track.id, 1.0, now});
    });
  } catch (const std::exception& e) {
    try {
      deleteRoutePoints(store, route.id);
    } catch (const std::exception& cleanup) {
      // A failed clean-up is only logged, so that the caller receives the original database error
      // from the rethrow below.
      getLogger().error(QStringLiteral("Failed to remove the points of unsaved route %1").arg(route.id),
                        QString::fromUtf8(cleanup.what()));
    }
    throw;
  }
  getLogger().info(QStringLiteral("Saved route \"%1\" (%2) from session %3").arg(name, route.id, track.id));
  return route;
}

routes::RouteSection createSection(db::Database& database, const CreateSectionArgs& args, const Uuid& uuid) {
  const auto count = static_cast<int>(args.routePoints.size());
  // Together these checks put both indexes inside the list. An empty route is always refused,
  // since endIndex cannot be both below 0 and at least startIndex. Equal indexes are accepted and
  // give a section of one point.
  if (args.startIndex < 0 || args.endIndex >= count || args.startIndex > args.endIndex) {
    throw std::invalid_argument(QStringLiteral("Section points %1 to %2 do not lie on a route of %3 points")
                                    .arg(args.startIndex)
                                    .arg(args.endIndex)
                                    .arg(count)
                                    .toStdString());
  }
  const RoutePoint& start = args.routePoints[args.startIndex];
  const RoutePoint& end = args.routePoints[args.endIndex];
  double gain = 0.0;
  // Starts one past the first point, because each step looks back at its predecessor. Only rises
  // between two neighbours that both have an elevation count; a gap is not bridged as it is in
  // elevationChange.
  for (int i = args.startIndex + 1; i <= args.endIndex; ++i) {
    const auto& a = args.routePoints[i - 1].elevation;
    const auto& b = args.routePoints[i].elevation;
    if (a && b && *b > *a) gain += *b - *a;
  }

  routes::RouteSection section;
  section.id = uuid.v4();
  section.routeId = args.routeId;
  section.name = args.name;
  section.startIndex = args.startIndex;
  section.endIndex = args.endIndex;
  section.startLat = start.latitude;
  section.startLon = start.longitude;
  section.endLat = end.latitude;
  section.endLon = end.longitude;
  // The difference of the running distances is rounded once. Without a distance at either end the
  // section's distance stays unset.
  if (start.distanceFromStart && end.distanceFromStart)
    section.distance = std::round(*end.distanceFromStart - *start.distanceFromStart);
  if (gain > 0) section.elevationGain = gain;
  section.sortOrder = args.sortOrder;
  section.createdAt = save_route_detail::nowInWholeSeconds();
  insertRouteSection(database, section);
  return section;
}

}  // namespace vadavuv::routes
