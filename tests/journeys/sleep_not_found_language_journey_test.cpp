// A night gone from the store while the sleep explorer still lists it (removed by another program
// on the same store): its "Avaa tiedot" opens the details page reached by the night's id, which says in
// Finnish that the night was not found, title and text alike. The title was English.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "data/vadavuv_database.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/sleep/screens/details/sleep_details_view_with_query.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "journeys/sleep_explorer_steps.h"
#include "l10n/texts/sleep_texts.h"
#include "support/journey_driver.h"
#include "support/sleep_side_list_parts.h"

namespace vadavuv::test {
namespace {

using l10n::SleepText;
using l10n::uiText;

class SleepNotFoundLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SleepNotFoundLanguageJourney, ANightGoneFromTheStoreIsNotFoundInFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate night = QDate::currentDate().addDays(-1);
  const QDateTime bed(night.addDays(-1), QTime(23, 0));
  sleep::savePolarEntity(*app.database(),
                         sleep::testing::polarNight(night.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)), false);
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Uni"))
                            : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Uni")}));
  auto* explorerPage = app.first<explorer::SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(explorerPage) << "the sleep explorer did not open";
  ASSERT_TRUE(app.waitFor(
      [&] { return !test::sleepNightRows(*explorerPage->findChild<explorer::SleepExplorerSideList*>())->rows().empty(); }));
  app.settle();

  // Gone behind the explorer's back: no change is announced, so its list still holds the night.
  app.database()->execute(QStringLiteral("DELETE FROM polar_sleeps"));
  ASSERT_TRUE(openFirstNightsDetails(app, explorerPage, uiText(SleepText::sleepOpenDetails)));
  sleep::SleepDetailsViewWithQuery* page = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    page = app.first<sleep::SleepDetailsViewWithQuery>();
    return page && page->state() != sleep::SleepDetailsViewWithQuery::State::loading;
  })) << "\"Avaa tiedot\" opened no details page";
  app.settle();
  ASSERT_EQ(page->state(), sleep::SleepDetailsViewWithQuery::State::notFound);
  const QString id = night.toString(Qt::ISODate) + QStringLiteral("-polar");
  EXPECT_EQ(page->messageTexts(), (QStringList{uiText(SleepText::sleepDetailsNotFoundTitle),
                                               uiText(SleepText::sleepDetailsNotFound).arg(id)}));
  vadavuv::test::expectNoEnglish(page, QStringLiteral("yötä ei löytynyt"), {id});
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SleepNotFoundLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
