/*
 * Checks the effort scores from the single formula up to the whole session. Synthetic series at a
 * fixed start feed the TRIMP, TSS and RSS calculations, whose last value is the score because each
 * series accumulates. The lap tests then check which score is picked from the sport and the series
 * present. The service tests add the athlete's settings, a ride whose laps share one calculation,
 * and the session total. Expected values are worked out from the formulas, mostly for one hour at
 * a constant level.
 */
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/load/training_load_calculator.h"
#include "features/training/load/training_load_service.h"
#include "features/training/model/session_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace vadavuv::training {
namespace {

constexpr qint64 kLoadStart = 1714804200;

// Both ends are included, so 3600 s at the default step give 3601 samples and 3600 intervals. The
// callback receives the sample's index, which equals the second only when the step is 1.
template <class Series, class F>
Series everySecond(qint64 seconds, F&& valueAt, double step = 1.0) {
  Series s;
  for (qint64 i = 0; i * step <= static_cast<double>(seconds); ++i) {
    // Each time is computed from the index and rounded to a microsecond, so a step such as 1.9 s
    // does not build up error along the series.
    const auto us = static_cast<qint64>(std::llround(static_cast<double>(i) * step * 1e6));
    s.insert(DateTime::fromMicroseconds(kLoadStart * 1'000'000 + us, true), valueAt(i));
  }
  return s;
}

// An empty series reads as -1, which no real score can be, so a missing score is told apart from a
// score of 0.
double last(const RealSeries& s) { return s.isEmpty() ? -1.0 : (s.end() - 1)->value; }

TEST(TrainingLoadCalculatorTest, TrimpFollowsBanisterOverTheHeartRateReserve) {
  struct Case {
    const char* what;
    qint64 bpm;
    std::int64_t maxHr;
    double step;  // seconds between samples
    double expected;
  };
  // The reserve is counted from a resting rate of 60: 125 bpm with a maximum of 190 gives (125 -
  // 60) / (190 - 60) = 0.5.
  const double halfReserve = 60.0 * 0.5 * 0.64 * std::exp(1.92 * 0.5);  // ~50.1
  // In the last case 3600 s in steps of 1.9 s hold 1895 samples and so 1894 intervals, each
  // counted as one whole second.
  const Case cases[] = {
      {"60 min at r = 0.5", 125, 190, 1.0, halfReserve},
      {"a maximum of 0 counts as 190", 125, 0, 1.0, halfReserve},
      {"below resting adds nothing", 50, 190, 1.0, 0.0},
      {"above the maximum counts as r = 1", 200, 190, 1.0, 60.0 * 0.64 * std::exp(1.92)},
      // 1.9 s apart: every interval counts as 1 s, so 1895 intervals of one second
      {"fractions of a second are dropped", 125, 190, 1.9, 1894.0 / 60.0 * 0.5 * 0.64 * std::exp(0.96)},
  };
  EXPECT_NEAR(halfReserve, 50.1, 0.05);
  for (const Case& c : cases) {
    const auto hr = everySecond<IntSeries>(3600, [&](qint64) { return c.bpm; }, c.step);
    const RealSeries effort = TrainingLoadCalculator::calculateTRIMP(hr, c.maxHr);
    // There is one value per interval between samples. A rate below resting still yields the full
    // series, filled with zeros, and not an empty one.
    EXPECT_EQ(effort.size(), hr.size() - 1) << c.what;
    EXPECT_NEAR(last(effort), c.expected, 1e-6) << c.what;
  }
  const auto hr = everySecond<IntSeries>(60, [](qint64) { return qint64(150); });
  // A maximum equal to the resting rate leaves no reserve to divide by, so there is no score.
  EXPECT_TRUE(TrainingLoadCalculator::calculateTRIMP(hr, 60).isEmpty());
  // A span of 0 s makes a single sample, which has no interval to score.
  EXPECT_TRUE(TrainingLoadCalculator::calculateTRIMP(everySecond<IntSeries>(0, [](qint64) { return qint64(150); }), 190)
                  .isEmpty());
}

TEST(TrainingLoadCalculatorTest, TssOfAnHourAtFtpIsOneHundredAndRisesEvenly) {
  const auto power = everySecond<RealSeries>(3600, [](qint64) { return 200.0; });
  const RealSeries tss = TrainingLoadCalculator::calculateTSS(power, 200, seconds(3600));
  ASSERT_EQ(tss.size(), 3600u);
  // The score grows by the same share each second, so the first value is one 3600th of the hour's
  // 100.
  EXPECT_NEAR(tss.begin()->value, 100.0 / 3600.0, 1e-9);
  EXPECT_NEAR(last(tss), 100.0, 1e-9);
  // An FTP below 1 counts as 200; a lap without duration has no score.
  EXPECT_NEAR(last(TrainingLoadCalculator::calculateTSS(power, 0, seconds(3600))), 100.0, 1e-9);
  EXPECT_TRUE(TrainingLoadCalculator::calculateTSS(power, 200, seconds(0)).isEmpty());
}

TEST(TrainingLoadCalculatorTest, NormalisedPowerAveragesThirtySecondsBeforeTheFourthPower) {
  // 0 W and 400 W on alternate seconds: every 30 s window averages 200 W, so NP is 200 (the
  // fourth-power mean of the raw samples would be 336 W and the TSS 283).
  const auto power = everySecond<RealSeries>(3600, [](qint64 i) { return i % 2 ? 400.0 : 0.0; });
  EXPECT_NEAR(last(TrainingLoadCalculator::calculateTSS(power, 200, seconds(3600))), 100.0, 0.5);
}

TEST(TrainingLoadCalculatorTest, RssComparesNormalisedSpeedWithThresholdPace) {
  struct Case {
    double pace;               // min/km
    std::int64_t threshold;    // s/km
    double expected;
  };
  // The score for an hour is 100 times the square of the intensity, which is threshold pace over
  // actual pace. At 6 min/km that is 300 / 360, squared about 0.694, so 69.4.
  const Case cases[] = {
      {5.0, 300, 100.0},  // an hour at threshold pace
      {5.0, 240, 64.0},   // 3.33 m/s against 4.17 m/s: intensity 0.8
      {6.0, 300, 100.0 * (5.0 / 6.0) * (5.0 / 6.0)},
  };
  for (const Case& c : cases) {
    const auto pace = everySecond<RealSeries>(3600, [&](qint64) { return c.pace; });
    EXPECT_NEAR(last(TrainingLoadCalculator::calculateRSS(pace, c.threshold, seconds(3600))), c.expected, 1e-6)
        << c.pace << " " << c.threshold;
  }
  // A pace of 0 means no movement and has no speed to convert, so a lap of nothing else has no
  // score.
  const auto standing = everySecond<RealSeries>(60, [](qint64) { return 0.0; });
  EXPECT_TRUE(TrainingLoadCalculator::calculateRSS(standing, 300, seconds(60)).isEmpty());
}

enum class Score { none, tss, rss, trimp };

TEST(TrainingLoadCalculatorTest, LapSportAndSeriesChooseTheScore) {
  struct Case {
    const char* type;
    bool power, pace, hr;
    std::optional<std::int64_t> thresholdPace;
    Score expected;
  };
  // The sport is matched whatever its case and also within a longer name, as in "Road Cycling". A
  // run prefers pace even when it has power, but needs a threshold pace for it; a swim uses heart
  // rate alone.
  const Case cases[] = {
      {"Road Cycling", true, false, true, 300, Score::tss},
      {"cycling", false, false, true, 300, Score::trimp},
      {"Running", true, true, true, 300, Score::rss},
      {"running", false, true, true, std::nullopt, Score::trimp},  // no threshold pace
      {"run", false, false, true, 300, Score::trimp},
      {"treadmill", false, true, false, 300, Score::rss},
      {"swimming", true, true, true, 300, Score::trimp},
      {"swimming", false, false, false, 300, Score::none},
  };
  for (const Case& c : cases) {
    Lap lap;
    lap.type = QString::fromLatin1(c.type);
    lap.duration = seconds(3600);
    if (c.power) lap.powerSamples = everySecond<RealSeries>(3600, [](qint64) { return 250.0; });
    if (c.pace) lap.paceSamples = everySecond<RealSeries>(3600, [](qint64) { return 5.0; });
    if (c.hr) lap.hrSamples = everySecond<IntSeries>(3600, [](qint64) { return qint64(125); });
    // The levels match the thresholds, 250 W at an FTP of 250 and 5 min/km at 300 s/km, so either
    // score is 100 for the hour. The expected TRIMP, about 50.1, relies on a maximum heart rate of
    // 190, which is not set here.
    LoadSettings settings;
    settings.ftp = 250;
    settings.thresholdPace = c.thresholdPace;
    const double total = last(TrainingLoadCalculator::calculateEffortForLap(lap, settings));
    const double expected = c.expected == Score::tss     ? 100.0
                            : c.expected == Score::rss   ? 100.0
                            : c.expected == Score::trimp ? 60.0 * 0.5 * 0.64 * std::exp(0.96)
                                                         : -1.0;
    EXPECT_NEAR(total, expected, 1e-6) << c.type;
  }
  // A ride whose power is all 0 gets no score, not TRIMP.
  Lap zero;
  // The heart rate series is there to be ignored: at 150 bpm it would give a score if the
  // calculator fell back to it.
  zero.type = QStringLiteral("bike");
  zero.duration = seconds(600);
  zero.powerSamples = everySecond<RealSeries>(600, [](qint64) { return 0.0; });
  zero.hrSamples = everySecond<IntSeries>(600, [](qint64) { return qint64(150); });
  EXPECT_TRUE(TrainingLoadCalculator::calculateEffortForLap(zero, {}).isEmpty());
}

class StubSettings : public athlete::AbstractAthleteSettingsRepository {
 public:
  // Has to be set before the repository is used, since calling an empty std::function throws. Each
  // test chooses here between returning settings and failing.
  std::function<athlete::AthleteSettings()> load;
  athlete::AthleteSettings loadAthleteSettings() override { return load(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};

TrainingSession rideOfTwoLaps() {
  TrainingSession s;
  s.id = QStringLiteral("ride");
  TrainingSubSession sub;
  for (int l = 0; l < 2; ++l) {
    Lap lap;
    lap.type = QStringLiteral("cycling");
    lap.duration = seconds(1800);
    // Each lap holds 1801 samples, and the second starts 1801 s after the first. The ride
    // therefore has 3602 samples with no gap and 3601 one-second steps.
    for (qint64 i = 0; i <= 1800; ++i)
      lap.powerSamples.insert(DateTime::utcFromSeconds(kLoadStart + l * 1801 + i), 250.0);
    sub.laps.push_back(lap);
  }
  s.sessions.push_back(sub);
  return s;
}

TEST(TrainingLoadServiceTest, ScoresEveryLapWithTheAthletesFtpOrTheFallback) {
  auto settings = std::make_shared<StubSettings>();
  settings->load = [] {
    auto s = athlete::AthleteSettings::defaultSettings();
    s.ftp = 250;
    return s;
  };
  struct Case {
    std::shared_ptr<athlete::AbstractAthleteSettingsRepository> repository;
    double ftp;
  };
  // Settings that cannot be read must end in the same fallback FTP of 200 as having no repository,
  // without the exception reaching the caller.
  auto failing = std::make_shared<StubSettings>();
  failing->load = []() -> athlete::AthleteSettings { throw std::runtime_error("unreadable"); };
  // One ride of 3601 s at 250 W (the laps' power together, the second lap's first sample a
  // second after the first lap's last); the second lap holds the step across the boundary.
  for (const Case& c : {Case{settings, 250}, Case{nullptr, 200}, Case{failing, 200}}) {
    // The score is time * power * intensity / (FTP * 3600) * 100. An FTP of 250 gives about 100.03
    // and the fallback of 200 about 156.29.
    const double ride = 3601.0 * 250.0 * (250.0 / c.ftp) / (c.ftp * 3600.0) * 100.0;
    const TrainingSession scored = TrainingLoadService(c.repository).calculateEffortForSession(rideOfTwoLaps());
    const auto& laps = scored.sessions.front().laps;
    EXPECT_NEAR(last(laps[0].effortScoreSamples), ride * 1800.0 / 3601.0, 1e-9) << c.ftp;
    // The second lap's series starts again from zero but has the load of 1801 steps in 1800
    // values, because its first value also includes the step from the previous lap. Without that
    // step the laps would not add up to the ride.
    EXPECT_NEAR(last(laps[1].effortScoreSamples), ride * 1801.0 / 3601.0, 1e-9) << c.ftp;
    for (const auto& lap : laps) EXPECT_EQ(lap.effortScoreSamples.size(), lap.powerSamples.size() - 1) << c.ftp;
    EXPECT_NEAR(TrainingLoadService::getTotalEffortForSession(scored), ride, 1e-9) << c.ftp;
  }
}

TEST(TrainingLoadServiceTest, TotalEffortSumsTheLastValueOfEveryNonEmptyLap) {
  TrainingSession s;
  // A negative entry stands for a lap without any effort samples. The total is then 30 + 50, and
  // the 1.0 at the start of each series must not be added.
  for (const std::vector<double>& sub : {std::vector<double>{30.0, -1.0}, std::vector<double>{50.0}}) {
    TrainingSubSession part;
    for (double finalValue : sub) {
      Lap lap;
      if (finalValue >= 0) {
        lap.effortScoreSamples.insert(DateTime::utcFromSeconds(kLoadStart), 1.0);
        lap.effortScoreSamples.insert(DateTime::utcFromSeconds(kLoadStart + 5), finalValue);
      }
      part.laps.push_back(lap);
    }
    s.sessions.push_back(part);
  }
  EXPECT_DOUBLE_EQ(TrainingLoadService::getTotalEffortForSession(s), 80.0);
  // A stored lap cut at a boundary that already holds the next lap's first value.
  s.sessions[1].laps[0].effortScoreSamples.insert(DateTime::utcFromSeconds(kLoadStart + 6), 0.25);
  // The value falls from 50 to 0.25, which cannot happen within one accumulating score. Both the
  // peak before the fall and the value after it count: 30 + 50 + 0.25.
  EXPECT_DOUBLE_EQ(TrainingLoadService::getTotalEffortForSession(s), 80.25);
  EXPECT_DOUBLE_EQ(TrainingLoadService::getTotalEffortForSession(TrainingSession{}), 0.0);
}

}  // namespace
}  // namespace vadavuv::training
