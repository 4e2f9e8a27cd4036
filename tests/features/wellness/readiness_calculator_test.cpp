/*
 * Checks the readiness score from its parts to the final text. Sleep, HRV, resting heart rate and
 * training balance are each scored on their own, and a missing input stays missing instead of
 * scoring 0. combine merges the factors that are there into one score with a confidence, and the
 * score picks the level with its label, colour and advice. Insights come from the raw values, not
 * from the sub-scores, and the answer text puts all of it together.
 */
#include "features/wellness/readiness/readiness_calculator.h"

#include <gtest/gtest.h>

namespace vadavuv::wellness {
namespace {

using std::nullopt;
namespace calc = ReadinessCalculator;

TEST(ReadinessCalculatorTest, SubScoresFollowTheirBands) {
  struct SleepCase {
    std::optional<int> score, seconds, expected;
  };
  // Sleep under 25,200 seconds (7 h) lowers the score by a step: 25,199 gives the same 76 as
  // 23,400. A score of 0 is valid, a duration of 0 counts as no data, and 120 is held to 100.
  for (const SleepCase& c : {SleepCase{85, 23'400, 76}, SleepCase{85, 25'200, 85}, SleepCase{85, 25'199, 76},
                             SleepCase{nullopt, 28'800, nullopt}, SleepCase{0, 28'800, 0}, SleepCase{85, 0, nullopt},
                             SleepCase{85, nullopt, nullopt}, SleepCase{120, 28'800, 100}})
    EXPECT_EQ(calc::scoreSleep(c.score, c.seconds), c.expected) << c.score.value_or(-1) << " " << c.seconds.value_or(-1);

  const ReadinessBaselines b;  // HRV 45 +- 10, heart rate 62
  struct Case {
    std::optional<int> value, expected;
  };
  // Bands are measured in deviations below the mean: 35 is one below and still scores 80, 25 is
  // two below and still scores 60, and 24 falls to 40.
  for (const Case& c : {Case{45, 100}, Case{35, 80}, Case{30, 60}, Case{25, 60}, Case{24, 40}, Case{nullopt, nullopt}})
    EXPECT_EQ(calc::scoreHrv(c.value, b), c.expected) << "hrv " << c.value.value_or(-1);
  for (const Case& c : {Case{62, 100}, Case{65, 85}, Case{67, 70}, Case{68, 50}, Case{nullopt, nullopt}})
    EXPECT_EQ(calc::scoreRestingHr(c.value, b), c.expected) << "rhr " << c.value.value_or(-1);
  ReadinessBaselines halfway = b;
  halfway.restingHrMean = 61.5;
  // 67 is 5.5 above a mean of 61.5 and scores 50, while 5 above scores 70 in the cases before. The
  // difference is compared without rounding.
  EXPECT_EQ(calc::scoreRestingHr(67, halfway), 50);

  struct TsbCase {
    std::optional<double> tsb;
    std::optional<int> expected;
  };
  // The best band is 5 to 20 with both ends included. A balance above 20 drops to 80, the same as
  // 0 to 4.9.
  for (const TsbCase& c : {TsbCase{5, 100}, TsbCase{20, 100}, TsbCase{20.1, 80}, TsbCase{0, 80}, TsbCase{4.9, 80},
                           TsbCase{-0.1, 65}, TsbCase{-10, 65}, TsbCase{-15.4, 50}, TsbCase{-20, 50}, TsbCase{-20.1, 35},
                           TsbCase{nullopt, nullopt}})
    EXPECT_EQ(calc::scoreTsb(c.tsb), c.expected) << "tsb " << c.tsb.value_or(999);
}

TEST(ReadinessCalculatorTest, CombineSpreadsTheMissingWeightsAndRoundsHalvesUp) {
  ReadinessFactors f;
  // With no factor at all the score is a neutral 50, and only the confidence of 0 tells it from a
  // measured 50.
  EXPECT_EQ(calc::combine(f).score, 50);
  EXPECT_EQ(calc::combine(f).confidence, 0.0);
  f.sleep = 79;
  f.hrv = 80;
  const auto two = calc::combine(f);
  // 79 and 80 average to 79.5. Rounding up matters here, since 80 is the first score of the
  // optimal level.
  EXPECT_EQ(two.score, 80);
  EXPECT_EQ(two.confidence, 0.5);
  EXPECT_EQ(readinessLevelForScore(two.score), ReadinessLevel::optimal);
  f = {};
  f.tsb = 80;
  // A single factor carries the whole score, so 80 stays 80; what is missing shows in the
  // confidence alone.
  EXPECT_EQ(calc::combine(f).score, 80);
  EXPECT_EQ(calc::combine(f).confidence, 0.25);
}

TEST(ReadinessCalculatorTest, LevelsCarryTheirLabelsColoursAndAdvice) {
  struct Case {
    int score;
    ReadinessLevel level;
    const char* label;
    unsigned color;
  };
  // The scores sit on the edges of the levels: 80 against 79, and 40 against 39. Colours are ARGB
  // with full opacity.
  for (const Case& c : {Case{80, ReadinessLevel::optimal, "Optimal", 0xFF4CAF50u}, Case{79, ReadinessLevel::good, "Good", 0xFFFFEB3Bu},
                        Case{60, ReadinessLevel::good, "Good", 0xFFFFEB3Bu}, Case{40, ReadinessLevel::reduced, "Reduced", 0xFFFF9800u},
                        Case{39, ReadinessLevel::poor, "Poor", 0xFFF44336u}}) {
    EXPECT_EQ(readinessLevelForScore(c.score), c.level) << c.score;
    EXPECT_EQ(readinessLevelLabel(c.level), QString::fromLatin1(c.label));
    EXPECT_EQ(readinessLevelColor(c.level), c.color);
  }
  EXPECT_EQ(readinessRecommendation(ReadinessLevel::good), QStringLiteral("Moderate training recommended. Consider 70\u201380% intensity."));
  EXPECT_EQ(readinessLevelText(ReadinessLevel::poor), QStringLiteral("ReadinessLevel.poor"));
}

TEST(ReadinessCalculatorTest, TheWorkedExampleAndTheInsightsInTheirOrder) {
  ReadinessInputBundle bundle;
  bundle.today.sleepScore = 85;
  bundle.today.sleepDurationSeconds = 23'400;
  bundle.today.hrv = 45;
  bundle.today.restingHr = 64;
  const ReadinessScore s = readinessFromBundle(bundle);
  // The three factors present give (76 + 100 + 85) / 3 = 87, and the missing training balance
  // lowers the confidence to 0.75.
  EXPECT_EQ(s.score, 87);
  EXPECT_EQ(s.level, ReadinessLevel::optimal);
  EXPECT_EQ(s.confidence, 0.75);
  EXPECT_EQ(s.factors, (ReadinessFactors{76, 100, 85, nullopt}));
  EXPECT_EQ(s.insights, QStringList{QStringLiteral("Short sleep detected (6.5h) \u2014 consider extra recovery")});

  EXPECT_TRUE(calc::generateInsights(35, nullopt, 25'200, -15, 45, 10, 62).isEmpty());  // every value on its bound
  // Each value is now past its bound. The texts round what they show: (45 - 30) / 45 reads as 33%,
  // 25,199 seconds as 7.0h, -15.4 as -15 and 5.5 bpm as 6, so a shown figure can look as if it
  // were on the bound.
  const QStringList all = calc::generateInsights(30, 67, 25'199, -15.4, 45, 10, 61.5);
  EXPECT_EQ(all, (QStringList{QStringLiteral("HRV is 33% below your baseline \u2014 may indicate fatigue"),
                              QStringLiteral("Short sleep detected (7.0h) \u2014 consider extra recovery"),
                              QStringLiteral("Training fatigue is high (TSB -15) \u2014 accumulated training stress"),
                              QStringLiteral("Resting HR is 6 bpm above baseline \u2014 monitor closely")}));
}

TEST(ReadinessCalculatorTest, TheAssistantsAnswerListsScoreFactorsAndInsights) {
  ReadinessScore none = readinessFromBundle({});
  EXPECT_EQ(readinessAnswerText(none),
            QStringLiteral("Readiness: 50/100 (Reduced)\nRecommendation: Easy or recovery session only. Avoid high intensity.\n\n"
                           "Factors:\n  Sleep: unavailable\n  HRV: unavailable\n  RHR: unavailable\n  TSB: unavailable"));
  ReadinessInputBundle bundle;
  // A balance of -16 scores 50 as the only factor, so the headline equals the one for no data. The
  // factor line and the insight are what differ.
  bundle.today.tsb = -16;
  const QString text = readinessAnswerText(readinessFromBundle(bundle));
  EXPECT_TRUE(text.startsWith(QStringLiteral("Readiness: 50/100 (Reduced)\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("  TSB: 50\n\nInsights:\n  - Training fatigue is high (TSB -16)")));
  EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
  EXPECT_EQ(readinessErrorAnswerText(QStringLiteral("disk")), QStringLiteral("Error retrieving readiness score: disk"));
}

}  // namespace
}  // namespace vadavuv::wellness
