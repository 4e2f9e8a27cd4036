#include "features/training/capacity/capacity_estimators.h"

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

constexpr qint64 kStartUs = 1'714'804'200'000'000;

// 1 Hz paces; `pauseEvery` seconds a hole of `pauseSeconds` opens in the series.
std::vector<TimedValue> paces(const std::vector<std::pair<int, double>>& runs, int pauseEvery = 0, int pauseSeconds = 5) {
  std::vector<TimedValue> out;
  qint64 t = kStartUs;
  int sinceStart = 0;
  for (const auto& [count, pace] : runs) {
    for (int k = 0; k < count; ++k) {
      out.emplace_back(t, pace);
      t += 1'000'000;
      if (pauseEvery > 0 && ++sinceStart % pauseEvery == 0) t += qint64(pauseSeconds) * 1'000'000;
    }
  }
  return out;
}

// `count` seconds at one pace with every `missEvery`-th sample missing (2 s gaps).
std::vector<TimedValue> thinned(int count, double pace, int missEvery) {
  std::vector<TimedValue> out;
  for (int k = 0; k < count; ++k)
    if (k % missEvery != missEvery - 1) out.emplace_back(kStartUs + qint64(k) * 1'000'000, pace);
  return out;
}

struct FtpaCase {
  const char* name;
  std::vector<TimedValue> samples;
  std::optional<qint64> secondsPerKm;
};

class FtpaEstimatorTest : public ::testing::TestWithParam<FtpaCase> {};

TEST_P(FtpaEstimatorTest, BestTwentyMinutePaceInSecondsPerKilometre) {
  EXPECT_EQ(FtpaEstimator::estimate(GetParam().samples), GetParam().secondsPerKm);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FtpaEstimatorTest,
    ::testing::Values(
        // 25 minutes at 5:00/km: 1.05 x 5.0 min x 60 = 315 s/km.
        FtpaCase{"steadyTwentyFiveMinutes", paces({{1500, 5.0}}), 315},
        // The lowest 20-minute mean: 20 minutes at 4.2 after a slow start; 4.2 x 1.05 x 60 = 264.6.
        FtpaCase{"fastestTwentyMinutes", paces({{300, 6.0}, {1200, 4.2}}), 265},
        // A missing sample is held over by the one before it: every second of the run counts.
        FtpaCase{"missingEveryFifthSample", thinned(1500, 5.0, 5), 315},
        FtpaCase{"missingEveryFourthSample", thinned(1500, 5.0, 4), 315},
        // 16 minutes are no 20-minute window, however many samples they hold.
        FtpaCase{"sixteenMinutesAreNoTwenty", paces({{960, 5.0}}), std::nullopt},
        // A 5 s hole every 10 minutes is held over; a stop of ten minutes every 15 leaves no 20
        // minutes running.
        FtpaCase{"fiveSecondHolesAreHeld", paces({{3000, 5.0}}, 600), 315},
        FtpaCase{"stoppedEveryFifteenMinutes", paces({{3000, 5.0}}, 900, 600), std::nullopt},
        // Zero and negative paces are no paces.
        FtpaCase{"onlyInvalidPaces", paces({{1500, 0.0}}), std::nullopt},
        FtpaCase{"empty", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct LthrCase {
  const char* name;
  int samples;
  qint64 durationSeconds;
  std::optional<qint64> lthr;
};

class LthrEstimatorTest : public ::testing::TestWithParam<LthrCase> {};

// The first half at 150 bpm, the later half alternating 160 and 171 (mean 165.5, rounded up); an
// odd count puts the middle sample in the first half.
TEST_P(LthrEstimatorTest, MeanOfTheLaterHalf) {
  const auto& c = GetParam();
  std::vector<std::pair<qint64, qint64>> hr;
  const int firstHalf = (c.samples + 1) / 2;
  for (int k = c.samples - 1; k >= 0; --k) {  // unsorted on purpose
    const qint64 bpm = k < firstHalf ? 150 : ((k - firstHalf) % 2 == 0 ? 160 : 171);
    hr.emplace_back(kStartUs + qint64(k) * 1'000'000, bpm);
  }
  EXPECT_EQ(LthrEstimator::estimateFromSession(hr, c.durationSeconds), c.lthr);
}

INSTANTIATE_TEST_SUITE_P(Sessions, LthrEstimatorTest,
                         ::testing::Values(LthrCase{"fourHundredSamples", 400, 1800, 166},
                                           LthrCase{"oddCount", 401, 2400, 166},
                                           LthrCase{"twoHundredSamples", 200, 1800, 166},
                                           LthrCase{"tooShort", 200, 1799, std::nullopt},
                                           LthrCase{"tooFewSamples", 199, 3600, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LthrFromMaxHr, EightySevenAndAHalfPercentRounded) {
  const std::pair<qint64, qint64> cases[] = {{190, 166}, {180, 158}, {200, 175}, {0, 0}};
  for (const auto& [maxHr, lthr] : cases) EXPECT_EQ(LthrEstimator::estimateFromMaxHr(maxHr), lthr) << maxHr;
}

struct Vo2Case {
  const char* name;
  std::vector<double> values;
  std::optional<double> vo2max;
};

class Vo2FromSessionsTest : public ::testing::TestWithParam<Vo2Case> {};

TEST_P(Vo2FromSessionsTest, MedianOfTheLastTen) {
  EXPECT_EQ(Vo2MaxEstimator::estimateFromRecentSessions(GetParam().values), GetParam().vo2max);
}

INSTANTIATE_TEST_SUITE_P(Values, Vo2FromSessionsTest,
                         ::testing::Values(Vo2Case{"evenCount", {60, 50, 54, 52}, 53.0},
                                           Vo2Case{"oddCount", {48, 41, 45}, 45.0},
                                           Vo2Case{"onlyTheLastTenCount", {10, 90, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49}, 44.5},
                                           Vo2Case{"none", {}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cooper's 1.5-mile test: VO2max = 483 / t + 3.5 with t the run time in minutes, here the
// threshold pace held over 2.41402 km.
TEST(Vo2FromFtpa, OneAndAHalfMileTimeFromThePace) {
  const std::pair<qint64, double> cases[] = {
      {300, 483.0 / 12.0701 + 3.5},          // 5:00/km: 12.07 min, 43.52
      {240, 483.0 / 9.65608 + 3.5},          // 4:00/km: 9.66 min, 53.52
      {360, 483.0 / (360 * 2.41402 / 60) + 3.5}};
  for (const auto& [ftpa, vo2] : cases) EXPECT_NEAR(*Vo2MaxEstimator::estimateFromFtpa(ftpa), vo2, 1e-9) << ftpa;
  EXPECT_NEAR(*Vo2MaxEstimator::estimateFromFtpa(300), 43.516, 1e-3);
  EXPECT_FALSE(Vo2MaxEstimator::estimateFromFtpa(0));
  EXPECT_FALSE(Vo2MaxEstimator::estimateFromFtpa(-10));
}

}  // namespace
}  // namespace vadavuv::training
