#pragma once

#include "features/routes/data/route_tables.h"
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

// One stored point of a route's geometry (analytical table route_points).
struct RoutePoint {
  qint64 sequence = 0;  // 0-based order within the route
  double latitude = 0.0;
  double longitude = 0.0;
  std::optional<double> elevation;          // metres
  std::optional<double> distanceFromStart;  // metres from the first point
  bool operator==(const RoutePoint&) const = default;
};

// Relational reads. Failures of the database reach the caller.
std::optional<routes::SavedRoute> getSavedRouteById(db::Database& database, const QString& routeId);
// Fingerprints are not unique; of several routes with one, the newest.
std::optional<routes::SavedRoute> getSavedRouteByHash(db::Database& database, const QString& routeHash);
// Newest created first.
std::vector<routes::SavedRoute> getAllSavedRoutes(db::Database& database);
// By sort order.
std::vector<routes::RouteSection> getSectionsForRoute(db::Database& database, const QString& routeId);
// A session may have several match rows (a route saved from a matched session); the newest.
std::optional<routes::RouteSessionMatch> getMatchForSession(db::Database& database, const QString& sessionId);
// Newest match first.
std::vector<routes::RouteSessionMatch> getMatchesForRoute(db::Database& database, const QString& routeId);
// Fastest first; efforts of equal time in the order they were stored.
std::vector<routes::SectionEffort> getEffortsForSection(db::Database& database, const QString& sectionId);

// Relational writes: every column from the row, updating the row with the same key.
void insertSavedRoute(db::Database& database, const routes::SavedRoute& route);
void insertRouteSection(db::Database& database, const routes::RouteSection& section);
void insertSectionEffort(db::Database& database, const routes::SectionEffort& effort);
void insertRouteSessionMatch(db::Database& database, const routes::RouteSessionMatch& match);

// Deletes a section with its efforts, in one transaction (the efforts reference the section).
void deleteSection(db::Database& database, const QString& sectionId);

// The route's points by sequence; empty without a query while the store is missing or closed.
std::vector<RoutePoint> getRoutePoints(duck::DuckDBService* store, const QString& routeId);
// Replaces the route's points in one transaction of the store. Does nothing for an empty list or
// a missing or closed store.
void saveRoutePoints(duck::DuckDBService* store, const QString& routeId, const std::vector<RoutePoint>& points);
// Removes the route's points (nothing while the store is missing or closed).
void deleteRoutePoints(duck::DuckDBService* store, const QString& routeId);

std::vector<Coordinate> routePointsToLatLng(const std::vector<RoutePoint>& points);

}  // namespace vadavuv::routes
