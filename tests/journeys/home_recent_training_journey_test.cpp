// Home's Recent Training card: added through the widget dialog, it shows the ride imported this
// week, stays on the start dashboard across a restart (where Home is built while the card's
// first read runs), and opens the ride.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QTemporaryDir>


#include "journeys/language_steps.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "features/training/screens/components/training_session_card.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "l10n/texts/home_texts.h"
#include "support/journey_driver.h"
#include "dashboard_widget_steps.h"
#include "training_file_steps.h"

namespace vadavuv::test {
namespace {

using training::TrainingCardWithFuture;

class HomeRecentTrainingJourney : public ::testing::TestWithParam<QSize> {};

QStringList storedWidgetViews(JourneyDriver& app) {
  QStringList titles;
  for (const auto& d : app.objects().dashboardRepository()->loadDashboards())
    for (const auto& w : d.widgets) titles << w.title;
  return titles;
}

// The shown card, once it has read the week.
TrainingCardWithFuture* readCard(JourneyDriver& app) {
  TrainingCardWithFuture* card = nullptr;
  app.waitFor([&] {
    for (auto* c : app.window()->findChildren<TrainingCardWithFuture*>()) {
      if (JourneyDriver::isShown(c) && c->state() != TrainingCardWithFuture::State::loading) card = c;
    }
    return card != nullptr;
  });
  return card;
}

// Imports a ride of yesterday into the started app and returns its stored id, empty when it
// failed. The card reads the week up to now from the machine's clock, so the ride is yesterday's.
QString importYesterdaysRide(JourneyDriver& app, const QTemporaryDir& files) {
  const std::int64_t yesterday = QDateTime::currentDateTimeUtc().addDays(-1).toMSecsSinceEpoch();
  const QString ride = writeSportFit(files.path(), yesterday, "yesterday_ride.fit", 2, 32000);
  if (ride.isEmpty() || !importTrainingFile(app, ride)) return {};
  return storedSessionId(app);
}

QStringList labelTexts(QWidget* within) {
  QStringList texts;
  for (auto* label : within->findChildren<QLabel*>()) texts << label->text();
  return texts;
}

TEST_P(HomeRecentTrainingJourney, TheCardShowsThisWeeksRideAfterARestartAndOpensIt) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  const QString id = importYesterdaysRide(app, files);
  ASSERT_FALSE(id.isEmpty());
  ASSERT_TRUE(importNoticeGone(app));
  if (app.isPhone()) ASSERT_TRUE(app.goByTabBar("Home"));
  else ASSERT_TRUE(app.goBySidebar({"Home"}));
  ASSERT_TRUE(app.waitForFirst<home::HomePage>());

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Recent Training");
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  // Kept by the dashboard's Edit, then Save on the desktop (an added tile changes the working
  // copy only); the phone's list keeps it at once.
  if (!app.isPhone()) {
    auto controller = app.objects().homeController();
    ASSERT_TRUE(controller);
    app.settle();
    if (!controller->dashboards().isEditMode()) {
      ASSERT_TRUE(app.click("editDashboardButton"));
    }
    app.settle();
    ASSERT_TRUE(controller->dashboards().isEditMode());
    ASSERT_TRUE(app.click("editDashboardButton"));
  }
  app.fireTimers();
  ASSERT_TRUE(app.waitFor([&] { return storedWidgetViews(app).contains("Recent Training"); }))
      << storedWidgetViews(app).join(", ").toStdString();
  TrainingCardWithFuture* card = readCard(app);
  ASSERT_TRUE(card) << "Home shows no Recent Training card";
  ASSERT_EQ(card->state(), TrainingCardWithFuture::State::loaded);
  EXPECT_TRUE(labelTexts(card).contains("Cycling")) << labelTexts(card).join("|").toStdString();

  // The next start opens on the dashboard with the card.
  ASSERT_TRUE(app.restart());
  EXPECT_TRUE(storedWidgetViews(app).contains("Recent Training"));
  card = readCard(app);
  ASSERT_TRUE(card) << "Home shows no Recent Training card after the restart";
  ASSERT_EQ(card->state(), TrainingCardWithFuture::State::loaded);
  EXPECT_TRUE(labelTexts(card).contains("Cycling"));

  // The pointer over the tile brings up its actions button; the card's own button stays clear
  // of it.
  if (!app.isPhone()) {
    ASSERT_TRUE(app.moveMouseTo(card, QPoint(card->width() / 2, card->height() / 2)));
    app.settle();
    QWidget* actions = app.find("widgetActionsButton");
    ASSERT_TRUE(actions && JourneyDriver::isShown(actions)) << "the tile shows no actions button under the pointer";
  }
  ASSERT_TRUE(app.click("openSessionButton", card));
  auto* details = app.waitForFirst<training::TrainingSessionDetails>();
  ASSERT_TRUE(details) << "the card's button opens no session";
  EXPECT_TRUE(app.waitFor([&] { return JourneyDriver::isShown(details); }));
}

// With Finnish chosen, the card added from the widget dialog captions its figures in Finnish.
TEST_P(HomeRecentTrainingJourney, InFinnishTheCardsCaptionsReadFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  ASSERT_FALSE(importYesterdaysRide(app, files).isEmpty());
  ASSERT_TRUE(restartInFinnish(app));
  ASSERT_TRUE(app.waitForFirst<home::HomePage>());
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, l10n::uiText(l10n::HomeText::homeKindRecentTraining));
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  TrainingCardWithFuture* card = readCard(app);
  ASSERT_TRUE(card) << "Home shows no Recent Training card";
  ASSERT_EQ(card->state(), TrainingCardWithFuture::State::loaded);
  const QStringList texts = labelTexts(card);
  for (const char* caption : {"kesto", "keskisyke", "matka"})
    EXPECT_TRUE(texts.contains(caption)) << caption << " is not among " << texts.join("|").toStdString();
  for (const char* english : {"duration", "hr avg", "distance"}) EXPECT_FALSE(texts.contains(english)) << english;
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeRecentTrainingJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
