// Home's recent-sleep tile in Finnish: added through the widget dialog before any night is
// stored, it says there is no sleep for last night in Finnish; with a night dated today it shows
// the night, and its open button leads to the night in full screen, whose caption over the day
// before reads Finnish, over the day's activity card seen whole. The tile's messages and the
// caption were English whatever the language, and the card was cut to its first line (and, on a
// phone, to half the window's width).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "data/vadavuv_database.h"
#include "features/activity/activity_test_rows.h"
#include "features/activity/screens/widgets/activity_card.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "features/sleep/screens/details/full_screen_sleep.h"
#include "features/sleep/screens/widgets/sleep_card.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/sleep_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using l10n::SleepText;
using l10n::uiText;

template <class T>
T* shownAnywhere() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!JourneyDriver::isShown(top)) continue;
    for (T* w : top->findChildren<T*>())
      if (JourneyDriver::isShown(w)) return w;
  }
  return nullptr;
}

// Home's recent-sleep tile once its load has ended.
sleep::SleepCardWithFuture* loadedTile(JourneyDriver& app) {
  sleep::SleepCardWithFuture* tile = nullptr;
  app.waitFor([&] {
    tile = shownAnywhere<sleep::SleepCardWithFuture>();
    return tile && tile->state() != sleep::SleepCardWithFuture::State::loading;
  });
  return tile;
}

class RecentSleepLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(RecentSleepLanguageJourney, TheTileAndTheNightInFullScreenReadFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, uiText(l10n::HomeText::premadeWidgetRecentSleep));
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  // Kept by the dashboard's Edit, then Save on the desktop; the phone's list keeps it at once.
  if (!app.isPhone()) {
    app.settle();
    if (!home->dashboards().isEditMode()) {
      ASSERT_TRUE(app.click("editDashboardButton"));
    }
    app.settle();
    ASSERT_TRUE(app.click("editDashboardButton"));
  }
  app.fireTimers();
  sleep::SleepCardWithFuture* tile = loadedTile(app);
  ASSERT_TRUE(tile) << "Home shows no recent-sleep tile";
  EXPECT_EQ(tile->state(), sleep::SleepCardWithFuture::State::empty);
  EXPECT_EQ(tile->statusText(), uiText(SleepText::sleepCardNoSleep));
  EXPECT_TRUE(englishIn(tile->statusText()).isEmpty()) << tile->statusText().toStdString();

  // A night dated today, then a new start: the tile loads it.
  const QDate today = QDate::currentDate();
  const QDateTime bed(today.addDays(-1), QTime(23, 0));
  sleep::savePolarEntity(*app.database(),
                         sleep::testing::polarNight(today.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)), false);
  activity::testing::store(*app.database(), activity::testing::ouraDay(today.startOfDay(), QStringLiteral("oura-day")));
  ASSERT_TRUE(app.restart());
  tile = loadedTile(app);
  ASSERT_TRUE(tile) << "Home shows no recent-sleep tile after the restart";
  ASSERT_EQ(tile->state(), sleep::SleepCardWithFuture::State::loaded);
  vadavuv::test::expectNoEnglish(tile, QStringLiteral("viimeaikainen uni"), {QStringLiteral("hrv"), QStringLiteral("Polar")});

  ASSERT_TRUE(app.click("sleepCardOpenFullScreen", tile));
  sleep::FullScreenSleep* full = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (full = shownAnywhere<sleep::FullScreenSleep>()) != nullptr; }))
      << "the open button opened no full-screen night";
  app.settle();
  QStringList texts;
  for (QLabel* label : full->findChildren<QLabel*>())
    if (JourneyDriver::isShown(label)) texts << label->text();
  EXPECT_TRUE(texts.contains(uiText(SleepText::sleepPreviousDayActivity))) << texts.join(" | ").toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("Previous day activity")));
  // The day's activity card under the caption is seen whole, not cut to its first line.
  activity::ActivityCard* card = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (card = full->activityCard()) != nullptr; })) << "the day's activity has no card";
  app.settle();
  EXPECT_TRUE(JourneyDriver::isShown(card));
  EXPECT_EQ(card->visibleRegion().boundingRect(), card->rect())
      << "the activity card is seen " << card->visibleRegion().boundingRect().width() << " × "
      << card->visibleRegion().boundingRect().height() << " of " << card->width() << " × " << card->height() << " px";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, RecentSleepLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
