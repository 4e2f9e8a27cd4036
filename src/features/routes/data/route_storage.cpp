/*
 * Reads and writes saved routes, their sections, efforts and session matches in the relational
 * database, and the points of a route in DuckDB. The functions keep no state; the caller passes in
 * the store to use. The route id ties the two stores together, but no transaction here spans both,
 * so saving or deleting a route's points is a separate step from changing its row. Point functions
 * do nothing while DuckDB is unavailable, whereas relational calls need an open database.
 */
#include "features/routes/data/route_storage.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::routes {

namespace {

const QString kId = QStringLiteral("id");

// Serves the queries that sort by rowid as a tie-breaker, written as plain SQL, and maps the rows
// through the type's own map.
template <class R>
std::vector<R> selectRows(db::Database& database, const QString& sql, const db::SqlArgs& args) {
  std::vector<R> out;
  for (const auto& row : database.select(sql, args)) out.push_back(R::map(row));
  return out;
}

// Takes the vector by value so that its front element can be moved out instead of copied; an empty
// vector gives nullopt.
template <class R>
std::optional<R> first(std::vector<R> rows) {
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

}  // namespace

std::optional<routes::SavedRoute> getSavedRouteById(db::Database& database, const QString& routeId) {
  return database.from<routes::SavedRoute>().where(kId, routeId).getSingleOrNull();
}

std::optional<routes::SavedRoute> getSavedRouteByHash(db::Database& database, const QString& routeHash) {
  return first(database.from<routes::SavedRoute>()
                   .where(QStringLiteral("route_hash"), routeHash)
                   .orderBy(QStringLiteral("created_at"), db::SortOrder::descending)
                   .limit(1)
                   .get());
}

std::vector<routes::SavedRoute> getAllSavedRoutes(db::Database& database) {
  return database.from<routes::SavedRoute>().orderBy(QStringLiteral("created_at"), db::SortOrder::descending).get();
}

// Sections with equal sort_order, such as several left at the default 0, come in rowid order,
// which keeps the list stable between reads.
std::vector<routes::RouteSection> getSectionsForRoute(db::Database& database, const QString& routeId) {
  return selectRows<routes::RouteSection>(
      database, QStringLiteral("SELECT * FROM route_sections WHERE route_id = ? ORDER BY sort_order ASC, rowid ASC"),
      {routeId});
}

std::optional<routes::RouteSessionMatch> getMatchForSession(db::Database& database, const QString& sessionId) {
  return first(database.from<routes::RouteSessionMatch>()
                   .where(QStringLiteral("session_id"), sessionId)
                   .orderBy(QStringLiteral("matched_at"), db::SortOrder::descending)
                   .limit(1)
                   .get());
}

std::vector<routes::RouteSessionMatch> getMatchesForRoute(db::Database& database, const QString& routeId) {
  return database.from<routes::RouteSessionMatch>()
      .where(QStringLiteral("route_id"), routeId)
      .orderBy(QStringLiteral("matched_at"), db::SortOrder::descending)
      .get();
}

std::vector<routes::SectionEffort> getEffortsForSection(db::Database& database, const QString& sectionId) {
  return selectRows<routes::SectionEffort>(
      database,
      QStringLiteral("SELECT * FROM section_efforts WHERE section_id = ? ORDER BY duration_seconds ASC, rowid ASC"),
      {sectionId});
}

// Matches on id, so saving a route again with the same id updates its row. Sections refer to this
// row, so the route is to be stored before them.
void insertSavedRoute(db::Database& database, const routes::SavedRoute& route) {
  database.upsert(routes::SavedRoutesCompanion::fromRow(route), {kId});
}

void insertRouteSection(db::Database& database, const routes::RouteSection& section) {
  database.upsert(routes::RouteSectionsCompanion::fromRow(section), {kId});
}

void insertSectionEffort(db::Database& database, const routes::SectionEffort& effort) {
  database.upsert(routes::SectionEffortsCompanion::fromRow(effort), {kId});
}

// The key is the pair of route and session. Matching a session to the same route again updates the
// score and time; matching it to another route adds a row, which is why getMatchForSession has to
// pick one.
void insertRouteSessionMatch(db::Database& database, const routes::RouteSessionMatch& match) {
  database.upsert(routes::RouteSessionMatchesCompanion::fromRow(match),
                  {QStringLiteral("route_id"), QStringLiteral("session_id")});
}

void deleteSection(db::Database& database, const QString& sectionId) {
  database.transaction([&] {
    // Efforts go before the section because their section_id references it; the other order would
    // leave them pointing at a row that is gone.
    database.remove(routes::SectionEffort::table(), db::Where().eq(QStringLiteral("section_id"), sectionId));
    database.remove(routes::RouteSection::table(), db::Where().eq(kId, sectionId));
  });
}

std::vector<RoutePoint> getRoutePoints(duck::DuckDBService* store, const QString& routeId) {
  if (!duck::isInitialized(store)) return {};
  const duck::DuckResult result = store->getConnection()->query(
      QStringLiteral("SELECT sequence, latitude, longitude, elevation, distance_from_start FROM route_points "
                     "WHERE route_id = $1 ORDER BY sequence ASC"),
      {duck::DuckValue(routeId)});
  std::vector<RoutePoint> points;
  points.reserve(result.rows.size());
  // The indexes follow the column order of the SELECT above, so a change there has to be made here
  // too. A null sequence or coordinate becomes 0, while a null elevation or distance stays empty.
  for (const auto& row : result.rows) {
    RoutePoint p;
    p.sequence = duck::toInt(row[0]).value_or(0);
    p.latitude = duck::toDouble(row[1]).value_or(0.0);
    p.longitude = duck::toDouble(row[2]).value_or(0.0);
    p.elevation = duck::toDouble(row[3]);
    p.distanceFromStart = duck::toDouble(row[4]);
    points.push_back(p);
  }
  return points;
}

// An empty list returns before the delete, so the stored points remain; clearing a route takes
// deleteRoutePoints. Sequence numbers are stored as given, not renumbered.
void saveRoutePoints(duck::DuckDBService* store, const QString& routeId, const std::vector<RoutePoint>& points) {
  if (!duck::isInitialized(store) || points.empty()) return;
  std::vector<duck::DuckRow> rows;
  rows.reserve(points.size());
  for (const auto& p : points) {
    // Values are appended by position, without column names, so their order has to match the
    // columns of route_points.
    rows.push_back({duck::DuckValue(routeId), duck::DuckValue(static_cast<int64_t>(p.sequence)),
                    duck::DuckValue(p.latitude), duck::DuckValue(p.longitude),
                    p.elevation ? duck::finiteOrNull(*p.elevation) : duck::DuckValue(),
                    p.distanceFromStart ? duck::finiteOrNull(*p.distanceFromStart) : duck::DuckValue()});
  }
  // Both steps use the connection passed in, so they belong to the same transaction. Without the
  // delete, a second save would add its points to the old ones.
  store->executeInTransaction([&](duck::DuckDBConnection& c) {
    c.execute(QStringLiteral("DELETE FROM route_points WHERE route_id = $1"), {duck::DuckValue(routeId)});
    c.appendRows(QStringLiteral("route_points"), rows);
  });
  getLogger().debug(QStringLiteral("Saved %1 route points for route %2").arg(points.size()).arg(routeId));
}

void deleteRoutePoints(duck::DuckDBService* store, const QString& routeId) {
  if (!duck::isInitialized(store)) return;
  store->getConnection()->execute(QStringLiteral("DELETE FROM route_points WHERE route_id = $1"),
                                  {duck::DuckValue(routeId)});
}

// Gives one coordinate per point in the same order, so an index into the result is also an index
// into points.
std::vector<Coordinate> routePointsToLatLng(const std::vector<RoutePoint>& points) {
  std::vector<Coordinate> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back({p.latitude, p.longitude});
  return out;
}

}  // namespace vadavuv::routes
