#include "features/training/model/session_model.h"
#include "features/training/power_curve/power_curve_mmp_calculator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vadavuv::training {
namespace {

constexpr qint64 kStartUs = 1'714'804'200'000'000;

// Samples every `stepMs` from the start, one per value.
std::vector<TimedValue> series(const std::vector<double>& values, qint64 stepMs = 1000) {
  std::vector<TimedValue> out;
  for (std::size_t k = 0; k < values.size(); ++k) out.emplace_back(kStartUs + qint64(k) * stepMs * 1000, values[k]);
  return out;
}

std::vector<double> repeat(double value, int count) { return std::vector<double>(static_cast<std::size_t>(count), value); }

std::vector<double> join(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Expected {
  int duration;
  double watts;
  qint64 startOffsetMs;  // effort start after the first sample
};

struct MmpCase {
  const char* name;
  std::vector<TimedValue> samples;
  std::vector<Expected> expected;
};

// 20 s at 400 W, no record for `pauseSeconds`, then 40 s at 200 W.
std::vector<TimedValue> pausedRide(int pauseSeconds) {
  auto out = series(repeat(400, 20));
  for (auto& s : series(repeat(200, 40))) out.emplace_back(s.first + qint64(19 + pauseSeconds) * 1'000'000, s.second);
  return out;
}

class MeanMaximalPowerTest : public ::testing::TestWithParam<MmpCase> {};

TEST_P(MeanMaximalPowerTest, BestMeanPerDuration) {
  const auto& c = GetParam();
  const DateTime sessionStart = DateTime::utcFromSeconds(kStartUs / 1'000'000);
  const auto points = PowerCurveMmpCalculator::calculate(c.samples, QStringLiteral("s1"), sessionStart, "cycling");
  ASSERT_EQ(points.size(), c.expected.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(c.expected[k].duration);
    EXPECT_EQ(points[k].durationSeconds, c.expected[k].duration);
    EXPECT_NEAR(points[k].averagePower, c.expected[k].watts, 1e-9);
    EXPECT_EQ(points[k].effortStart, DateTime::fromMicroseconds(kStartUs + c.expected[k].startOffsetMs * 1000, true));
    EXPECT_EQ(points[k].sessionId, "s1");
    EXPECT_EQ(points[k].sportType, "cycling");
    EXPECT_EQ(points[k].sessionStart, sessionStart);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MeanMaximalPowerTest,
    ::testing::Values(
        // [t, t + 5 s) holds five 1 Hz samples: the five 400 W samples alone. Every 15 s window
        // around them averages 200 W; the earliest one is kept. 20 samples never fill 80 % of 30.
        MmpCase{"fiveSamplesInFiveSeconds",
                series(join({repeat(100, 5), repeat(400, 5), repeat(100, 10)})),
                {{5, 400, 5000}, {15, 200, 0}}},
        // Every 2 s: each sample holds for its two seconds (the last for one interval), so the
        // 20 held seconds give 15 s windows of 6 s at 100, 6 s at 400 and 3 s at 100 W.
        MmpCase{"twoSecondSampling",
                series({100, 100, 100, 400, 400, 400, 100, 100, 100, 100}, 2000),
                {{5, 400, 6000}, {15, (600 + 2400 + 300) / 15.0, 0}}},
        // 65 s whose last 20 s are hard: a 60 s window that ran past the end would hold 80 % of
        // its samples and average more than any full one.
        MmpCase{"lastWindowsMustBeFull",
                series(join({repeat(100, 45), repeat(400, 20)})),
                {{5, 400, 45000}, {15, 400, 45000}, {30, (400 * 20 + 100 * 10) / 30.0, 35000},
                 {60, (400 * 20 + 100 * 40) / 60.0, 5000}}},
        // A stop (a minute without records) after a window's last sample leaves it short; the
        // stretch after the stop still counts.
        MmpCase{"stopAfterTheWindow",
                [] {
                  auto s = series(repeat(300, 10));
                  for (auto& t : series(repeat(500, 5))) s.emplace_back(t.first + 70'000'000, t.second);
                  return s;
                }(),
                {{5, 500, 70000}}},
        // A 5 s hole is held over by the record before it: windows run across it.
        MmpCase{"shortHoleIsHeld", pausedRide(5),
                {{5, 400, 0}, {15, 400, 0}, {30, (24 * 400 + 6 * 200) / 30.0, 0}, {60, (24 * 400 + 36 * 200) / 60.0, 0}}},
        // A ten-minute stop is no time: no window spans it, and the record before it holds for
        // none, so the 19 s before it are too few for 30 s.
        MmpCase{"stopSplitsWindows", pausedRide(600), {{5, 400, 0}, {15, 400, 0}, {30, 200, 619000}}},
        // Smart recording every 3 s: each record holds for its three seconds.
        MmpCase{"everyThirdSecond", series(repeat(250, 100), 3000),
                {{5, 250, 0}, {15, 250, 0}, {30, 250, 0}, {60, 250, 0}, {120, 250, 0}, {300, 250, 0}}},
        // A 20-minute ride reaches 1200 s but not 1800 s.
        MmpCase{"twentyMinuteRide",
                series(repeat(200, 1200)),
                {{5, 200, 0}, {15, 200, 0}, {30, 200, 0}, {60, 200, 0}, {120, 200, 0}, {300, 200, 0},
                 {600, 200, 0}, {1200, 200, 0}}},
        // Invalid values are dropped before the search; a repeated time keeps the larger value.
        MmpCase{"invalidValuesDropped",
                [] {
                  auto s = series(repeat(300, 6));
                  s.emplace_back(kStartUs, 900);
                  s.emplace_back(kStartUs + 2'000'000, -50);
                  s.emplace_back(kStartUs + 6'000'000, NAN);
                  return s;
                }(),
                {{5, (900 + 300 * 4) / 5.0, 0}}},
        MmpCase{"oneSample", series({500}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PowerSamplesBySport, SportsInFirstSeenOrderWithSharedMapsAndTheSessionTypeForUntypedParts) {
  TrainingSession session;
  session.type = QStringLiteral(" Indoor Cycling ");
  const auto sub = [](const QString& type, std::vector<std::vector<std::pair<qint64, double>>> laps) {
    TrainingSubSession s;
    s.type = type;
    for (const auto& samples : laps) {
      Lap lap;
      for (const auto& [second, watts] : samples) lap.powerSamples.insert(DateTime::utcFromSeconds(second), watts);
      s.laps.push_back(lap);
    }
    return s;
  };
  session.sessions = {
      sub(QStringLiteral("Cycling"), {{{10, 200}, {11, -1}}, {{11, 150}, {12, 210}}}),
      sub(QStringLiteral("Trail_Run"), {{{20, 300}}}),
      sub(QString(), {{{11, 180}, {13, 190}}}),
      sub(QStringLiteral("Swim"), {{}}),
  };
  const auto bySport = extractPowerSamplesBySport(session);
  ASSERT_EQ(bySport.size(), 3u);
  EXPECT_EQ(bySport[0].sportType, "cycling");
  const std::vector<TimedValue> cycling = {{10'000'000, 200}, {11'000'000, 180}, {12'000'000, 210}, {13'000'000, 190}};
  EXPECT_EQ(bySport[0].samples, cycling);
  EXPECT_EQ(bySport[1].sportType, "running");
  EXPECT_EQ(bySport[2].sportType, "other");
  EXPECT_TRUE(bySport[2].samples.empty());
  EXPECT_TRUE(extractPowerSamplesBySport(TrainingSession{}).empty());
}

struct SportCase {
  const char* text;
  const char* sport;
};

class SportNormalisationTest : public ::testing::TestWithParam<SportCase> {};

TEST_P(SportNormalisationTest, FirstMatchingGroupWins) {
  EXPECT_EQ(normalizePowerCurveSportType(QString::fromUtf8(GetParam().text)), GetParam().sport);
}

INSTANTIATE_TEST_SUITE_P(Texts, SportNormalisationTest,
                         ::testing::Values(SportCase{"  Indoor Cycling ", "cycling"}, SportCase{"MTB", "cycling"},
                                           SportCase{"run bike", "cycling"}, SportCase{"Trail_Run", "running"},
                                           SportCase{"Jogging", "running"}, SportCase{"Ergometer", "rowing"},
                                           SportCase{"Rowing", "rowing"}, SportCase{"Swim", "other"},
                                           SportCase{"", "other"}, SportCase{"   ", "other"}));

}  // namespace
}  // namespace vadavuv::training
