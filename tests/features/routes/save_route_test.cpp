/*
 * Follows a recorded session on its way to a saved route: positions become numbered points with
 * elevation and distance, the points go to the analytical store, and the route row and a match to
 * the source session go to the relational database. The first tests call the steps alone, the
 * later ones run the whole save and its failures. Since two stores are written, the failure tests
 * look at what is left behind. The last test cuts sections out of a list of points.
 */
#include "route_fixture.h"
#include "features/routes/matching/route_hash.h"
#include "features/routes/use_cases/save_route.h"

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

using namespace testing;
using namespace save_route_detail;

class SaveRouteTest : public RouteStoreTest {
 protected:
  // Installs the recording logger when the test object is built and resets it when that goes, so a
  // test sees only entries logged during its own life.
  LogCapture log;
};

TEST(ClosestElevationTest, NearestSampleWithinFiveSeconds) {
  // Keys are times in microseconds, values the altitudes; the map keeps them sorted by time.
  const std::map<qint64, double> altitudes = {{0, 100.0}, {10 * kSecond, 110.0}, {20 * kSecond, 120.0}};
  struct Case {
    qint64 atUs;
    std::optional<double> elevation;
  };
  // The gap is measured in whole milliseconds, so up to 999 microseconds beyond the limit still
  // count. At 14 s the sample at 10 s is 4 s away and the one at 20 s is 6 s away, so 110 wins.
  const std::vector<Case> cases = {
      {10 * kSecond, 110.0},               // exact
      {14 * kSecond, 110.0},               // 4 s after
      {5 * kSecond, 100.0},                // 5 s either side: the earlier
      {25 * kSecond, 120.0},               // exactly 5 s
      {26 * kSecond, std::nullopt},        // 6 s
      {-5 * kSecond - 999, 100.0},         // 5.000999 s is still 5000 ms
      {-6 * kSecond, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(closestElevation(altitudes, c.atUs), c.elevation) << c.atUs;
  EXPECT_EQ(closestElevation({}, 0), std::nullopt);
}

TEST(RoutePointsTest, PointsSortedByTimeWithUnroundedDistances) {
  // Two sub-sessions recorded at once (overlapping times): their points interleave by time.
  const auto points = line(kHelsinki, 2.4, 6);
  // Built by hand because makeTrack makes a single sub-session. Points 0, 2 and 4 fall at 0, 2 and
  // 4 s, points 1, 3 and 5 at 1, 3 and 5 s. Joining the sub-sessions one after the other would
  // jump back and forth along the line and make the distances too long.
  SessionTrack track;
  track.subSessions.push_back({{makeLap({{points[0], points[2], points[4]}, kStartUs, 2 * kSecond})}});
  track.subSessions.push_back({{makeLap({{points[1], points[3], points[5]}, kStartUs + kSecond, 2 * kSecond})}});
  const auto built = buildRoutePoints(track);
  ASSERT_EQ(built.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // The sequence numbers follow the sorted times, not the order in which the sub-sessions are
    // listed.
    EXPECT_EQ(built[i].sequence, i);
    EXPECT_EQ(built[i].latitude, points[i].latitude);
    // 2.4 m steps would round to 2 m each; the sum keeps them whole.
    EXPECT_NEAR(*built[i].distanceFromStart, 2.4 * i, 1e-6);
    EXPECT_FALSE(built[i].elevation);
  }
}

TEST(RoutePointsTest, ClimbBridgesPointsWithoutElevation) {
  std::vector<RoutePoint> points = {
      {0, 0, 0, 100.0, 0}, {1, 0, 0, std::nullopt, 1}, {2, 0, 0, 104.0, 2}, {3, 0, 0, 102.0, 3}};
  // The point without elevation is skipped, not counted as zero: 100 to 104 gives a gain of 4,
  // then 104 to 102 a loss of 2.
  const Climb climb = elevationChange(points);
  EXPECT_EQ(climb.gain, 4.0);
  EXPECT_EQ(climb.loss, 2.0);
  for (auto& p : points) p.elevation.reset();
  // With no elevation at all, gain and loss are empty, which is not the same as a flat route.
  EXPECT_FALSE(elevationChange(points).gain);
  EXPECT_FALSE(elevationChange(points).loss);
}

TEST_F(SaveRouteTest, SavesPointsRowAndSourceMatch) {
  // 101 points 5 m apart have 100 gaps, hence 500 m.
  const auto course = line(kHelsinki, 5.0, 101);
  SessionTrack track = makeTrack("sess-1", "running",
                                 {makeLap({course, kStartUs, kSecond, {}, {}, [](int i) -> std::optional<double> {
                                   // Altitude comes only every tenth second, as 100, 110 and so on
                                   // up to 200; the points in between have to take theirs from the
                                   // nearest sample.
                                   return i % 10 == 0 ? std::optional<double>(100.0 + i) : std::nullopt;
                                 }})});
  const routes::SavedRoute route = saveRouteFromSession(db, service_.get(), "Morning loop", track, uuid);

  EXPECT_EQ(route.name, "Morning loop");
  EXPECT_EQ(route.sportType, "running");
  EXPECT_EQ(route.sourceSessionId, "sess-1");
  EXPECT_EQ(route.routeHash, generateRouteHash(track));
  EXPECT_EQ(route.totalDistance, 500.0);
  EXPECT_EQ(route.elevationGain, 100.0);  // altitudes 100 to 200
  // The track only rises, and a route without any descent stores an empty loss instead of zero.
  EXPECT_FALSE(route.elevationLoss);
  EXPECT_EQ(route.startLat, course.front().latitude);
  EXPECT_EQ(route.endLon, course.back().longitude);
  EXPECT_FALSE(route.garminCourseId);
  // The returned route must equal the stored row in full, so a caller can use it without reading
  // it again.
  EXPECT_EQ(getSavedRouteById(db, route.id), route);

  const auto points = getRoutePoints(service_.get(), route.id);
  ASSERT_EQ(points.size(), 101u);
  EXPECT_EQ(points[4].elevation, 100.0);  // 4 s from the sample at 0 s
  EXPECT_EQ(points[5].elevation, 100.0);  // 5 s either side: the earlier one
  EXPECT_EQ(points[6].elevation, 110.0);
  EXPECT_NEAR(*points[100].distanceFromStart, 500.0, 1e-6);

  // Saving also links the session the route came from, as a perfect match at the time the route
  // was created.
  const auto match = getMatchForSession(db, "sess-1");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->routeId, route.id);
  EXPECT_EQ(match->similarityScore, 1.0);
  EXPECT_EQ(match->matchedAt, route.createdAt);
  EXPECT_TRUE(log->has(LogLevel::info, QStringLiteral("Saved route \"Morning loop\" (%1) from session sess-1").arg(route.id)));
}

TEST_F(SaveRouteTest, RefusedWithoutPositionsOrAnOpenStore) {
  // A lap exists but holds no positions, so the refusal depends on positions and not on an empty
  // track.
  const SessionTrack noGps = makeTrack("s1", "running", {TrackLap{}});
  // Caught by hand because the message is checked too, not only the type.
  try {
    saveRouteFromSession(db, service_.get(), "x", noGps, uuid);
    FAIL() << "saved without positions";
  } catch (const RouteSaveError& e) {
    EXPECT_STREQ(e.what(), "Session \"s1\" has no GPS data and cannot be saved as a route.");
  }
  service_->close();
  EXPECT_THROW(saveRouteFromSession(db, service_.get(), "x", makeTrack("s2", "running", line(kHelsinki, 5, 20)), uuid),
               RouteSaveError);
  EXPECT_THROW(saveRouteFromSession(db, nullptr, "x", makeTrack("s2", "running", line(kHelsinki, 5, 20)), uuid),
               RouteSaveError);
  // A route without its points would be of no use, so a refused save must leave neither a row nor
  // a match behind.
  EXPECT_TRUE(getAllSavedRoutes(db).empty());
  EXPECT_FALSE(getMatchForSession(db, "s2"));
}

TEST_F(SaveRouteTest, AFailedRowTakesItsPointsAway) {
  // A database without the route tables: the row cannot be written.
  vadavuv::testing::RowTableDatabase bare{std::vector<const db::TableDescription*>{}};
  // The points go to an open, working store while the row goes to another database and fails
  // there. No transaction spans the two, so the points must be gone once the exception reaches the
  // caller.
  EXPECT_THROW(saveRouteFromSession(bare.db(), service_.get(), "x", makeTrack("s", "running", line(kHelsinki, 5, 20)), uuid),
               std::exception);
  EXPECT_EQ(count("SELECT count(*) FROM route_points"), 0);
}

TEST_F(SaveRouteTest, SectionsMeasureTheirStretchOfTheRoute) {
  // Elevations 100, none, 104, 102: the route climbs 4 m, a section over it finds no complete rise.
  const std::vector<RoutePoint> points = {{0, 60.0, 24.0, 100.0, 0.0},
                                          {1, 60.001, 24.0, std::nullopt, 111.2},
                                          {2, 60.002, 24.0, 104.0, 222.4},
                                          {3, 60.003, 24.0, 102.0, 333.6},
                                          {4, 60.004, 24.0, 110.0, std::nullopt}};
  storeRoute("r1", "running", {});
  struct Case {
    int from, to;
    std::optional<double> distance, gain;
  };
  // A section adds up rises between neighbouring points that both have an elevation and does not
  // bridge gaps as elevationChange does. From 0 to 3 the pairs 0-1 and 1-2 are incomplete and 2-3
  // falls, so there is no gain. Distances are differences rounded to metres: 333.6 - 222.4 = 111.2
  // gives 111.
  const std::vector<Case> cases = {
      {0, 3, 334.0, std::nullopt},  // the only pair with both elevations descends
      {2, 3, 111.0, std::nullopt},  // descends only
      {3, 4, std::nullopt, 8.0},    // adjacent climb; no distance without both values
      {0, 0, 0.0, std::nullopt},
  };
  int order = 0;
  for (const auto& c : cases) {
    const routes::RouteSection s = createSection(db, {"r1", "Part", points, c.from, c.to, order++}, uuid);
    EXPECT_EQ(s.distance, c.distance) << c.from << "-" << c.to;
    EXPECT_EQ(s.elevationGain, c.gain) << c.from << "-" << c.to;
    EXPECT_EQ(s.startLat, points[c.from].latitude);
    EXPECT_EQ(s.endLat, points[c.to].latitude);
  }
  const auto stored = getSectionsForRoute(db, "r1");
  ASSERT_EQ(stored.size(), cases.size());
  EXPECT_EQ(stored[1].sortOrder, 1);
  // One range starts below zero, one ends past the last index, 4, and one runs backwards; each
  // must be refused.
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{-1, 2}, {2, 5}, {3, 1}})
    EXPECT_THROW(createSection(db, {"r1", "Bad", points, from, to, 0}, uuid), std::invalid_argument);
}

}  // namespace
}  // namespace vadavuv::routes
