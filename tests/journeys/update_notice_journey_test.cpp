// A newer version on the backend, as the hourly check finds it: a card in the window's corner
// names the version and offers "Update Now" and "Later", in the language the user chose. "Later"
// closes it and the checks of this run ask the backend nothing more; the next start asks again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "app_settings/repository/app_update_preferences.h"
#include "app_update/app_update_service.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "platform/preferences_store.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "vadavuv_config/build_version.h"

namespace vadavuv::test {
namespace {

constexpr char kPath[] = "/latest-app-versions";

struct Words {
  const char* locale;
  const char* title;
  const char* message;
  const char* updateNow;
  const char* later;
};

constexpr Words kEnglish{"en", "Update Available", "A new version (999.0.0) is available.", "Update Now", "Later"};
constexpr Words kFinnish{"fi", "Päivitys saatavilla", "Uusi versio (999.0.0) on saatavilla.", "Päivitä nyt", "Myöhemmin"};

// The cards shown now, each as its title and message.
QStringList shownCards(JourneyDriver& app) {
  QStringList out;
  for (QWidget* card : app.findAll("notificationCard")) {
    if (!JourneyDriver::isShown(card)) continue;
    auto* title = card->findChild<QLabel*>("notificationTitle");
    auto* message = card->findChild<QLabel*>("notificationMessage");
    out << (title ? title->text() : QString()) + " | " + (message ? message->text() : QString());
  }
  return out;
}

// The hourly check's turn comes (its timer driven, not waited for).
void hourPasses(JourneyDriver& app) {
  auto updates = app.objects().updateService();
  ASSERT_TRUE(updates) << "the main window runs no update check";
  ASSERT_TRUE(updates->hasPeriodicTimer()) << "no hourly check is scheduled";
  const size_t before = app.backend().backend().requestsTo(kPath).size();
  app.fireTimers(updates.get());
  // A check that prompts no more sends nothing; one that asks waits for its answer.
  if (!updates->updatePromptsEnabled()) {
    app.settle();
    return;
  }
  ASSERT_TRUE(app.waitFor([&] { return app.backend().backend().requestsTo(kPath).size() > before && !updates->isChecking(); }));
  app.settle();
}

void announcedThenLater(JourneyDriver& app, const Words& words) {
  const QString card = QString::fromUtf8(words.title) + " | " + QString::fromUtf8(words.message);
  hourPasses(app);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return shownCards(app) == QStringList{card}; }))
      << words.locale << ": " << shownCards(app).join("; ").toStdString();
  QWidget* shown = app.find("notificationCard");
  ASSERT_TRUE(shown);
  // Its two actions, in this order, and nothing English in a Finnish window.
  QWidget* now = app.find(QString::fromUtf8(words.updateNow), shown);
  QWidget* later = app.find(QString::fromUtf8(words.later), shown);
  ASSERT_TRUE(now && later) << words.locale;
  EXPECT_LT(now->mapTo(shown, QPoint()).x(), later->mapTo(shown, QPoint()).x());
  if (QLatin1String(words.locale) == QLatin1String("fi")) expectNoEnglish(shown, "the update card");
  // A second hour with the card still open adds no second card.
  hourPasses(app);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return !shownCards(app).isEmpty(); }));
  EXPECT_EQ(shownCards(app), QStringList{card}) << words.locale;

  ASSERT_TRUE(app.click(later));
  ASSERT_TRUE(app.waitFor([&] { return shownCards(app).isEmpty(); })) << words.locale << ": \"Later\" left the card";
  const size_t asked = app.backend().backend().requestsTo(kPath).size();
  hourPasses(app);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(app.backend().backend().requestsTo(kPath).size(), asked) << words.locale << ": a check after \"Later\" asked the backend";
  EXPECT_TRUE(shownCards(app).isEmpty());
}

// The installed version, as main gives it to the application (the driver leaves it unset).
class UpdateNoticeJourney : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    before_ = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(buildVersion());
  }
  void TearDown() override { QCoreApplication::setApplicationVersion(before_); }

 private:
  QString before_;
};

TEST_P(UpdateNoticeJourney, LaterClosesTheAnnouncementForTheRunAndTheNextStartAsksAgainInItsLanguage) {
  JourneyDriver app(GetParam());
  app.backend().backend().route(kPath, FakeHttpResponse{200, R"({"version":"999.0.0","downloadUrlMac":"/downloads/vadavuv.dmg"})"});
  ASSERT_TRUE(app.start());
  announcedThenLater(app, kEnglish);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(restartInFinnish(app));
  announcedThenLater(app, kFinnish);
}

// Settings › General's switch (the desktop's; a phone's settings do not offer it): off, the hourly
// check stops and the choice is stored, so the next start schedules none either; on again, the
// checks resume.
TEST_P(UpdateNoticeJourney, TheAutomaticCheckSwitchStopsTheHourlyCheckAndIsKept) {
  JourneyDriver app(GetParam());
  app.backend().backend().route(kPath, FakeHttpResponse{200, R"({"version":"999.0.0","downloadUrlMac":"/downloads/vadavuv.dmg"})"});
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.objects().updateService()->hasPeriodicTimer()) << "a first start checks hourly";
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar("Settings"));
    ASSERT_TRUE(app.click(app.waitForWidget("General")));
    ASSERT_TRUE(app.waitForWidget("generalSettingsMobile"));
    EXPECT_FALSE(app.find("Automatically check for updates"));
    return;
  }
  ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
  QWidget* toggle = app.waitForWidget("autoUpdateRowSwitch");
  ASSERT_TRUE(toggle);
  const auto switched = [&](bool on) {
    ASSERT_TRUE(app.click(toggle));
    app.settle();
    ASSERT_TRUE(platform::preferencesStore()->contains(settings::AppUpdatePreferences::kAutoCheckKey));
    EXPECT_EQ(platform::preferencesStore()->getBool(settings::AppUpdatePreferences::kAutoCheckKey), std::optional<bool>(on));
    EXPECT_EQ(app.objects().updateService()->hasPeriodicTimer(), on);
  };
  switched(false);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(app.restart());
  EXPECT_FALSE(app.objects().updateService()->hasPeriodicTimer()) << "the next start checks although switched off";
  ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
  toggle = app.waitForWidget("autoUpdateRowSwitch");
  ASSERT_TRUE(toggle);
  switched(true);
  if (HasFatalFailure()) return;
  announcedThenLater(app, kEnglish);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, UpdateNoticeJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
