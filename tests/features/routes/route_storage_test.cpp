/*
 * Checks the storage functions of routes on both sides: track points in the analytical store,
 * reached through service_, and the saved routes, matches, sections and efforts in the relational
 * database db. Each test writes through the public functions and reads back through them, so
 * order, replacement and removal are seen as a caller sees them. The point functions must also
 * bear a closed or null store, while the relational ones are called with an open database
 * throughout.
 */
#include "route_fixture.h"

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

using namespace testing;

class RouteStorageTest : public RouteStoreTest {};

TEST_F(RouteStorageTest, PointsAreReplacedWholeAndReadInSequence) {
  const QString id = QStringLiteral("o'brien's \"loop\"");  // quotes stay data
  // The fields are sequence, latitude, longitude, elevation and distance from the start; the last
  // two may be empty and must come back empty, not as zero.
  std::vector<RoutePoint> first = {{0, 60.0, 24.0, 10.0, 0.0}, {1, 60.001, 24.0, std::nullopt, 111.2},
                                   {2, 60.002, 24.0, 12.5, std::nullopt}};
  saveRoutePoints(service_.get(), id, first);
  EXPECT_EQ(getRoutePoints(service_.get(), id), first);

  // One point fewer than before and given out of order: a leftover of the first list would show in
  // the size, an unsorted read in the sequence.
  std::vector<RoutePoint> second = {{1, 61.0, 25.0, std::nullopt, 5.0}, {0, 61.5, 25.5, 1.0, 0.0}};
  saveRoutePoints(service_.get(), id, second);
  const auto read = getRoutePoints(service_.get(), id);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], second[1]);  // by sequence
  EXPECT_EQ(read[1], second[0]);
  EXPECT_EQ(routePointsToLatLng(read), (std::vector<Coordinate>{{61.5, 25.5}, {61.0, 25.0}}));

  saveRoutePoints(service_.get(), id, {});  // an empty list changes nothing
  EXPECT_EQ(getRoutePoints(service_.get(), id).size(), 2u);
  EXPECT_TRUE(getRoutePoints(service_.get(), QStringLiteral("other")).empty());

  deleteRoutePoints(service_.get(), id);
  EXPECT_TRUE(getRoutePoints(service_.get(), id).empty());
}

TEST_F(RouteStorageTest, ClosedOrMissingStoreReadsNothingAndWritesNothing) {
  // Stored before the close, so the empty read below is due to the closed store and not to a
  // missing route.
  saveRoutePoints(service_.get(), "r1", {{0, 60.0, 24.0, std::nullopt, std::nullopt}});
  service_->close();
  EXPECT_TRUE(getRoutePoints(service_.get(), "r1").empty());
  EXPECT_TRUE(getRoutePoints(nullptr, "r1").empty());
  EXPECT_NO_THROW(saveRoutePoints(service_.get(), "r1", {{0, 1.0, 2.0, std::nullopt, std::nullopt}}));
  EXPECT_NO_THROW(saveRoutePoints(nullptr, "r1", {{0, 1.0, 2.0, std::nullopt, std::nullopt}}));
}

TEST_F(RouteStorageTest, RelationalReadsOrderAndUpsert) {
  // The fourth argument sets the age: 0, 60 and 30 are stored in that order and must be read as
  // 60, 30, 0, so insertion order cannot pass for the right one.
  storeRoute("old", "running", {}, 0, "h1");
  storeRoute("new", "running", {}, 60, "h1");
  storeRoute("mid", "cycling", {}, 30, "h2");
  std::vector<QString> ids;
  for (const auto& r : getAllSavedRoutes(db)) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<QString>{"new", "mid", "old"}));
  EXPECT_EQ(getSavedRouteByHash(db, "h1")->id, "new");  // the newest of a shared fingerprint
  EXPECT_FALSE(getSavedRouteByHash(db, "h3"));
  EXPECT_EQ(getSavedRouteById(db, "mid")->sportType, "cycling");
  EXPECT_FALSE(getSavedRouteById(db, "x"));

  const QDateTime t = vadavuv::testing::sampleInstant();
  insertRouteSessionMatch(db, {"old", "s1", 0.8, t});
  insertRouteSessionMatch(db, {"old", "s2", 0.9, t.addSecs(10)});
  insertRouteSessionMatch(db, {"old", "s1", 0.95, t.addSecs(20)});  // same pair: replaced
  const auto matches = getMatchesForRoute(db, "old");
  ASSERT_EQ(matches.size(), 2u);
  // The replaced pair now has the higher score and the later time, and is read first.
  EXPECT_EQ(matches[0].sessionId, "s1");
  EXPECT_EQ(matches[0].similarityScore, 0.95);
  EXPECT_EQ(matches[0].matchedAt, t.addSecs(20));
  EXPECT_EQ(getMatchForSession(db, "s2")->routeId, "old");
  EXPECT_FALSE(getMatchForSession(db, "s3"));
}

TEST_F(RouteStorageTest, DeletingASectionTakesItsEffortsWithIt) {
  storeRoute("r1", "running", {});
  const QDateTime t = vadavuv::testing::sampleInstant();
  for (const char* id : {"a", "b"}) insertRouteSection(db, {id, "r1", id, 0, 1, 60, 24, 60.1, 24, 100.0, std::nullopt, 0, t});
  for (const char* id : {"e1", "e2"}) {
    routes::SectionEffort e{.id = id, .sectionId = "a", .sessionId = "s", .isPersonalBest = false, .createdAt = t};
    insertSectionEffort(db, e);
  }
  insertSectionEffort(db, {.id = "e3", .sectionId = "b", .sessionId = "s", .isPersonalBest = false, .createdAt = t});

  // The schema refuses to remove a section that efforts still refer to, so e1 and e2 have to go as
  // well; e3 hangs on section b and stays.
  deleteSection(db, "a");
  ASSERT_EQ(getSectionsForRoute(db, "r1").size(), 1u);
  EXPECT_TRUE(getEffortsForSection(db, "a").empty());
  EXPECT_EQ(getEffortsForSection(db, "b").size(), 1u);
}

}  // namespace
}  // namespace vadavuv::routes
