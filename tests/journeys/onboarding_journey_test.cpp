// A new user on an empty home meets the onboarding wizard instead of the shell, walks it by
// clicks and typing, and lands in the shell with the zones and the first dashboard stored.
#include <gtest/gtest.h>

#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/onboarding/screens/onboarding_wizard_screen.h"
#include "navigation/commands/command_palette.h"
#include "navigation/top_bar/desktop_window_top_bar.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QImage>
#include <QRadioButton>
#include <QUrlQuery>
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "support/fake_vadavuv_backend.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/vadavuv_app.h"

namespace vadavuv::test {
namespace {

class OnboardingJourney : public ::testing::TestWithParam<QSize> {};

// Whether an integration card's switch shows it connected.
bool switchedOn(QWidget* card) {
  auto* found = card ? card->findChild<QAbstractButton*>("onboardingIntegrationSwitch") : nullptr;
  return found && found->isChecked();
}

TEST_P(OnboardingJourney, ANewUserFinishesTheWizardIntoTheShell) {
  JourneyDriver app(GetParam());
  app.setNewUser(true);
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.first<onboarding::OnboardingWizardScreen>()) << "a new user should meet the wizard";
  ASSERT_TRUE(app.waitForWidget("Welcome to Vadavuv!"));

  ASSERT_TRUE(app.click("Get Started"));
  ASSERT_TRUE(app.waitForWidget("What can you do with Vadavuv?"));
  ASSERT_TRUE(app.click("Continue"));
  ASSERT_TRUE(app.waitForWidget("Create your account"));
  ASSERT_TRUE(app.click("Skip for now"));
  ASSERT_TRUE(app.waitForWidget("Connect Your Fitness Devices"));
  ASSERT_TRUE(app.click("Continue"));

  ASSERT_TRUE(app.waitForWidget("Configure Your Training Zones"));
  ASSERT_TRUE(app.type("Max HR (bpm)", "190"));
  ASSERT_TRUE(app.type("FTP (watts)", "280"));
  ASSERT_TRUE(app.click("Imperial (mi/min)"));
  ASSERT_TRUE(app.click("Continue"));

  ASSERT_TRUE(app.waitForWidget("Create Your First Dashboard"));
  ASSERT_TRUE(app.click(app.find<QWidget>("Running Dashboard")));
  ASSERT_TRUE(app.click("Continue"));
  ASSERT_TRUE(app.waitForWidget("The AI can:"));
  ASSERT_TRUE(app.click("Finish"));

  ASSERT_TRUE(app.waitFor([&] { return !app.first<onboarding::OnboardingWizardScreen>(); }));
  app.settle();
  EXPECT_FALSE(app.first<onboarding::OnboardingWizardScreen>());
  // Home shows the board the wizard made, without a refresh.
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));
  app.settle();
  EXPECT_EQ(home->selectedDashboardName(), "Running Dashboard");
  EXPECT_FALSE(home->currentDashboardWidgets().empty());

  // What the user relies on: the athlete settings file and the dashboard's file.
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  const auto stored = onDisk.loadStoredAthleteSettings();
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->onboardingCompleted);
  EXPECT_EQ(stored->maxHeartRate, 190);
  EXPECT_EQ(stored->ftp, 280);
  EXPECT_EQ(stored->speedUnit, athlete::SpeedUnit::miles);
  std::vector<std::pair<std::int64_t, std::int64_t>> zones;
  for (const auto& z : stored->heartRateZones) zones.emplace_back(z.lowerBound, z.upperBound);
  EXPECT_EQ(zones, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 124}, {125, 143}, {144, 162}, {163, 181}, {182, 190}}));
  auto dashboards = app.objects().dashboardRepository()->loadDashboards();
  const auto running = std::find_if(dashboards.begin(), dashboards.end(),
                                    [](const auto& d) { return d.name == "Running Dashboard"; });
  ASSERT_NE(running, dashboards.end()) << "no dashboard from the chosen template";
  EXPECT_FALSE(running->widgets.empty());
}

// The wizard's integration step: signed in on its sign-in step, the user reads what connecting
// allows (Cancel opens nothing), connects Garmin in the browser against the backend, and the
// card's switch and a toast say so; the backend holds the connection. Switched off after a
// confirmation the backend lets it go; with the backend down a new try says why it failed.
TEST_P(OnboardingJourney, TheIntegrationStepConnectsGarminThroughTheBackend) {
  JourneyDriver app(GetParam());
  app.setNewUser(true);
  app.backend().addAccount("aino@example.com", "secret-2", "Aino");
  app.backend().backend().route("/api/garmin/data", [](const FakeHttpRequest&) {
    return FakeHttpResponse{200, R"({"data":[]})"};
  });
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.click(app.waitForWidget("Get Started")));
  ASSERT_TRUE(app.click(app.waitForWidget("Continue")));
  ASSERT_TRUE(app.waitForWidget("Create your account"));
  ASSERT_TRUE(app.click("Already have an account? Sign in"));
  ASSERT_TRUE(app.type("Email", "aino@example.com"));
  ASSERT_TRUE(app.type("Password", "secret-2"));
  ASSERT_TRUE(app.click("Sign In"));
  ASSERT_TRUE(app.waitForWidget("Connect Your Fitness Devices")) << app.log().filter("ign").join("\n").toStdString();

  QWidget* row = app.waitForWidget("onboardingIntegration_garmin");
  ASSERT_TRUE(row);
  ASSERT_FALSE(switchedOn(row));
  EXPECT_TRUE(app.find("Garmin Connect is your one-stop source for health and fitness data. Connect with web OAuth to sync your data.", row));
  // The user first reads what the connection allows; Cancel opens nothing.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Connect Garmin Connect", row)); },
                            [&](QWidget* dialog) {
                              EXPECT_TRUE(app.find("Connect to Service", dialog));
                              EXPECT_TRUE(app.find("\u2022 Revoking access from your third-party service settings", dialog));
                              ASSERT_TRUE(app.click("Cancel", dialog));
                            }));
  app.settle();
  EXPECT_TRUE(app.browserOpened().isEmpty()) << "Cancel opened the consent page";
  row = app.waitForWidget("onboardingIntegration_garmin");
  ASSERT_TRUE(row);
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Connect Garmin Connect", row)); },
                            [&](QWidget* dialog) { ASSERT_TRUE(app.click("Connect", dialog)); }));
  ASSERT_TRUE(app.waitFor([&] { return !app.browserOpened().isEmpty(); }));
  const QUrl consent = app.browserOpened().back();
  EXPECT_TRUE(consent.toString().startsWith("https://consent.example/garmin/authorize")) << consent.toString().toStdString();
  const QString state = QUrlQuery(consent).queryItemValue("state");
  app.followLink(QUrl(QStringLiteral("vadavuv://oauth/callback/garmin?code=code-1&state=%1").arg(state)));

  ASSERT_TRUE(app.waitFor([&] {
    QWidget* now = app.find("onboardingIntegration_garmin");
    return now && switchedOn(now);
  })) << app.log().filter("armin").join("\n").toStdString();
  EXPECT_EQ(app.backend().account("aino@example.com")->integrations, QStringList{"garmin"});
  EXPECT_TRUE(app.waitFor([&] {
    const auto toast = test::shownToast(app.window());
    return toast && toast->title == "Connected" && toast->message == "Garmin Connect connected successfully.";
  })) << "the connection was not announced";
  EXPECT_FALSE(app.find("Connect Garmin Connect", app.find("onboardingIntegration_garmin")));

  // Switched off, the step asks first; Cancel keeps the connection.
  // The card as the step drew it last: it is drawn again after each change of the statuses.
  const auto garminCard = [&](const QString& switchName, bool toPress = true) {
    QWidget* card = nullptr;
    app.waitFor([&] {
      card = app.find("onboardingIntegration_garmin");
      QWidget* flip = card ? app.find(switchName, card) : nullptr;
      return flip && (flip->isEnabled() || !toPress);
    });
    return card;
  };
  const auto confirmDisconnect = [&](const QString& choice) {
    return app.withModal([&] { ASSERT_TRUE(app.click("Disconnect Garmin Connect", garminCard("Disconnect Garmin Connect"))); },
                         [&](QWidget* dialog) {
                           EXPECT_TRUE(app.find("Disconnect integration", dialog));
                           EXPECT_TRUE(app.find("Are you sure you want to disconnect this integration? You can reconnect later.", dialog));
                           ASSERT_TRUE(app.click(choice, dialog));
                         });
  };
  ASSERT_TRUE(confirmDisconnect("Cancel"));
  app.settle();
  EXPECT_EQ(app.backend().account("aino@example.com")->integrations, QStringList{"garmin"});
  EXPECT_TRUE(switchedOn(app.find("onboardingIntegration_garmin")));
  ASSERT_TRUE(confirmDisconnect("Disconnect"));
  ASSERT_TRUE(app.waitFor([&] {
    const auto toast = test::shownToast(app.window());
    return toast && toast->title == "Disconnected" && toast->message == "Garmin Connect disconnected successfully.";
  })) << "the disconnection was not announced";
  EXPECT_TRUE(app.backend().account("aino@example.com")->integrations.isEmpty());
  EXPECT_TRUE(garminCard("Connect Garmin Connect", false)) << "the card does not show Garmin switched off";

  // The backend goes out of reach while the user reads the consent: connecting says it failed
  // and why.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Connect Garmin Connect", garminCard("Connect Garmin Connect"))); },
                            [&](QWidget* dialog) {
                              app.backend().backendDown = true;
                              ASSERT_TRUE(app.click("Connect", dialog));
                            }));
  ASSERT_TRUE(app.waitFor([&] {
    const auto toast = test::shownToast(app.window());
    return toast && toast->title == "Connection Failed";
  })) << "the failed connection was not said: " << [&] {
    const auto toast = test::shownToast(app.window());
    return toast ? (toast->title + " / " + toast->message).toStdString() : std::string("no toast");
  }() << app.log().filter("armin").join("\n").toStdString();
  {
    // The flow's own words for what the backend answered.
    const QString said = test::shownToast(app.window()) ? test::shownToast(app.window())->message : QString();
    EXPECT_TRUE(said.startsWith("HTTP 503: ") && said.contains("/api/garmin/oauth2/connect")) << said.toStdString();
  }
  app.backend().backendDown = false;
  EXPECT_TRUE(garminCard("Connect Garmin Connect", false)) << "the card does not show Garmin switched off";
  // The shell's notice that the service does not answer is closed as the user closes it.
  if (QWidget* close = app.find("notificationClose")) {
    ASSERT_TRUE(app.click(close));
  }
  ASSERT_TRUE(app.click("Continue"));
  ASSERT_TRUE(app.waitForWidget("Configure Your Training Zones"));
}

// At the first start the wizard is the whole window: the window's top bar stands above it, with
// no sidebar to toggle, and its command box opens the palette.
TEST_P(OnboardingJourney, TheWizardsTopBarOpensThePalette) {
  JourneyDriver app(GetParam());
  app.setNewUser(true);
  ASSERT_TRUE(app.start());
  auto* wizard = app.first<onboarding::OnboardingWizardScreen>();
  ASSERT_TRUE(wizard);
  auto* bar = wizard->topBar();
  ASSERT_TRUE(bar) << "no top bar above the first-start wizard";
  EXPECT_TRUE(app.isShown(bar));
  EXPECT_FALSE(bar->findChild<QAbstractButton*>("sidebarToggleButton"));
  EXPECT_FALSE(app.isShown(bar->helpButton())) << "no help that would lead away from the wizard";
  EXPECT_LT(bar->mapTo(app.window(), QPoint(0, 0)).y(), app.find("Welcome to Vadavuv!")->mapTo(app.window(), QPoint(0, 0)).y());
  ASSERT_TRUE(app.click(bar->commandBox()));
  ASSERT_TRUE(app.waitFor([&] { return app.shownPalette() != nullptr; })) << "the command box opened no palette";
  ASSERT_TRUE(app.press(Qt::Key_Escape));
  ASSERT_TRUE(app.waitFor([&] { return app.shownPalette() == nullptr; }));
  // The wizard goes on below it.
  ASSERT_TRUE(app.click("Get Started"));
  ASSERT_TRUE(app.waitForWidget("What can you do with Vadavuv?"));
}

// What is wrong with the texts the wizard shows now: a caption in the code face, one cut off at
// the bottom, a name of what this build does not offer.
QStringList wizardTextFaults(QWidget* wizard) {
  QStringList faults;
  for (QLabel* label : wizard->findChildren<QLabel*>()) {
    if (!JourneyDriver::isShown(label) || label->text().trimmed().isEmpty()) continue;
    if (label->textFormat() == Qt::RichText && label->text().contains('<')) continue;
    const QString text = label->text().left(40);
    if (QFontInfo(label->font()).fixedPitch()) faults << "in a monospace face: " + text;
    const int wanted = label->wordWrap() ? label->heightForWidth(label->contentsRect().width()) : label->sizeHint().height();
    if (label->contentsRect().height() + 1 < wanted)
      faults << QStringLiteral("cut at the bottom (%1 of %2 px): ").arg(label->contentsRect().height()).arg(wanted) + text;
    if (label->text().contains("Apple Health")) faults << "names Apple Health, not offered here: " + text;
  }
  return faults;
}

TEST_P(OnboardingJourney, TheWizardsTextsReadWholeInTheTextFace) {
  JourneyDriver app(GetParam());
  app.setNewUser(true);
  ASSERT_TRUE(app.start());
  auto* wizard = app.first<onboarding::OnboardingWizardScreen>();
  ASSERT_TRUE(wizard);
  auto check = [&](const char* step) {
    app.settle();
    const QStringList faults = wizardTextFaults(wizard);
    EXPECT_TRUE(faults.isEmpty()) << step << ":\n" << faults.join("\n").toStdString();
  };
  ASSERT_TRUE(app.waitForWidget("Welcome to Vadavuv!"));
  check("welcome");
  ASSERT_TRUE(app.click("Get Started"));
  ASSERT_TRUE(app.waitForWidget("What can you do with Vadavuv?"));
  check("value proposition");
  ASSERT_TRUE(app.click("Continue"));
  ASSERT_TRUE(app.waitForWidget("Create your account"));
  check("sign-in");
  ASSERT_TRUE(app.click("Skip for now"));
  ASSERT_TRUE(app.waitForWidget("Connect Your Fitness Devices"));
  check("integrations");
  ASSERT_TRUE(app.click("Continue"));
  ASSERT_TRUE(app.waitForWidget("Configure Your Training Zones"));
  check("training zones");
  ASSERT_TRUE(app.click("Continue"));
  ASSERT_TRUE(app.waitForWidget("Create Your First Dashboard"));
  check("dashboard template");
  ASSERT_TRUE(app.click("Continue"));
  ASSERT_TRUE(app.waitForWidget("The AI can:"));
  check("AI introduction");
  // The example questions are examples to read, not buttons: quoted, in italics, no pointing hand.
  const auto examples = app.findAll("aiExample", wizard);
  ASSERT_EQ(examples.size(), 3);
  for (QWidget* card : examples) {
    EXPECT_EQ(card->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(card->focusPolicy(), Qt::NoFocus);
    auto* question = app.find<QLabel>("aiExampleQuestion", card);
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->font().italic());
    EXPECT_TRUE(question->text().startsWith(QChar(0x201C))) << question->text().toStdString();
  }
}

// With Finnish chosen, the wizard speaks Finnish: each step with its frame (the progress line,
// Back, Continue and Finish), its fields and the integration rows.
TEST_P(OnboardingJourney, TheWizardInFinnish) {
  JourneyDriver app(GetParam());
  app.setNewUser(true);
  chooseLanguageAtStart(QStringLiteral("fi"));
  ASSERT_TRUE(app.start());
  const auto step = [&](const char* where) {
    auto* wizard = app.first<onboarding::OnboardingWizardScreen>();
    ASSERT_TRUE(wizard);
    expectNoEnglish(wizard, QString::fromUtf8(where));
  };
  ASSERT_TRUE(app.waitForWidget("Tervetuloa Vadavuviin!"));
  step("tervetuloa");
  ASSERT_TRUE(app.click("Aloita"));
  ASSERT_TRUE(app.waitForWidget("Mitä voit tehdä Vadavuvilla?"));
  EXPECT_TRUE(app.find("Luo ja hallitse harjoitussuunnitelmia"));
  EXPECT_TRUE(app.find("Käyttöönoton eteneminen"));
  EXPECT_TRUE(app.find("Takaisin"));
  step("ominaisuudet");
  ASSERT_TRUE(app.click("Jatka"));
  ASSERT_TRUE(app.waitForWidget("Luo tilisi"));
  EXPECT_TRUE(app.find("Sähköposti"));
  step("tili");
  ASSERT_TRUE(app.click("Ohita toistaiseksi"));
  ASSERT_TRUE(app.waitForWidget("Yhdistä liikuntalaitteesi"));
  EXPECT_TRUE(app.find("Voit lisätä integraatioita myöhemmin asetuksista"));
  EXPECT_TRUE(app.find("Tämän integraation yhdistäminen vaatii kirjautumisen"));
  EXPECT_TRUE(app.find("Yhdistä Intervals.icu"));
  EXPECT_TRUE(app.find("Intervals.icu on monipuolinen harjoitusalusta. Yhdistä henkilökohtaisella API-avaimellasi synkronoidaksesi harjoitukset ja hyvinvointitiedot."));
  // Switching Intervals.icu on asks for the key in Finnish; Escape leaves it unconnected.
  QWidget* intervals = app.find("onboardingIntegration_intervals");
  ASSERT_TRUE(intervals);
  ASSERT_TRUE(app.withModal([&] { EXPECT_TRUE(app.click(app.find("onboardingIntegrationSwitch", intervals))); },
                            [&](QWidget* form) {
                              EXPECT_TRUE(app.find("Anna Intervals.icu Athlete ID ja henkilökohtainen API-avaimesi yhdistääksesi tilin.", form));
                              EXPECT_TRUE(app.press(Qt::Key_Escape));
                            }));
  step("integraatiot");
  ASSERT_TRUE(app.click("Jatka"));
  ASSERT_TRUE(app.waitForWidget("Määritä harjoitusalueesi"));
  EXPECT_TRUE(app.find("Brittiläiset yksiköt (mi/min)"));
  step("harjoitusalueet");
  ASSERT_TRUE(app.type("Maksimisyke (bpm)", "185"));
  ASSERT_TRUE(app.type("FTP (wattia)", "240"));
  ASSERT_TRUE(app.click("Jatka"));
  ASSERT_TRUE(app.waitForWidget("Luo ensimmäinen koontinäyttösi"));
  EXPECT_TRUE(app.find("Aloita tyhjällä koontinäytöllä"));
  step("koontinäyttö");
  ASSERT_TRUE(app.click("Jatka"));
  ASSERT_TRUE(app.waitForWidget("Tekoäly osaa:"));
  EXPECT_TRUE(app.find(QString::fromUtf8("\u201CMiten nukuin viime viikolla?\u201D")));  // quoted, as an example
  step("tekoäly");
  ASSERT_TRUE(app.click("Valmis"));
  ASSERT_TRUE(app.waitFor([&] { return !app.first<onboarding::OnboardingWizardScreen>(); }));
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  const auto stored = onDisk.loadStoredAthleteSettings();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->maxHeartRate, 185);
  EXPECT_EQ(stored->ftp, 240);
  EXPECT_TRUE(stored->onboardingCompleted);
}

// With the sign-in service not answering, creating an account says so instead of blaming the
// account, and the wizard can still be skipped past.
TEST_P(OnboardingJourney, SignUpWithTheServiceDownSaysItWasNotReached) {
  JourneyDriver app(GetParam());
  app.setNewUser(true);
  ASSERT_TRUE(app.start());
  app.backend().signInDown = true;
  ASSERT_TRUE(app.click("Get Started"));
  ASSERT_TRUE(app.waitForWidget("What can you do with Vadavuv?"));
  ASSERT_TRUE(app.click("Continue"));
  ASSERT_TRUE(app.waitForWidget("Create your account"));
  if (!app.find("Create Account")) {
    ASSERT_TRUE(app.click("Don't have an account? Create one"));
  }
  ASSERT_TRUE(app.type("Email", "new@example.com"));
  ASSERT_TRUE(app.type("Password", "secret123"));
  ASSERT_TRUE(app.click("Create Account"));
  ASSERT_TRUE(app.waitForWidget("Could not reach the sign-in service. Check your connection and try again."));
  EXPECT_FALSE(app.find("Authentication failed. Please try again."));
  ASSERT_TRUE(app.click("Skip for now"));
  ASSERT_TRUE(app.waitForWidget("Connect Your Fitness Devices"));
}

// Every option of the zones and dashboard steps shows its radio, chosen or not: the ring stands
// out from the option's box on the dark theme a new user starts in.
TEST_P(OnboardingJourney, EveryOptionShowsItsRadio) {
  JourneyDriver app(GetParam());
  app.setNewUser(true);
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.click("Get Started"));
  ASSERT_TRUE(app.click(app.waitForWidget("Continue")));
  ASSERT_TRUE(app.click(app.waitForWidget("Skip for now")));
  ASSERT_TRUE(app.waitForWidget("Connect Your Fitness Devices"));
  ASSERT_TRUE(app.click("Continue"));
  const auto ringsShown = [&](const char* step) {
    ASSERT_TRUE(app.waitForWidget(step));
    app.settle();
    int radios = 0;
    for (auto* radio : app.window()->findChildren<QRadioButton*>()) {
      if (!JourneyDriver::isShown(radio)) continue;
      ++radios;
      // The strongest contrast inside the indicator's square against the box around it.
      const QImage image = app.window()->grab().toImage();
      const QPoint at = radio->mapTo(app.window(), QPoint(0, 0));
      const QColor box = image.pixelColor(at.x() > 2 ? at.x() - 2 : 0, at.y() + radio->height() / 2);
      int strongest = 0;
      for (int x = 0; x < std::min(radio->height(), radio->width()); ++x) {
        for (int y = 0; y < radio->height(); ++y) {
          const QColor c = image.pixelColor(at + QPoint(x, y));
          strongest = std::max(strongest, std::abs(c.red() - box.red()) + std::abs(c.green() - box.green()) +
                                              std::abs(c.blue() - box.blue()));
        }
      }
      EXPECT_GE(strongest, 90) << step << ": the radio of \"" << radio->accessibleName().toStdString() << radio->text().toStdString()
                               << "\"" << (radio->isChecked() ? " (chosen)" : "") << " does not stand out";
    }
    EXPECT_GE(radios, 2) << step;
  };
  ringsShown("Configure Your Training Zones");
  ASSERT_TRUE(app.click("Continue"));
  ringsShown("Create Your First Dashboard");
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, OnboardingJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
