/*
 * Checks how a session is reduced to its start point and to its trail of positions. Two small
 * builders make sessions that hold nothing but laps with positions, so each expected result
 * follows from the order of laps and sub-sessions alone.
 */
#include "features/training/model/session_model.h"
#include "features/training/model/session_track_utils.h"

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

// Keys are seconds since 1970; a second given twice would keep only the later position.
Lap lapWith(std::vector<std::pair<qint64, Position>> positions) {
  Lap lap;
  for (const auto& [second, p] : positions) lap.positionSamples.insert(DateTime::utcFromSeconds(second), p);
  return lap;
}

// The argument is taken by value, so moving the laps out empties only this function's own copy.
TrainingSession sessionOf(std::vector<std::vector<Lap>> subSessions) {
  TrainingSession s;
  for (auto& laps : subSessions) {
    TrainingSubSession sub;
    sub.laps = std::move(laps);
    s.sessions.push_back(std::move(sub));
  }
  return s;
}

TEST(SessionTrackUtilsTest, StartComesFromTheFirstLapOnly) {
  const Position a{60.1, 24.9}, b{60.2, 25.0};
  struct Case {
    const char* name;
    TrainingSession session;
    std::optional<Position> start;
  };
  // The search does not move on: when the very first lap has no position, or the first sub-session
  // has no laps, the result is empty even though a later lap holds b.
  const std::vector<Case> cases = {
      {"first lap", sessionOf({{lapWith({{10, a}, {11, b}}), lapWith({{20, b}})}}), a},
      {"first lap empty", sessionOf({{Lap{}, lapWith({{20, b}})}}), std::nullopt},
      {"first sub-session without laps", sessionOf({{}, {lapWith({{20, b}})}}), std::nullopt},
      {"no sub-sessions", TrainingSession{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(startOfSessionOrDefault(c.session), c.start) << c.name;
}

TEST(SessionTrackUtilsTest, CrumbTrailFollowsLapOrder) {
  const Position a{60.1, 24.9}, b{60.2, 25.0}, c{60.3, 25.1};
  // The second sub-session's lap lies earlier in time; the trail keeps the session's order.
  const auto crumbs = crumbTrailLocations(sessionOf({{lapWith({{10, a}, {11, b}})}, {lapWith({{5, c}})}}));
  const std::vector<CrumbTrailLocation> expected = {{60.1, 24.9, DateTime::utcFromSeconds(10)},
                                                    {60.2, 25.0, DateTime::utcFromSeconds(11)},
                                                    {60.3, 25.1, DateTime::utcFromSeconds(5)}};
  EXPECT_EQ(crumbs, expected);
}

}  // namespace
}  // namespace vadavuv::training
