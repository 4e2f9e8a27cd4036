// The readiness tile in Finnish: a user who added it from the palette and then chose Finnish reads
// the level over its advice, the factor rows and the limited-data note in Finnish. The tile's
// level and advice were left in the calculator's English.
#include <gtest/gtest.h>

#include <QLabel>

#include "features/home/controllers/home_page_controller.h"
#include "features/home/dashboard_widget/readiness/readiness_widget_content.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/home_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using l10n::HomeText;
using l10n::uiText;

class ReadinessLanguageJourney : public ::testing::TestWithParam<QSize> {};

// The level's name and advice as the tile must show them in the language in effect.
std::pair<QString, QString> expectedWords(wellness::ReadinessLevel level) {
  switch (level) {
    case wellness::ReadinessLevel::optimal:
      return {uiText(HomeText::homeReadinessOptimal), uiText(HomeText::homeReadinessAdviceOptimal)};
    case wellness::ReadinessLevel::good:
      return {uiText(HomeText::homeReadinessGood), uiText(HomeText::homeReadinessAdviceGood)};
    case wellness::ReadinessLevel::reduced:
      return {uiText(HomeText::homeReadinessReduced), uiText(HomeText::homeReadinessAdviceReduced)};
    case wellness::ReadinessLevel::poor:
      return {uiText(HomeText::homeReadinessPoor), uiText(HomeText::homeReadinessAdvicePoor)};
  }
  return {};
}

TEST_P(ReadinessLanguageJourney, TheTilesLevelAndAdviceReadFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));
  ASSERT_TRUE(app.goByPalette("readiness", "Add Readiness widget"));
  app.quiet();
  app.settle();

  ASSERT_TRUE(restartInFinnish(app));
  home::ReadinessWidgetContent* readiness = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    readiness = app.first<home::ReadinessWidgetContent>();
    return readiness && readiness->state() != home::ReadinessWidgetContent::State::loading;
  })) << "Home shows no readiness tile after the restart";
  app.settle();
  ASSERT_EQ(readiness->state(), home::ReadinessWidgetContent::State::content);
  ASSERT_TRUE(readiness->score());
  const wellness::ReadinessScore score = *readiness->score();

  const auto [level, advice] = expectedWords(score.level);
  ASSERT_NE(level, wellness::readinessLevelLabel(score.level)) << "the level has no Finnish form";
  auto* levelLabel = readiness->findChild<QLabel*>("readinessLevel");
  ASSERT_TRUE(levelLabel && JourneyDriver::isShown(levelLabel));
  EXPECT_EQ(levelLabel->text().toStdString(), level.toStdString());
  // The advice may be cut to two lines with an ellipsis at the phone's width: what is shown is
  // the start of the Finnish advice.
  auto* adviceLabel = readiness->findChild<QLabel*>("readinessRecommendation");
  ASSERT_TRUE(adviceLabel && JourneyDriver::isShown(adviceLabel));
  QString shown = adviceLabel->text();
  shown.remove(QStringLiteral("…"));
  shown = shown.simplified();
  EXPECT_GE(shown.size(), 10) << shown.toStdString();
  EXPECT_TRUE(advice.simplified().startsWith(shown)) << shown.toStdString() << " is not the start of " << advice.toStdString();
  if (score.confidence < 0.5) {
    auto* note = readiness->findChild<QLabel*>("readinessLimitedData");
    ASSERT_TRUE(note && JourneyDriver::isShown(note));
    EXPECT_EQ(note->text(), uiText(HomeText::homeReadinessLimited));
  }
  vadavuv::test::expectNoEnglish(readiness, QStringLiteral("valmius"), {QStringLiteral("RHR"), QStringLiteral("TSB")});
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ReadinessLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
