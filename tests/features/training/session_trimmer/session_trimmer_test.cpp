/*
 * Checks how trimTrainingSession cuts a recorded session to a time range and works out the copy's
 * distances, averages, totals and times anew. ride() is one sub-session with two laps of 1000 s,
 * and brick() is a ride up to 2000 s followed by a run from 2100 s to 2700 s. at(t) is the moment
 * t seconds after the fixture's start. The expected figures follow from samples 10 s apart in
 * which, on the ride, distance grows 10 m a second, heart rate is 100 + t/10 and power is 2t.
 * CoveredDistance and trimKeepsAnySubSession answer questions about the same range without making
 * the copy, so they are held to the same results.
 */
#include <gtest/gtest.h>

#include "features/training/model/session_model.h"
#include "features/training/session_trimmer/session_trimmer.h"
#include "support/trim_session_fixtures.h"

#include <cmath>
#include <limits>

namespace vadavuv::training {
namespace {

using fixtures::trim::at;
using fixtures::trim::brick;
using fixtures::trim::lap;
using fixtures::trim::ride;

// The range is in seconds from the fixture's start. The expected lap distances are listed in order
// across the sub-sessions, so a brick's ride and run laps stand in one list, and together they
// must add up to the total.
struct DistanceCase {
  const char* name;
  qint64 from, to;
  double total;
  std::vector<double> laps;
};

class TrimDistance : public ::testing::TestWithParam<DistanceCase> {};

// The total is checked at three levels, the session, the sum of its sub-sessions and the list of
// laps, so a figure that is right at the top cannot hide a wrong one below.
TEST_P(TrimDistance, IsTheDistanceCoveredInsideTheRange) {
  const auto& c = GetParam();
  // The number of expected laps chooses the fixture: ride() has two laps, so a case that expects
  // three can only be about brick(). A brick case that keeps fewer than three laps would need
  // another way to choose.
  const TrainingSession input = c.laps.size() > 2 ? brick() : ride();
  const TrainingSession out = trimTrainingSession(input, at(c.from), at(c.to));
  EXPECT_DOUBLE_EQ(out.totalDistance, c.total);
  std::vector<double> laps;
  double subs = 0.0;
  for (const auto& s : out.sessions) {
    subs += s.totalDistance;
    for (const auto& l : s.laps) laps.push_back(l.totalDistance);
  }
  EXPECT_EQ(laps, c.laps);
  EXPECT_DOUBLE_EQ(subs, c.total);
  // What the trim view shows before the copy is made.
  EXPECT_DOUBLE_EQ(CoveredDistance(input).between(at(c.from), at(c.to)), c.total);
  // The kept distance series read from 0 at the range's first sample.
  const auto& first = out.sessions.front().laps.front().distanceSamples;
  ASSERT_FALSE(first.isEmpty());
  EXPECT_DOUBLE_EQ(first.begin()->value, 0.0);
  const auto& last = out.sessions.back().laps.back().distanceSamples;
  // The kept distance runs on through laps and sub-sessions, so its very last value is the whole
  // distance. In acrossTheReset the run's own counter ends at 6000 m, yet the series must end at
  // 11000 m.
  EXPECT_DOUBLE_EQ(last.end()[-1].value, c.total);
}

// Range ends that fall between samples count from the nearest samples inside. For 505 to 1995
// those are 510 s and 1990 s, or 5100 m and 19900 m, which gives 14800 m: 4900 m up to the lap
// change at 1000 s and 9900 m after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimDistance,
    ::testing::Values(DistanceCase{"whole", 0, 2000, 20000.0, {10000.0, 10000.0}},
                      DistanceCase{"first5km", 500, 2000, 15000.0, {5000.0, 10000.0}},
                      DistanceCase{"middle", 250, 1750, 15000.0, {7500.0, 7500.0}},
                      DistanceCase{"betweenSamples", 505, 1995, 14800.0, {4900.0, 9900.0}},
                      // The run's distance restarts from 0; the drop adds nothing.
                      DistanceCase{"acrossTheReset", 1500, 2700, 11000.0, {5000.0, 4000.0, 2000.0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The range cuts both laps in half, so a figure merely copied from a stored lap or session would
// differ from the one expected here.
TEST(TrimFigures, AveragesMaximaAndDurationsComeFromTheKeptSamples) {
  const TrainingSession out = trimTrainingSession(ride(), at(500), at(1500));
  EXPECT_EQ(out.startTime, at(500));
  EXPECT_EQ(out.endTime, at(1500));
  EXPECT_EQ(out.duration, seconds(1000));
  ASSERT_EQ(out.sessions.size(), 1u);
  const auto& s = out.sessions[0];
  EXPECT_EQ(s.startTime, at(500));
  EXPECT_EQ(s.endTime, at(1500));
  EXPECT_EQ(s.duration, seconds(1000));
  ASSERT_EQ(s.laps.size(), 2u);
  const Lap& a = s.laps[0];
  const Lap& b = s.laps[1];
  EXPECT_EQ(a.startTime, at(500));
  EXPECT_EQ(a.endTime, at(1000));
  EXPECT_EQ(a.duration, seconds(500));
  EXPECT_EQ(b.startTime, at(1000));
  EXPECT_EQ(b.endTime, at(1500));
  // Heart rate 150..200 in the first lap, 200..250 in the second.
  EXPECT_EQ(a.hrAverage, 175);
  EXPECT_EQ(a.hrMax, 200);
  EXPECT_EQ(b.hrAverage, 225);
  EXPECT_EQ(b.hrMax, 250);
  EXPECT_DOUBLE_EQ(a.powerMax, 2000.0);
  EXPECT_DOUBLE_EQ(a.powerAverage, 1500.0);
  // Laps in m/s, the session in km/h.
  EXPECT_DOUBLE_EQ(a.speedAvg, 10.0);
  // 10 m/s times 3.6 is 36 km/h. The ride's speed is constant, so the average and the maximum are
  // the same.
  EXPECT_DOUBLE_EQ(out.speedAvg, 36.0);
  EXPECT_DOUBLE_EQ(out.speedMax, 36.0);
  // The sample at 1000 s is in both laps and counts once: 150..250 over 101 samples.
  EXPECT_EQ(out.hrAverage, 200);
  EXPECT_EQ(out.hrMax, 250);
  // Power runs from 1000 at 500 s to 3000 at 1500 s, and the mean over the distinct samples is
  // 2000.
  EXPECT_DOUBLE_EQ(out.powerAverage, 2000.0);
  EXPECT_DOUBLE_EQ(out.altitudeMin, 55.0);
  EXPECT_DOUBLE_EQ(out.altitudeMax, 65.0);
  EXPECT_DOUBLE_EQ(out.cadenceAverage, 80.0);
  // Calories only on the session row: its share of the time kept.
  EXPECT_EQ(out.caloriesTotal, 350);
  EXPECT_EQ(out.notes, "hills");
  EXPECT_EQ(out.type, "cycling");
}

// Totals of partly kept laps follow what was kept; whole laps keep their own; the levels above
// add up their laps.
TEST(TrimFigures, TotalsFollowTheKeptPartOfEachLap) {
  // The laps get totals of their own here, so the levels above have laps to add up instead of
  // falling back on the time share of the session's own row.
  TrainingSession s = ride();
  for (auto& l : s.sessions[0].laps) {
    l.caloriesTotal = 300;
    l.ascentTotal = 120;  // the samples climb 100 m a lap
    l.descentTotal = 0;
    l.stepsTotal = 1000;
  }
  // The range is in seconds, and the two lists hold one expected value per kept lap, in order.
  struct Case {
    qint64 from, to;
    std::vector<qint64> calories;
    std::vector<double> ascent;
    qint64 sessionCalories;
    double sessionAscent;
  };
  // In the second case the range ends exactly where the second lap begins. That lap is still kept
  // for its one shared sample at 1000 s, but with no length it gets a share of 0. In the first
  // case half of each lap is kept, so 300 calories become 150 and 120 m of ascent become 60 m.
  for (const Case& c : {Case{500, 1500, {150, 150}, {60.0, 60.0}, 300, 120.0},
                        Case{0, 1000, {300, 0}, {120.0, 0.0}, 300, 120.0},
                        Case{0, 2000, {300, 300}, {120.0, 120.0}, 600, 240.0}}) {
    const TrainingSession out = trimTrainingSession(s, at(c.from), at(c.to));
    const auto& laps = out.sessions.at(0).laps;
    // Has to stop the test on a mismatch, because the loop below uses the lap's index to read the
    // expected lists.
    ASSERT_EQ(laps.size(), c.calories.size()) << c.from << "-" << c.to;
    for (std::size_t i = 0; i < laps.size(); ++i) {
      EXPECT_EQ(laps[i].caloriesTotal, c.calories[i]) << c.from << "-" << c.to << " lap " << i;
      EXPECT_NEAR(laps[i].ascentTotal, c.ascent[i], 1e-9) << c.from << "-" << c.to << " lap " << i;
    }
    EXPECT_EQ(out.caloriesTotal, c.sessionCalories) << c.from << "-" << c.to;
    EXPECT_EQ(out.sessions[0].caloriesTotal, c.sessionCalories) << c.from << "-" << c.to;
    EXPECT_NEAR(out.ascentTotal, c.sessionAscent, 1e-9) << c.from << "-" << c.to;
    EXPECT_EQ(out.descentTotal, 0.0);
  }
}

TEST(TrimFigures, AreWeightedBySamplesNotByLaps) {
  // A short hard lap and a long easy one: each sample counts once, whatever its lap's length.
  auto s = ride();
  auto& laps = s.sessions[0].laps;
  // The short lap's heart rate runs 100..110 with a mean of 105, the long one's 110..300 with a
  // mean of 205. Averaging the two means would give 155 instead of 200.
  laps[0] = lap(QStringLiteral("lap1"), 0, 100);
  laps[1] = lap(QStringLiteral("lap2"), 100, 2000, 1000.0);
  const TrainingSession out = trimTrainingSession(s, at(0), at(2000));
  EXPECT_EQ(out.hrAverage, 200);  // 100..300 evenly, not the mean of the two laps' means
}

TEST(TrimFigures, NonFiniteSamplesAreLeftOutAndMissingOnesGiveZero) {
  auto s = ride();
  Lap& first = s.sessions[0].laps[0];
  // 505 s and 506 s lie between the regular samples, so these two are added without replacing a
  // good value. The finite power samples from 500 s to 700 s run 1000..1400, hence the maximum of
  // 1400 and the mean of 1200 below.
  first.powerSamples.insert(at(505), std::numeric_limits<double>::quiet_NaN());
  first.powerSamples.insert(at(506), std::numeric_limits<double>::infinity());
  first.hrSamples = IntSeries();
  const TrainingSession out = trimTrainingSession(s, at(500), at(700));
  const Lap& l = out.sessions[0].laps[0];
  EXPECT_DOUBLE_EQ(l.powerMax, 1400.0);
  EXPECT_DOUBLE_EQ(l.powerAverage, 1200.0);
  // Part of the lap only: its stored heart rate does not describe the part kept.
  EXPECT_EQ(l.hrAverage, 0);
  EXPECT_EQ(l.hrMax, 0);
}

TEST(TrimSubSessions, KeepTheirOwnIdsAndLapsFollowThem) {
  // The range takes in the end of the ride and the whole run, so laps from both sub-sessions are
  // present and a lap filed under the wrong one would show.
  const TrainingSession out = trimTrainingSession(brick(), at(1500), at(2700));
  ASSERT_EQ(out.sessions.size(), 2u);
  EXPECT_EQ(out.id, "s1");
  EXPECT_EQ(out.sessions[0].id, "ride");
  EXPECT_EQ(out.sessions[1].id, "run");
  for (const auto& s : out.sessions) {
    EXPECT_EQ(s.sessionId, "s1");
    for (const auto& l : s.laps) {
      EXPECT_EQ(l.subSessionId, s.id) << l.id.toStdString();
      EXPECT_EQ(l.sessionId, "s1");
    }
  }
  EXPECT_EQ(out.sessions[1].laps[0].id, "run1");
}

TEST(TrimSubSessions, AKeptLapStartsNoEarlierThanItsOwnSubSession) {
  const TrainingSession out = trimTrainingSession(brick(), at(1500), at(2700));
  const auto& rideSub = out.sessions[0];
  const auto& runSub = out.sessions[1];
  EXPECT_EQ(rideSub.startTime, at(1500));
  EXPECT_EQ(rideSub.endTime, at(2000));
  // The run begins after the range does, so it keeps its own start. The 100 s of transition
  // between 2000 s and 2100 s belong to neither sub-session, though the session as a whole spans
  // them.
  EXPECT_EQ(runSub.startTime, at(2100));
  EXPECT_EQ(runSub.endTime, at(2700));
  EXPECT_EQ(runSub.duration, seconds(600));
  EXPECT_EQ(rideSub.laps.front().startTime, at(1500));
  EXPECT_EQ(rideSub.laps.back().endTime, at(2000));
  EXPECT_EQ(runSub.laps.front().startTime, at(2100));
  EXPECT_EQ(runSub.laps.back().endTime, at(2700));
  EXPECT_EQ(out.startTime, at(1500));
  EXPECT_EQ(out.endTime, at(2700));
}

// Here the range is in milliseconds from the fixture's start, finer than the seconds used
// elsewhere, so that a miss by a single millisecond can be told from a touch. An empty list means
// that nothing is kept.
struct KeepCase {
  const char* name;
  qint64 fromMs, toMs;
  std::vector<QString> kept;
};

class TrimKeeps : public ::testing::TestWithParam<KeepCase> {};

TEST_P(TrimKeeps, SubSessionsThatTouchTheRange) {
  const auto& c = GetParam();
  // kStart is in seconds and has to be brought to milliseconds before the offset is added.
  const auto from = DateTime::utcFromMilliseconds(fixtures::trim::kStart * 1000 + c.fromMs);
  const auto to = DateTime::utcFromMilliseconds(fixtures::trim::kStart * 1000 + c.toMs);
  const TrainingSession out = trimTrainingSession(brick(), from, to);
  std::vector<QString> kept;
  for (const auto& s : out.sessions) kept.push_back(s.id);
  EXPECT_EQ(kept, c.kept);
  // The yes-or-no answer has to agree with the trim itself, at the touching edges and for a
  // reversed range too.
  EXPECT_EQ(trimKeepsAnySubSession(brick(), from, to), !c.kept.empty());
}

// Touching counts as inside: a range that starts at 2000 s still keeps the ride that ends there,
// and one that starts a millisecond later does not. A range given backwards is read as if its ends
// were swapped, so 2500 s to 1500 s keeps both.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimKeeps,
    ::testing::Values(KeepCase{"rideEndsAtStart", 2000'000, 2500'000, {"ride", "run"}},
                      KeepCase{"rideEndsAMillisecondBefore", 2000'001, 2500'000, {"run"}},
                      KeepCase{"runStartsAtEnd", 1000'000, 2100'000, {"ride", "run"}},
                      KeepCase{"inTheTransition", 2010'000, 2090'000, {}},
                      KeepCase{"reversedRange", 2500'000, 1500'000, {"ride", "run"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrimSubSessions, NoneKeptLeavesAnEmptySessionOverTheRange) {
  const TrainingSession out = trimTrainingSession(brick(), at(2010), at(2090));
  EXPECT_TRUE(out.sessions.empty());
  // With no sub-session left to take times from, the session's start and end are those of the
  // range.
  EXPECT_EQ(out.startTime, at(2010));
  EXPECT_EQ(out.endTime, at(2090));
  EXPECT_EQ(out.hrAverage, 0);
  EXPECT_DOUBLE_EQ(out.totalDistance, 0.0);
  EXPECT_DOUBLE_EQ(out.speedMax, 0.0);
}

TEST(TrimSubSessions, ALoneSubSessionStaysEvenOutsideTheRangeButCountsAsNothingKept) {
  const TrainingSession out = trimTrainingSession(ride(), at(3000), at(4000));
  ASSERT_EQ(out.sessions.size(), 1u);
  EXPECT_TRUE(out.sessions[0].laps.empty());
  EXPECT_EQ(out.sessions[0].startTime, at(3000));
  EXPECT_EQ(out.sessions[0].endTime, at(4000));
  EXPECT_EQ(out.sessions[0].hrMax, 0);
  EXPECT_DOUBLE_EQ(out.totalDistance, 0.0);
  // The sub-session left in the copy is an empty shell, so a caller cannot tell from a non-empty
  // list that something was kept. This function answers that, and says no here.
  EXPECT_FALSE(trimKeepsAnySubSession(ride(), at(3000), at(4000)));
}

TEST(TrimSamples, EverySeriesIsCutToTheRangeBothEndsIncluded) {
  const TrainingSession out = trimTrainingSession(ride(), at(500), at(700));
  ASSERT_EQ(out.sessions[0].laps.size(), 1u);
  const Lap& l = out.sessions[0].laps[0];
  // Generic because the series hold different value types. A failed ASSERT leaves only this
  // lambda, so the series after it are still checked. From 500 s to 700 s at 10 s steps there are
  // 21 samples when both ends count.
  const auto check = [](const auto& series, const char* name) {
    ASSERT_EQ(series.size(), 21u) << name;
    EXPECT_EQ(series.firstTime(), at(500)) << name;
    EXPECT_EQ(series.lastTime(), at(700)) << name;
  };
  check(l.hrSamples, "hr");
  check(l.powerSamples, "power");
  check(l.distanceSamples, "distance");
  check(l.speedSamples, "speed");
  check(l.altitudeSamples, "altitude");
  check(l.cadenceSamples, "cadence");
  check(l.positionSamples, "position");
  check(l.paceSamples, "pace");
  check(l.stepSamples, "steps");
  check(l.activeEnergySamples, "activeEnergy");
  check(l.timeSamples, "time");
  check(l.effortScoreSamples, "effortScore");
  check(l.estimatedEffortScoreSamples, "estimatedEffortScore");
  check(l.physicalEffortSamples, "physicalEffort");
  check(l.runningStrideLengthSamples, "strideLength");
  check(l.runningGroundContactTimeSamples, "groundContactTime");
  check(l.runningVerticalOscillationSamples, "verticalOscillation");
  check(l.stanceTimeBalanceSamples, "stanceTimeBalance");
  check(l.leftRightBalanceSamples, "leftRightBalance");
  check(l.leftTorqueEffectivenessSamples, "leftTorque");
  check(l.rightTorqueEffectivenessSamples, "rightTorque");
  check(l.leftPedalSmoothnessSamples, "leftPedal");
  check(l.rightPedalSmoothnessSamples, "rightPedal");
}

TEST(TrimSamples, TheInputIsLeftAsItWas) {
  const TrainingSession input = brick();
  const TrainingSession before = input;
  (void)trimTrainingSession(input, at(500), at(2500));
  EXPECT_TRUE(input == before);
  // Fixed values, checked besides the comparison with the copy. The second lap's distance must
  // still start at 10000 m, although the trimmed copy counts from its own 0.
  EXPECT_EQ(input.sessions[0].laps[1].distanceSamples.begin()->value, 10000.0);
  EXPECT_EQ(input.sessions[0].laps[0].paceSamples.size(), 101u);
}

TEST(TrimSamples, ALapWithoutDistanceSamplesKeepsItsShareOfItsDistance) {
  auto s = ride();
  for (auto& l : s.sessions[0].laps) l.distanceSamples = RealSeries();
  const TrainingSession out = trimTrainingSession(s, at(250), at(2000));
  ASSERT_EQ(out.sessions[0].laps.size(), 2u);
  // With no distance samples the lap's stored distance is shared out by time: 250 s to 1000 s is
  // three quarters of the lap, and so 7500 of its 10000 m. CoveredDistance has to fall back in the
  // same way, or the figure shown before the trim would differ from the result.
  EXPECT_DOUBLE_EQ(out.sessions[0].laps[0].totalDistance, 7500.0);
  EXPECT_DOUBLE_EQ(out.sessions[0].laps[1].totalDistance, 10000.0);
  EXPECT_DOUBLE_EQ(out.totalDistance, 17500.0);
  EXPECT_DOUBLE_EQ(CoveredDistance(s).between(at(250), at(2000)), 17500.0);
}

}  // namespace
}  // namespace vadavuv::training
