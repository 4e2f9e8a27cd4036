/*
 * Checks the efficiency feedback chain with literal inputs: a list of dated values becomes a
 * direction and a percent change, which together with an optional decoupling figure becomes an
 * ordered list of recommendations. Analyzer and generator are tested apart, so the generator's
 * cases build their trends by hand instead of calling the analyzer. Shown sentences are then
 * compared with the generator's English text and with Finnish. That last step switches the current
 * locale through static calls, so it has to clear it again when done.
 */
#include "features/training/efficiency/efficiency_recommendations.h"
#include "features/training/efficiency/efficiency_trend_analyzer.h"
#include "features/training/screens/efficiency/efficiency_recommendations_widget.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <vector>

namespace vadavuv::training {
namespace {

// Points a day apart, given newest first so that the sort is exercised.
std::vector<EfficiencyTrendPoint> daily(const std::vector<double>& values) {
  std::vector<EfficiencyTrendPoint> out;
  // The test before the decrement lets an unsigned index reach 0 and stop, and an empty list
  // yields no points.
  for (std::size_t i = values.size(); i-- > 0;)
    out.push_back({DateTime::localMidnight(2024, 5, 1).plusSeconds(static_cast<qint64>(i) * 86400), values[i]});
  return out;
}

// Input arrives newest first, so a missing sort shows up: {10, 10, 11, 11, 11} read backwards
// compares 11 with 10.33, a fall of about 6 % that lands in the dead band instead of improving.
TEST(EfficiencyTrendAnalyzerTest, SecondHalfMeanAgainstTheFirstWithATenPercentDeadBand) {
  struct Case {
    const char* name;
    std::vector<double> values;
    EfficiencyTrendDirection direction;
    double change;
  };
  // With five points the split is two and three, so the second mean takes the middle point. Both
  // edges of the band count as a change: exactly 10 and -10 leave stable, 9.9 does not. Four
  // points report 0 although their halves differ by 100 %, and a zero first half also reports 0,
  // having no base to divide by.
  const std::vector<Case> cases = {
      {"four points", {1, 1, 2, 2}, EfficiencyTrendDirection::insufficientData, 0.0},
      // Five points: the first half holds two.
      {"+10 % improves", {10, 10, 11, 11, 11}, EfficiencyTrendDirection::improving, 10.0},
      {"+9.9 % is stable", {1, 1, 1.099, 1.099, 1.099}, EfficiencyTrendDirection::stable, 9.9},
      {"-10 % declines", {10, 10, 9, 9, 9}, EfficiencyTrendDirection::declining, -10.0},
      {"no change", {2, 2, 2, 2, 2}, EfficiencyTrendDirection::stable, 0.0},
      {"first half zero", {0, 0, 1, 1, 1}, EfficiencyTrendDirection::stable, 0.0},
      {"halves by count, six points", {1, 1, 1, 1.5, 1.5, 1.5}, EfficiencyTrendDirection::improving, 50.0},
  };
  for (const auto& c : cases) {
    const auto a = EfficiencyTrendAnalyzer::analyzeTrend(daily(c.values));
    EXPECT_EQ(a.direction, c.direction) << c.name;
    EXPECT_NEAR(a.changePercent, c.change, 1e-9) << c.name;
  }
}

TEST(EfficiencyRecommendationTest, RulesInOrderWithOneDecimal) {
  using T = EfficiencyRecommendationType;
  struct Case {
    const char* name;
    std::optional<double> decoupling;
    EfficiencyTrendAnalysis trend;
    std::vector<T> types;
    // May be shorter than types; entries without a message are checked by type only.
    std::vector<QString> messages;
  };
  const auto improving = [](double c) { return EfficiencyTrendAnalysis{EfficiencyTrendDirection::improving, c}; };
  const auto declining = [](double c) { return EfficiencyTrendAnalysis{EfficiencyTrendDirection::declining, c}; };
  // The generator's limits are stricter than the analyzer's: a rise of exactly 10 is already
  // improving there but earns no recommendation here, and a decline of 12 stays silent while 16
  // warns. Insufficient data suppresses the decoupling alert too, even at 20.
  const std::vector<Case> cases = {
      {"too few points silence even the drift", 20.0, {EfficiencyTrendDirection::insufficientData, 0.0}, {}, {}},
      {"improving exactly 10", {}, improving(10.0), {}, {}},
      {"improving 10.1",
       {},
       improving(10.1),
       {T::breakthrough},
       {"Your efficiency has improved by 10.1% recently. Keep up the current training approach!"}},
      {"declining 12 is under the decline threshold", {}, declining(-12.0), {}, {}},
      {"declining 16",
       {},
       declining(-16.0),
       {T::declineWarning},
       {"Your efficiency has dropped by 16.0% recently. Consider more aerobic base work or check for overtraining."}},
      {"stable with drift 10.5",
       10.54,
       {EfficiencyTrendDirection::stable, 2.0},
       {T::decouplingAlert},
       {"Decoupling of 10.5% exceeds the 10% threshold. Consider reducing intensity or building more aerobic base."}},
      {"drift exactly 10", 10.0, {EfficiencyTrendDirection::stable, 0.0}, {}, {}},
      {"negative decoupling never alerts", -25.0, {EfficiencyTrendDirection::stable, 0.0}, {}, {}},
      {"breakthrough then drift", 12.0, improving(25.0), {T::breakthrough, T::decouplingAlert}, {}},
  };
  for (const auto& c : cases) {
    const auto out = EfficiencyRecommendationGenerator::generate(c.decoupling, c.trend);
    // Must be an ASSERT, since the loop below indexes types by the output's size. A mismatch ends
    // the whole test, so later cases do not run.
    ASSERT_EQ(out.size(), c.types.size()) << c.name;
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].type, c.types[i]) << c.name;
      if (i < c.messages.size()) {
        EXPECT_EQ(out[i].message, c.messages[i]) << c.name;
      }
    }
  }
  const auto titled = EfficiencyRecommendationGenerator::generate(12.0, improving(25.0));
  EXPECT_EQ(titled[0].title, QStringLiteral("Efficiency Breakthrough"));
  EXPECT_EQ(titled[1].title, QStringLiteral("High Cardiac Drift"));
  EXPECT_EQ(EfficiencyRecommendationGenerator::generate({}, declining(-20))[0].title,
            QStringLiteral("Efficiency Decline"));
}

// The cards' sentences as the user reads them: with English chosen the generator's own words, with
// Finnish chosen Finnish with a decimal comma.
TEST(EfficiencyRecommendationTest, TheShownSentenceWritesThePercentInTheLanguageInEffect) {
  const auto improving = EfficiencyTrendAnalysis{EfficiencyTrendDirection::improving, 12.34};
  const auto declining = EfficiencyTrendAnalysis{EfficiencyTrendDirection::declining, -16.05};
  // Generated before a locale is chosen. The order is breakthrough, decoupling, decline, which the
  // indexes below rely on.
  std::vector<EfficiencyRecommendation> all = EfficiencyRecommendationGenerator::generate(10.54, improving);
  const auto decline = EfficiencyRecommendationGenerator::generate({}, declining);
  all.insert(all.end(), decline.begin(), decline.end());
  // Guards the indexing of percents, and returns before the locale is touched if it fails.
  ASSERT_EQ(all.size(), 3u);
  // Whole parts only; the dot appended below proves that English writes a decimal point, as in
  // 12.3 for 12.34.
  const char* const percents[] = {"12", "10", "16"};
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(shownRecommendationTitle(all[i]), all[i].title);
    EXPECT_EQ(shownRecommendationMessage(all[i]), all[i].message);
    EXPECT_TRUE(shownRecommendationMessage(all[i]).contains(QString::fromLatin1(percents[i]) + '.'))
        << shownRecommendationMessage(all[i]).toStdString();
  }
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  EXPECT_EQ(shownRecommendationTitle(all[0]), QStringLiteral("Tehokkuuden läpimurto"));
  EXPECT_EQ(shownRecommendationMessage(all[0]),
            QStringLiteral("Tehokkuutesi on parantunut viime aikoina 12,3 %. Jatka nykyistä harjoittelutapaasi!"));
  // The first 16 characters end just after the percent sign and its space, so the rest of the
  // sentence is left open.
  EXPECT_EQ(shownRecommendationMessage(all[1]).left(16), QStringLiteral("Ryömintä 10,5 % "));
  EXPECT_TRUE(shownRecommendationMessage(all[2]).contains(QStringLiteral("16,1 %"))) << shownRecommendationMessage(all[2]).toStdString();
  for (const auto& r : all) EXPECT_FALSE(shownRecommendationMessage(r).contains(QRegularExpression("[0-9]\\.[0-9]")));
  // The checks since the locale was first set are EXPECTs, which do not return early, so a failed
  // one still reaches this reset.
  l10n::AppLocalizations::clearCurrent();
}

TEST(EfficiencyEnumTest, TextFormsNameTheEnumAndTheMember) {
  EXPECT_EQ(toString(EfficiencyTrendDirection::insufficientData),
            QStringLiteral("EfficiencyTrendDirection.insufficientData"));
  EXPECT_EQ(toString(EfficiencyRecommendationType::declineWarning),
            QStringLiteral("EfficiencyRecommendationType.declineWarning"));
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces. The label joins the bounds with an en dash, not a hyphen.
  EXPECT_EQ((OptimalZoneResult{140, 150, 5, 5 / 30.0}).zoneLabel(), QStringLiteral("140–150 bpm"));
}

}  // namespace
}  // namespace vadavuv::training
