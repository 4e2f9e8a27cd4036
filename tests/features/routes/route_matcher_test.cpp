/*
 * Checks how two paths are scored against each other, and how a session finds its stored route.
 * The score tests call the geometry functions directly on built tracks. The search tests store
 * routes through the fixture and read both the match and the log, which tells why a search came
 * back empty. An equal fingerprint settles a search without any points. Otherwise the session's
 * points are compared with those of routes of the same sport.
 */
#include "route_fixture.h"
#include "features/routes/matching/geodesy.h"
#include "features/routes/matching/route_hash.h"
#include "features/routes/matching/route_matcher.h"

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

using namespace testing;
using namespace route_matcher_detail;

// A 1 km-radius loop of about 6.3 km, one point per 5 m.
const std::vector<Coordinate> kLoop = loop(kHelsinki, 1000, 1257);

// The same course recorded again: 15 m to the east, sampled at other points.
std::vector<Coordinate> reRecordedLoop() {
  std::vector<Coordinate> out;
  for (const auto& p : loop(kHelsinki, 1000, 1100)) out.push_back(moved(p, 90, 15));
  return out;
}

// Works on its own copy, so the shared constant loop can be passed in.
std::vector<Coordinate> reversed(std::vector<Coordinate> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

TEST(RouteSimilarityTest, PointSimilarityFallsLinearlyToZeroAt200Metres) {
  struct Case {
    double meters;
    double similarity;
  };
  // The value is 1 - d / 200, held at zero beyond 200 m: 61 m gives 1 - 0.305 = 0.695.
  for (const Case& c : std::vector<Case>{{0, 1.0}, {60, 0.7}, {61, 0.695}, {100, 0.5}, {200, 0.0}, {350, 0.0}}) {
    EXPECT_NEAR(calculatePointSimilarity(kHelsinki, moved(kHelsinki, 45, c.meters)), c.similarity, 1e-9) << c.meters;
  }
}

TEST(RouteSimilarityTest, ResamplingGivesTwentyEvenlySpacedPoints) {
  // 191 points make 190 gaps of 10 m. Twenty points have 19 gaps, hence 1900 / 19 = 100 m.
  const auto track = line(kHelsinki, 10.0, 191);  // 1900 m: one resampled point per 100 m
  const auto resampled = resamplePath(track);
  ASSERT_EQ(resampled.size(), 20u);
  // The ends are compared exactly, so they must be taken over rather than interpolated.
  EXPECT_EQ(resampled.front(), track.front());
  EXPECT_EQ(resampled.back(), track.back());
  for (std::size_t i = 1; i < resampled.size(); ++i)
    EXPECT_NEAR(geodesicDistance(resampled[i - 1], resampled[i]), 100.0, 0.01) << i;
  // A single point comes back as it is and is not repeated to fill twenty places.
  EXPECT_EQ(resamplePath({kHelsinki}).size(), 1u);
}

TEST(RouteSimilarityTest, GatesAndScoresOfKnownGeometry) {
  const auto tenKm = line(kHelsinki, 10.0, 1001);
  struct Case {
    const char* name;
    std::vector<Coordinate> session;
    std::vector<Coordinate> route;
    double low, high;  // the expected score range
  };
  // When the length ratio is too low, the score is that ratio times 0.3: 7.4 / 10 gives 0.222, and
  // half the loop about 0.5 * 0.3 = 0.15, under its limit of 0.16. The reversed loop starts and
  // ends where the route does, so only the resampled points between can tell the direction. Those
  // near the start and the far side still lie close together, which keeps its score above the
  // length share.
  const std::vector<Case> cases = {
      {"same loop", kLoop, kLoop, 1.0 - 1e-9, 1.0 + 1e-9},
      {"re-recorded loop", reRecordedLoop(), kLoop, 0.9, 0.99},
      // Same ends and length, but the path runs the other way round.
      {"reversed loop", reversed(kLoop), kLoop, 0.3, 0.6},
      // 7.4 km against 10 km: only the length ratio counts.
      {"length ratio 0.74", line(kHelsinki, 10.0, 741), tenKm, 0.74 * 0.3 - 1e-3, 0.74 * 0.3 + 1e-3},
      {"half the loop", {kLoop.begin(), kLoop.begin() + 629}, kLoop, 0.0, 0.16},
      // A loop of the same size 5 km away: the end points are too far apart.
      {"different course", loop(moved(kHelsinki, 0, 5000), 1000, 1257), kLoop, 0.0, 0.0},
      {"empty route", kLoop, {}, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    const double score = calculateRoutePointsSimilarity(c.session, c.route);
    EXPECT_GE(score, c.low) << c.name;
    EXPECT_LE(score, c.high) << c.name;
  }
}

TEST(RouteSimilarityTest, EndPointGateAt60Metres) {
  // Same straight 2 km course; the session's last point moved sideways.
  const auto route = line(kHelsinki, 10.0, 201);
  // By the linear rule above, 60 m is a point similarity of 0.7 and 61 m one of 0.695, so the gate
  // lies between them.
  for (const auto& [offset, matches] : std::vector<std::pair<double, bool>>{{60.0, true}, {61.0, false}}) {
    auto session = route;
    // Only the last point moves. The path grows from 2000 m to about 2051 m, so the length ratio
    // stays near 0.975 and does not decide the result.
    session.back() = moved(route.back(), 90, offset);
    const double score = calculateRoutePointsSimilarity(session, route);
    EXPECT_EQ(score >= kRouteMatchThreshold, matches) << offset << " m: " << score;
    if (!matches) {
      EXPECT_LE(score, 0.5);
    }
  }
}

class RouteMatcherTest : public RouteStoreTest {
 protected:
  // A member, so each test starts with a capture of its own and sees no lines of an earlier one.
  LogCapture log;
};

TEST_F(RouteMatcherTest, MatchesTheSameCourseAndNothingElse) {
  // Stored with the default hash "none", which no generated fingerprint equals, so each case below
  // has to be decided by geometry or sport.
  storeRoute("loop", "running", kLoop);
  struct Case {
    const char* name;
    std::vector<Coordinate> points;
    QString type;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"re-recorded loop", reRecordedLoop(), "running", true},
      {"reversed loop", reversed(reRecordedLoop()), "running", false},
      {"partial overlap", {kLoop.begin(), kLoop.begin() + 700}, "running", false},
      {"different course", loop(moved(kHelsinki, 90, 3000), 1000, 1257), "running", false},
      {"same course, other sport", reRecordedLoop(), "cycling", false},
  };
  for (const auto& c : cases) {
    const auto match = matchSessionToRoutes(db, service_.get(), makeTrack("s", c.type, c.points));
    ASSERT_EQ(match.has_value(), c.matches) << c.name;
    if (match) {
      EXPECT_EQ(match->routeId, "loop");
      EXPECT_EQ(match->routeName, "Route loop");
      EXPECT_GT(match->similarity, 0.9);
      // Staying below 1 shows that the score came from comparing points, not from an equal
      // fingerprint.
      EXPECT_LT(match->similarity, 1.0);
    }
  }
  // The capture gathers lines over the whole loop, so both checks look at what any of the cases
  // logged.
  EXPECT_TRUE(log->has(LogLevel::debug, "No routes found for sport type cycling"));
  EXPECT_TRUE(log->has(LogLevel::debug, "Session s did not match any routes"));
}

TEST_F(RouteMatcherTest, EqualFingerprintMatchesWithOneWhateverTheSport) {
  const SessionTrack session = makeTrack("s", "hiking", kLoop);
  // The stored hash is computed from the session itself, while sport and points both differ. Only
  // the fingerprint can produce this match.
  storeRoute("loop", "running", {}, 0, generateRouteHash(session));  // no points: never compared
  const auto match = matchSessionToRoutes(db, service_.get(), session);
  ASSERT_TRUE(match);
  EXPECT_EQ(*match, (RouteMatch{"loop", "Route loop", 1.0}));
  EXPECT_TRUE(log->has(LogLevel::info, "Session s matched route loop by hash"));
}

TEST_F(RouteMatcherTest, NewestOfEqualScoresWinsAndRoutesWithoutPointsAreSkipped) {
  // Both routes have the same geometry and so tie on score. The fourth argument is the creation
  // offset in seconds and decides between them.
  storeRoute("older", "running", kLoop, 0);
  storeRoute("newer", "running", kLoop, 60);
  // Being the newest, it would win if a route without points counted. Skipping it must not end the
  // search either.
  storeRoute("empty", "running", {}, 120);  // newest, but has no geometry
  const auto match = matchSessionToRoutes(db, service_.get(), makeTrack("s", "running", reRecordedLoop()));
  ASSERT_TRUE(match);
  EXPECT_EQ(match->routeId, "newer");
  EXPECT_TRUE(log->has(LogLevel::warning, "Route empty has no points in DuckDB, skipping"));
}

TEST_F(RouteMatcherTest, WithoutSavedRoutesNothingIsComparedUntilOneIsSaved) {
  const SessionTrack session = makeTrack("s", "running", reRecordedLoop());
  EXPECT_FALSE(matchSessionToRoutes(db, service_.get(), session));
  EXPECT_TRUE(log->has(LogLevel::debug, "No saved routes, skipping route matching for session s"));
  storeRoute("loop", "running", kLoop);
  // The same session is searched again, so the earlier finding of no routes must not be
  // remembered.
  const auto match = matchSessionToRoutes(db, service_.get(), session);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->routeId, "loop");
}

TEST_F(RouteMatcherTest, SessionsWithoutPositionsAreNotCompared) {
  storeRoute("loop", "running", kLoop);
  // The session has a lap but no position in it, and is turned away although a route of its sport
  // is stored.
  EXPECT_FALSE(matchSessionToRoutes(db, service_.get(), makeTrack("s", "running", {TrackLap{}})));
  EXPECT_TRUE(log->has(LogLevel::debug, "Session s has no GPS data, skipping route matching"));
  // A closed store yields no points, so every candidate is skipped.
  service_->close();
  // This session matches the stored loop while the store is open. With it closed, the search must
  // end without a match rather than fail.
  EXPECT_FALSE(matchSessionToRoutes(db, service_.get(), makeTrack("s", "running", reRecordedLoop())));
}

}  // namespace
}  // namespace vadavuv::routes
