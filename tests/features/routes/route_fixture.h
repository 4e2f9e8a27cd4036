#pragma once

// A relational database with the route tables and an analytical store, as the route code gets
// them from the application.
#include "features/routes/data/route_storage.h"
#include "features/routes/data/route_tables.h"
#include "route_test_tracks.h"
#include "support/duckdb_fixture.h"
#include "support/row_table_fixture.h"
#include "utils/uuid.h"

#include <QDateTime>

namespace vadavuv::routes::testing {

class RouteStoreTest : public duck::testing::DuckDBFixture {
 protected:
  vadavuv::testing::RowTableDatabase fixture{{&routes::SavedRoute::table(), &routes::RouteSection::table(),
                                              &routes::SectionEffort::table(), &routes::RouteSessionMatch::table()}};
  db::Database& db = fixture.db();
  Uuid uuid;

  // A route row with the given geometry stored as its points.
  routes::SavedRoute storeRoute(const QString& id, const QString& type, const std::vector<Coordinate>& points,
                            qint64 createdOffsetSeconds = 0, const QString& hash = QStringLiteral("none")) {
    routes::SavedRoute r;
    r.id = id;
    r.name = "Route " + id;
    r.sportType = type;
    r.routeHash = hash;
    r.createdAt = vadavuv::testing::sampleInstant(createdOffsetSeconds * 1000);
    r.updatedAt = r.createdAt;
    insertSavedRoute(db, r);
    std::vector<RoutePoint> stored;
    for (std::size_t i = 0; i < points.size(); ++i)
      stored.push_back({static_cast<qint64>(i), points[i].latitude, points[i].longitude, std::nullopt, std::nullopt});
    saveRoutePoints(service_.get(), id, stored);
    return r;
  }
};

}  // namespace vadavuv::routes::testing
