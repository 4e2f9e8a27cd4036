#include "route_fixture.h"
#include "features/routes/matching/section_efforts.h"

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

using namespace testing;
using namespace section_efforts_detail;

// A straight course due north, one point per 5 m and per second.
const std::vector<Coordinate> kCourse = line(kHelsinki, 5.0, 201);

class SectionEffortsTest : public RouteStoreTest {
 protected:
  void SetUp() override {
    RouteStoreTest::SetUp();
    storeRoute("r1", "running", kCourse);
  }

  // A section from course point `from` to course point `to`.
  routes::RouteSection addSection(const QString& id, int from, int to, int sortOrder = 0) {
    routes::RouteSection s{id, "r1", "Section " + id, from, to, kCourse[from].latitude, kCourse[from].longitude,
                       kCourse[to].latitude, kCourse[to].longitude, std::nullopt, std::nullopt, sortOrder,
                       vadavuv::testing::sampleInstant()};
    insertRouteSection(db, s);
    return s;
  }

  // Runs the course at 1 Hz with the given heart rate and speed (km/h) per sample.
  SessionTrack run(const QString& id, std::function<std::optional<qint64>(int)> hr = {},
                   std::function<std::optional<double>(int)> speed = {}, qint64 startUs = kStartUs) {
    return makeTrack(id, "running", {makeLap({kCourse, startUs, kSecond, std::move(hr), std::move(speed)})});
  }

  std::vector<routes::SectionEffort> efforts(const QString& section) { return getEffortsForSection(db, section); }

  // Stores an effort of the given duration and ranks the section again.
  void addEffort(const QString& section, const QString& id, qint64 seconds) {
    routes::SectionEffort e{.id = id, .sectionId = section, .sessionId = "s_" + id, .isPersonalBest = false,
                        .createdAt = vadavuv::testing::sampleInstant()};
    e.durationSeconds = seconds;
    insertSectionEffort(db, e);
    updateSectionPrRankings(db, section);
  }

  LogCapture log;
};

TEST_F(SectionEffortsTest, EffortOverASectionWithAveragesInStoredUnits) {
  addSection("climb", 20, 80);
  // Heart rate alternates 150/151 (mean 150.5 rounds up); speed 12 km/h is 5 min/km.
  computeSectionEffortsForMatch(db, "r1", run("s1", [](int i) { return 150 + i % 2; }, [](int) { return 12.0; }), uuid);

  const auto stored = efforts("climb");
  ASSERT_EQ(stored.size(), 1u);
  const auto& e = stored.front();
  EXPECT_EQ(e.sessionId, "s1");
  EXPECT_EQ(e.durationSeconds, 60);
  EXPECT_EQ(e.startTime->toMSecsSinceEpoch(), (kStartUs + 20 * kSecond) / 1000);
  EXPECT_EQ(e.endTime->toMSecsSinceEpoch(), (kStartUs + 80 * kSecond) / 1000);
  EXPECT_EQ(e.hrAverage, 151);  // 59 samples strictly inside: 30 of 151, 29 of 150
  EXPECT_EQ(e.hrMax, 151);
  EXPECT_DOUBLE_EQ(*e.speedAverage, 12.0);
  EXPECT_DOUBLE_EQ(*e.paceAverage, 5.0);
  EXPECT_FALSE(e.powerAverage);
  EXPECT_TRUE(e.isPersonalBest);
  EXPECT_EQ(e.prRank, 1);
  EXPECT_EQ(e.id.size(), 36);
}

TEST_F(SectionEffortsTest, GatesAndPassesOfTheTrack) {
  const auto section = addSection("s", 20, 80);
  struct Case {
    const char* name;
    std::vector<TrackLap> laps;
    std::optional<qint64> duration;
    QString log;
  };
  // Back and forth: the course out, then back again, so the start point is passed twice.
  std::vector<Coordinate> outAndBack = kCourse;
  outAndBack.insert(outAndBack.end(), kCourse.rbegin() + 1, kCourse.rend());
  // Ends at the section's end point, then starts again from the section's start.
  std::vector<Coordinate> endFirst(kCourse.begin() + 70, kCourse.begin() + 81);
  endFirst.insert(endFirst.end(), kCourse.begin() + 10, kCourse.begin() + 30);
  const Coordinate sideways49 = moved(kCourse[20], 90, 49), sideways50 = moved(kCourse[20], 90, 50);
  std::vector<Coordinate> near49 = {sideways49, kCourse[40], kCourse[80]};
  std::vector<Coordinate> near50 = {sideways50, kCourse[40], kCourse[80]};
  const std::vector<Case> cases = {
      {"out and back", {makeLap({outAndBack})}, 60, ""},
      {"end before start", {makeLap({endFirst})}, std::nullopt, "Session x does not exit section s"},
      {"49 m from the start", {makeLap({near49})}, 2, ""},
      {"50 m from the start", {makeLap({near50})}, std::nullopt, "Session x does not enter section s"},
      {"adjacent entry and exit", {makeLap({{kCourse[20], kCourse[80]}})}, std::nullopt, ""},
      // Two laps: the exit lies in the second, the samples in between come from both.
      {"across laps",
       {makeLap({{kCourse.begin(), kCourse.begin() + 50}}),
        makeLap({{kCourse.begin() + 50, kCourse.end()}, kStartUs + 50 * kSecond})},
       60, ""},
  };
  for (const auto& c : cases) {
    const auto effort = computeSectionEffort(db, section, makeTrack("x", "running", c.laps), uuid);
    ASSERT_EQ(effort.has_value(), c.duration.has_value()) << c.name;
    if (effort) {
      EXPECT_EQ(effort->durationSeconds, c.duration) << c.name;
    }
    if (!c.log.isEmpty()) {
      EXPECT_TRUE(log->has(LogLevel::debug, c.log)) << c.name;
    }
  }
}

TEST_F(SectionEffortsTest, MetricsTruncateDurationAndLeaveMissingFiguresEmpty) {
  const qint64 a = kStartUs, b = kStartUs + 119 * kSecond + 900'000;  // 10:00:00.000 to 10:01:59.900
  std::vector<Sample> zeroSpeeds = {{a + kSecond, std::nullopt, std::nullopt, std::nullopt, 0.0},
                                    {a + 2 * kSecond, std::nullopt, 200.0, 80.0, 0.0}};
  const EffortMetrics m = computeEffortMetrics(zeroSpeeds, a, b);
  EXPECT_EQ(m.durationSeconds, 119);
  EXPECT_EQ(m.speedAverage, 0.0);
  EXPECT_FALSE(m.paceAverage);
  EXPECT_FALSE(m.hrAverage);
  EXPECT_FALSE(m.hrMax);
  EXPECT_EQ(m.powerAverage, 200.0);
  EXPECT_EQ(m.cadenceAverage, 80.0);
  EXPECT_EQ(computeEffortMetrics({}, a, b).durationSeconds, 0);
}

TEST_F(SectionEffortsTest, RankingKeepsTheThreeFastest) {
  addSection("s", 20, 80);
  for (const auto& [id, seconds] : std::vector<std::pair<QString, qint64>>{{"a", 300}, {"b", 280}, {"c", 310}, {"d", 290}})
    addEffort("s", id, seconds);
  struct Expected {
    QString id;
    bool best;
    std::optional<qint64> rank;
  };
  const std::vector<Expected> expected = {{"b", true, 1}, {"d", false, 2}, {"a", false, 3}, {"c", false, std::nullopt}};
  const auto ranked = efforts("s");
  ASSERT_EQ(ranked.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ranked[i].id, expected[i].id);
    EXPECT_EQ(ranked[i].isPersonalBest, expected[i].best) << i;
    EXPECT_EQ(ranked[i].prRank, expected[i].rank) << i;
  }
  EXPECT_TRUE(checkIsPersonalBest(db, "s", 279));
  EXPECT_FALSE(checkIsPersonalBest(db, "s", 280));  // equal to the best is not a new best
  EXPECT_TRUE(checkIsPersonalBest(db, "none", 1000));
}

TEST_F(SectionEffortsTest, AnEqualTimeLeavesTheEarlierEffortTheBest) {
  addSection("s", 20, 80);
  addEffort("s", "first", 60);
  // The session runs the section in 60 s too.
  computeSectionEffortsForMatch(db, "r1", run("s2"), uuid);
  const auto ranked = efforts("s");
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(ranked[0].id, "first");
  EXPECT_TRUE(ranked[0].isPersonalBest);
  EXPECT_EQ(ranked[1].sessionId, "s2");
  EXPECT_FALSE(ranked[1].isPersonalBest);
  EXPECT_EQ(ranked[1].prRank, 2);
}

TEST_F(SectionEffortsTest, EverySectionOfTheRouteInSortOrder) {
  computeSectionEffortsForMatch(db, "r1", run("s0"), uuid);
  EXPECT_TRUE(log->has(LogLevel::debug, "Route r1 has no sections, skipping effort computation"));
  addSection("late", 100, 190, 1);
  addSection("early", 10, 50, 0);
  addSection("missed", 0, 0, 2);  // start and end at one point: no exit after the entry
  computeSectionEffortsForMatch(db, "r1", run("s1"), uuid);
  EXPECT_EQ(efforts("early").front().durationSeconds, 40);
  EXPECT_EQ(efforts("late").front().durationSeconds, 90);
  EXPECT_TRUE(efforts("missed").empty());
  EXPECT_TRUE(log->has(LogLevel::debug, "Computing efforts for 3 sections on route r1"));
}

}  // namespace
}  // namespace vadavuv::routes
