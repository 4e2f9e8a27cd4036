/*
 * Checks the efficiency calculator on small hand-made series, first its single steps, then the
 * figures of a whole session, then the relative drift. Helper functions place samples at second
 * offsets from one fixed start, so that heart rate and output meet by time and the expected
 * figures can be worked out by hand. Most tests walk a table of cases and print the case's name
 * when a check fails. Optional expected values carry a meaning: an empty one says that the
 * calculator must return nothing, which differs from returning zero.
 */
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/model/session_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace vadavuv::training {
namespace {

// Whole seconds since the epoch; calculatorAt() scales it to microseconds before adding an offset,
// so offsets may hold fractions of a second.
constexpr qint64 kCalculatorStart = 1714804200;

DateTime calculatorAt(double seconds) {
  // Rounds instead of truncating, since a product such as 10.9 * 1e6 need not be exact in floating
  // point; 10.9 becomes 10,900,000 microseconds after the start.
  return DateTime::fromMicroseconds((kCalculatorStart * 1'000'000) + static_cast<qint64>(std::llround(seconds * 1e6)), true);
}

IntSeries hrSeries(const std::vector<std::pair<double, qint64>>& samples) {
  IntSeries s;
  for (const auto& [t, v] : samples) s.insert(calculatorAt(t), v);
  return s;
}

RealSeries realSeries(const std::vector<std::pair<double, double>>& samples) {
  RealSeries s;
  for (const auto& [t, v] : samples) s.insert(calculatorAt(t), v);
  return s;
}

// Values at 0, 1, 2, ... seconds.
RealSeries everySecond(const std::vector<double>& values) {
  RealSeries s;
  for (std::size_t i = 0; i < values.size(); ++i) s.insert(calculatorAt(static_cast<double>(i)), values[i]);
  return s;
}

IntSeries constantHr(qint64 bpm, int count) {
  IntSeries s;
  for (int i = 0; i < count; ++i) s.insert(calculatorAt(i), bpm);
  return s;
}

// One heart rate series against one value sample at valueAt; an empty matchedHr means that the
// sample must find no partner.
struct MatchCase {
  const char* name;
  std::vector<std::pair<double, qint64>> hr;
  double valueAt;
  std::optional<double> matchedHr;
};

TEST(EfficiencyCalculatorTest, ValueSamplesPairWithTheNearestHeartRateWithinTenWholeSeconds) {
  // The limit is counted in whole seconds: 10.9 s is cut to 10 and still pairs, 11.0 does not.
  // With samples at 0 and 20, a value at 10 is equally far from both and takes the later one, 160,
  // while at 9 the gaps are 9 and 11 and the earlier one wins.
  const std::vector<MatchCase> cases = {
      {"exact time", {{0, 150}, {20, 160}}, 0.0, 150.0},
      {"halfway goes to the later", {{0, 150}, {20, 160}}, 10.0, 160.0},
      {"nearer earlier wins", {{0, 150}, {20, 160}}, 9.0, 150.0},
      {"ten seconds after", {{0, 150}}, 10.0, 150.0},
      {"10.9 s counts as 10", {{0, 150}}, 10.9, 150.0},
      {"eleven seconds after", {{0, 150}}, 11.0, std::nullopt},
      {"ten seconds before", {{20, 150}}, 10.0, 150.0},
      {"zero bpm never pairs", {{0, 0}}, 0.0, std::nullopt},
  };
  const EfficiencyCalculator calc;
  for (const auto& c : cases) {
    // One value sample goes in, so at most one pair can come out, and the checks below may look at
    // index 0 alone.
    const auto samples = calc.buildRatioSamples(hrSeries(c.hr), realSeries({{c.valueAt, 200.0}}));
    if (!c.matchedHr) {
      EXPECT_TRUE(samples.empty()) << c.name;
      continue;
    }
    // Must be an ASSERT: with an empty result the reads of samples[0] below would be out of
    // bounds.
    ASSERT_EQ(samples.size(), 1u) << c.name;
    EXPECT_EQ(samples[0].heartRate, *c.matchedHr) << c.name;
    // A pair carries the time of the value, not of the heart rate: in "ten seconds before" the
    // beat is at 20, the pair at 10.
    EXPECT_EQ(samples[0].time, calculatorAt(c.valueAt)) << c.name;
  }
}

TEST(EfficiencyCalculatorTest, ZeroOrNonFiniteValuesNeverEnterARatio) {
  const EfficiencyCalculator calc;
  // Of the four seconds only the last is usable: 0, -5 and NaN are dropped although each has a
  // heart rate at its exact time.
  const auto values = everySecond({0.0, -5.0, std::nan(""), 200.0});
  const auto samples = calc.buildRatioSamples(constantHr(100, 4), values);
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].value, 200.0);
  // 200 / 100 from the single pair left; a dropped zero that still counted in an average would
  // pull the factor below 2.
  EXPECT_DOUBLE_EQ(*calc.calculateHrPaceFactor(constantHr(100, 4), values), 2.0);
  // Without heart rate there is no pair, and the result is empty rather than 0.
  EXPECT_FALSE(calc.calculateHrPaceFactor(IntSeries{}, values));
}

// The factor is read in every row and so must be set; first, second and percent belong together
// and are read only where a decoupling is expected.
struct DecouplingCase {
  const char* name;
  std::vector<double> values;  // one a second, heart rate 100 throughout
  std::optional<double> factor;
  std::optional<double> first, second, percent;
};

TEST(EfficiencyCalculatorTest, DecouplingComparesTheHalvesByCountPositiveWhenOutputPerBeatFalls) {
  // The halves are split by number of pairs, the odd one going to the second: five pairs give 10,
  // 10 against 8, 8, 8, so 0.1 and 0.08, and (0.1 - 0.08) / 0.1 is 20 %. The fall is measured
  // against the first half, so 8 rising to 10 gives (0.08 - 0.1) / 0.08 = -25 %. Three pairs are
  // too few for halves but still give a factor, 29 / 300.
  const std::vector<DecouplingCase> cases = {
      {"three pairs: factor only", {10, 10, 9}, 29.0 / 300.0, {}, {}, {}},
      {"four pairs", {10, 10, 9, 9}, 0.095, 0.1, 0.09, 10.0},
      {"five pairs: second half takes three", {10, 10, 8, 8, 8}, 0.088, 0.1, 0.08, 20.0},
      {"output rising late is negative", {8, 8, 10, 10}, 0.09, 0.08, 0.1, -25.0},
  };
  const EfficiencyCalculator calc;
  for (const auto& c : cases) {
    const IntSeries hr = constantHr(100, static_cast<int>(c.values.size()));
    const RealSeries values = everySecond(c.values);
    ASSERT_TRUE(calc.calculateHrPaceFactor(hr, values)) << c.name;
    EXPECT_NEAR(*calc.calculateHrPaceFactor(hr, values), *c.factor, 1e-12) << c.name;
    const auto d = calc.calculateDecoupling(hr, values);
    ASSERT_EQ(d.has_value(), c.percent.has_value()) << c.name;
    // Reached without a result only where the row expects none, as the ASSERT above has compared
    // the two.
    if (!d) continue;
    EXPECT_NEAR(d->firstHalfRatio, *c.first, 1e-12) << c.name;
    EXPECT_NEAR(d->secondHalfRatio, *c.second, 1e-12) << c.name;
    EXPECT_NEAR(d->decouplingPercent, *c.percent, 1e-9) << c.name;
  }
}

TEST(EfficiencyCalculatorTest, PaceAndSpeedConvertBySixtyOverTheValueDroppingNonPositiveOnes) {
  const EfficiencyCalculator calc;
  // 60 / 12 = 5 and 60 / 7.5 = 8; the zero and the negative speed leave no entry behind, so the
  // result is shorter than the input.
  const RealSeries pace = calc.buildPaceSamplesFromSpeed(everySecond({12.0, 0.0, -3.0, 7.5}));
  EXPECT_EQ(pace.values(), (std::vector<double>{5.0, 8.0}));
  // The same division the other way round: 60 / 5 = 12 and 60 / 4 = 15.
  const RealSeries speed = calc.buildSpeedSamplesFromPace(everySecond({5.0, 0.0, 4.0}));
  EXPECT_EQ(speed.values(), (std::vector<double>{12.0, 15.0}));
  EXPECT_TRUE(calc.buildPaceSamplesFromSpeed(RealSeries{}).isEmpty());
}

TEST(EfficiencyCalculatorTest, SportTestsMatchSubstringsInAnyCaseAndMayBothPass) {
  struct Case {
    const char* type;
    bool running, cycling;
  };
  // The two tests are independent: "trail ride" passes both and "rowing" neither, so callers can't
  // treat one as the opposite of the other. The session cases further down use these two types to
  // reach both situations.
  for (const Case& c : std::vector<Case>{{"Running", true, false},
                                         {"TREADMILL", true, false},
                                         {"jogging", true, false},
                                         {"Road Bike", false, true},
                                         {"Indoor Cycling", false, true},
                                         {"MTB", false, true},
                                         {"spinning", false, true},
                                         {"trail ride", true, true},
                                         {"rowing", false, false}}) {
    EXPECT_EQ(EfficiencyCalculator::isRunningType(c.type), c.running) << c.type;
    EXPECT_EQ(EfficiencyCalculator::isCyclingType(c.type), c.cycling) << c.type;
  }
}

// --- the whole session ---

struct LapSamples {
  // One value a second from the lap's offset on; an empty vector leaves that series of the lap
  // empty.
  std::vector<double> speed, pace, power;
  std::vector<qint64> hr;
  double offset = 0.0;
};

Lap lapOf(const LapSamples& s) {
  Lap lap;
  // Each series has its own loop because their lengths may differ, as in the case with three power
  // samples beside four heart rates.
  for (std::size_t i = 0; i < s.hr.size(); ++i) lap.hrSamples.insert(calculatorAt(s.offset + i), s.hr[i]);
  for (std::size_t i = 0; i < s.speed.size(); ++i) lap.speedSamples.insert(calculatorAt(s.offset + i), s.speed[i]);
  for (std::size_t i = 0; i < s.pace.size(); ++i) lap.paceSamples.insert(calculatorAt(s.offset + i), s.pace[i]);
  for (std::size_t i = 0; i < s.power.size(); ++i) lap.powerSamples.insert(calculatorAt(s.offset + i), s.power[i]);
  return lap;
}

// Puts the laps into one sub-session in the order given, not by time; the merge test relies on
// that to hand in a later lap first.
TrainingSession sessionOf(const QString& type, std::vector<LapSamples> laps) {
  TrainingSession session;
  session.type = type;
  TrainingSubSession sub;
  for (const auto& l : laps) sub.laps.push_back(lapOf(l));
  session.sessions.push_back(sub);
  return session;
}

// An empty figure must be missing from the result, while 0.0 is a real figure that must be there.
struct SessionCase {
  const char* name;
  QString type;
  LapSamples samples;
  std::optional<double> paceFactor, powerFactor, decoupling;
};

TEST(EfficiencyCalculatorTest, SessionFiguresFollowTheSportAndTheSamplesItHas) {
  // Round brackets make four entries of 100; braces would make the two entries 4 and 100.
  const std::vector<qint64> hr100(4, 100);
  // Speed per beat falls 20 % in the second half; power per beat stays.
  const std::vector<double> speed = {10, 10, 8, 8};
  const std::vector<double> pace = {6, 6, 7.5, 7.5};  // the same speeds as pace
  const std::vector<double> power = {200, 200, 200, 200};
  // The speed rows expect 36 / 400 = 0.09 and a fall from 0.1 to 0.08, 20 %; power expects 200 /
  // 100 = 2.0 with no fall. The differing decouplings show which series was used: 0.0 means power,
  // 20.0 speed. With three power samples the power factor remains, but they can't be halved, so
  // speed supplies the decoupling.
  const std::vector<SessionCase> cases = {
      {"running with speed", "running", {speed, {}, power, hr100}, 0.09, {}, 20.0},
      {"running with pace only", "running", {{}, pace, {}, hr100}, 0.09, {}, 20.0},
      {"running without speed or pace", "running", {{}, {}, power, hr100}, {}, {}, {}},
      {"cycling with power", "cycling", {speed, {}, power, hr100}, {}, 2.0, 0.0},
      {"cycling without power", "cycling", {speed, {}, {}, hr100}, {}, {}, {}},
      {"both tests: power's decoupling", "trail ride", {speed, {}, power, hr100}, 0.09, 2.0, 0.0},
      {"both tests, too little power: speed's decoupling", "trail ride", {speed, {}, {200, 200, 200}, hr100},
       0.09, 2.0, 20.0},
      {"neither, with power", "rowing", {speed, {}, power, hr100}, {}, 2.0, 0.0},
      {"neither, speed only", "rowing", {speed, {}, {}, hr100}, 0.09, {}, 20.0},
      {"no heart rate", "running", {speed, {}, power, {}}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    const auto m = computeEfficiencyMetricsForSession(sessionOf(c.type, {c.samples}));
    // Tests presence, not value, so a decoupling of 0.0 counts. A session without a single figure
    // must give no metrics at all, not an object of empty fields.
    const bool any = c.paceFactor || c.powerFactor || c.decoupling;
    ASSERT_EQ(m.has_value(), any) << c.name;
    if (!m) continue;
    ASSERT_EQ(m->hrPaceFactor.has_value(), c.paceFactor.has_value()) << c.name;
    if (c.paceFactor) {
      EXPECT_NEAR(*m->hrPaceFactor, *c.paceFactor, 1e-12) << c.name;
    }
    // Compares the optionals themselves, so the two must be equal when set and also empty
    // together.
    EXPECT_EQ(m->runningEconomy, m->hrPaceFactor) << c.name;
    ASSERT_EQ(m->hrPowerFactor.has_value(), c.powerFactor.has_value()) << c.name;
    if (c.powerFactor) {
      EXPECT_NEAR(*m->hrPowerFactor, *c.powerFactor, 1e-12) << c.name;
    }
    ASSERT_EQ(m->decoupling.has_value(), c.decoupling.has_value()) << c.name;
    if (c.decoupling) {
      EXPECT_NEAR(*m->decoupling, *c.decoupling, 1e-9) << c.name;
    }
  }
}

TEST(EfficiencyCalculatorTest, LapsMergeInOrderAndTheEarlierLapWinsASharedTime) {
  // The second lap repeats second 1 with another value and overlaps nothing else.
  const TrainingSession session =
      sessionOf("running", {{{10, 10}, {}, {}, {100, 100}, 0.0}, {{20, 12}, {}, {}, {50, 120}, 1.0}});
  // Second 1 is in both laps: the first lap's 10 stays and the second's 20 is dropped, then 12
  // follows at second 2. Heart rate goes the same way, losing the 50.
  const RealSeries speed = mergeDoubleSamples(session, &Lap::speedSamples);
  EXPECT_EQ(speed.values(), (std::vector<double>{10, 10, 12}));
  const IntSeries hr = mergeIntSamples(session, &Lap::hrSamples);
  EXPECT_EQ(hr.values(), (std::vector<qint64>{100, 100, 120}));
  // An out-of-order lap still merges by time.
  const TrainingSession reversed =
      sessionOf("running", {{{7}, {}, {}, {}, 5.0}, {{3, 4}, {}, {}, {}, 0.0}});
  EXPECT_EQ(mergeDoubleSamples(reversed, &Lap::speedSamples).values(), (std::vector<double>{3, 4, 7}));
}

// --- relative drift ---

TEST(EfficiencyCalculatorTest, RelativeDriftNeedsFtpMaxHeartRateAndTenUsablePairs) {
  const EfficiencyCalculator calc;
  // Ten samples are exactly the minimum, so each check below can take away one condition and the
  // last one shows that the full set passes. The arguments are heart rate, its maximum, power and
  // FTP.
  const RealSeries power10 = everySecond(std::vector<double>(10, 200.0));
  const IntSeries hr10 = constantHr(150, 10);
  EXPECT_FALSE(calc.calculateRelativeDriftDecoupling(hr10, 200, power10, 0.0));
  EXPECT_FALSE(calc.calculateRelativeDriftDecoupling(hr10, 0, power10, 250.0));
  EXPECT_FALSE(calc.calculateRelativeDriftDecoupling(constantHr(150, 9), 200,
                                                     everySecond(std::vector<double>(9, 200.0)), 250.0));
  EXPECT_TRUE(calc.calculateRelativeDriftDecoupling(hr10, 200, power10, 250.0));

  // Each excluded pair leaves nine: power at 300 % of FTP, heart rate at 30 % or at 100 % of maximum.
  struct Case {
    const char* name;
    double power;
    qint64 hr;
  };
  // Against FTP 250 and a maximum of 200, 750 W is 300 %, 60 bpm is 30 % and 200 bpm is 100 %.
  // These values sit on the limits themselves, so the limits are exclusive.
  for (const Case& c : std::vector<Case>{{"power at 300 %", 750.0, 150}, {"hr at 30 %", 200.0, 60},
                                         {"hr at 100 %", 200.0, 200}}) {
    IntSeries hr = constantHr(150, 10);
    // Second 9 already has a sample; the case rests on this insert replacing it, since keeping the
    // old one would leave ten usable pairs.
    hr.insert(calculatorAt(9), c.hr);
    RealSeries power = power10;
    power.insert(calculatorAt(9), c.power);
    EXPECT_FALSE(calc.calculateRelativeDriftDecoupling(hr, 200, power, 250.0)) << c.name;
  }
}

TEST(EfficiencyCalculatorTest, RelativeDriftIsTheGapOfTheSmoothedPercentagesAtTheEnd) {
  // Heart rate 140, 142, ... 158 of 200 (70 % to 79 %), power 200 of FTP 250 (80 %); the ten
  // seconds all lie in the last point's minute: 74.5 % against 80 %.
  IntSeries hr;
  // The mean of 140 to 158 is 149, and 149 / 200 is 74.5 %.
  for (int i = 0; i < 10; ++i) hr.insert(calculatorAt(i), 140 + 2 * i);
  const auto r = EfficiencyCalculator().calculateRelativeDriftDecoupling(
      hr, 200, everySecond(std::vector<double>(10, 200.0)), 250.0);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->points.size(), 10u);
  EXPECT_DOUBLE_EQ(r->points.front().hrPercentMax, 70.0);
  // The points hold smoothed values: the second beat alone is 142 / 200 = 71 %, averaged with the
  // first one's 70 %.
  EXPECT_DOUBLE_EQ(r->points[1].hrPercentMax, 70.5);
  EXPECT_DOUBLE_EQ(r->points.back().elapsedSeconds, 9.0);
  EXPECT_NEAR(r->finalHrPercent, 74.5, 1e-9);
  EXPECT_NEAR(r->finalPowerPercent, 80.0, 1e-9);
  // Heart rate minus power, 74.5 - 80, so a heart rate that lags behind the output gives a
  // negative drift.
  EXPECT_NEAR(r->drift, -5.5, 1e-9);
}

TEST(EfficiencyCalculatorTest, MovingAverageHoldsThePointsOfTheTrailingWindowInclusive) {
  struct Case {
    const char* name;
    std::vector<double> seconds, values, expected;
  };
  // At 61 s the window reaches back to 1 s and loses the sample at 0: (20 + 30) / 2 = 25. At 90 s
  // it reaches back to 30 s, still inside: (20 + 30 + 40) / 3 = 30.
  const std::vector<Case> cases = {
      {"60 s back is inside", {0, 60}, {10, 20}, {10, 15}},
      {"61 s back is outside", {0, 30, 61, 90}, {10, 20, 30, 40}, {10, 15, 25, 30}},
      {"empty", {}, {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<RelativeDriftDataPoint> points;
    // Heart rate is twice the power, so one expected column checks both averages and a mix-up of
    // the two fields would show.
    for (std::size_t i = 0; i < c.seconds.size(); ++i)
      points.push_back({calculatorAt(c.seconds[i]), c.seconds[i], c.values[i], 2 * c.values[i]});
    const auto out = EfficiencyCalculator::applyMovingAverage(points, 60'000);
    ASSERT_EQ(out.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_DOUBLE_EQ(out[i].powerPercentFtp, c.expected[i]) << c.name << " #" << i;
      EXPECT_DOUBLE_EQ(out[i].hrPercentMax, 2 * c.expected[i]) << c.name << " #" << i;
      EXPECT_EQ(out[i].time, points[i].time) << c.name;
    }
  }
}

}  // namespace
}  // namespace vadavuv::training
