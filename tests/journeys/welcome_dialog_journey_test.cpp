// The top bar's help button opens "Help & Getting Started"; its "Open onboarding" walks the
// wizard again over the shell, which closes on Finish; the dialog is recorded as seen.
#include <gtest/gtest.h>

#include "app_settings/settings_provider/settings_notifier.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/home/widget_add/home_page_add_widget_dialog.h"
#include "features/onboarding/screens/onboarding_wizard_screen.h"
#include "features/onboarding/screens/welcome_dialog.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/common_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// The guide's handler only presses "Open onboarding"; the wizard is then driven from the test
// body, once withModal has returned.
TEST(WelcomeDialogJourney, HelpOpensTheGuideAndItsOnboardingClosesOnFinish) {
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  auto settings = app.objects().settingsNotifier();
  // Must be false at the start, or the check after the guide would pass without the guide having
  // recorded anything.
  ASSERT_FALSE(settings->settings().hasSeenWelcomeDialog);

  // An ASSERT inside either lambda returns from that lambda alone, so the outer ASSERT_TRUE on
  // withModal's own result is what ends the test when the dialog step fails.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Help & Getting Started")); },
                            [&](QWidget* dialog) {
                              ASSERT_TRUE(app.first<onboarding::WelcomeDialog>(dialog));
                              // EXPECT rather than ASSERT, so one run reports every missing row by
                              // its name.
                              for (const char* row : {"Sign in or register", "Add integration", "Settings", "Add widget"}) {
                                EXPECT_TRUE(app.find(row, dialog)) << row;
                              }
                              ASSERT_TRUE(app.click("Open onboarding", dialog));
                            }));
  ASSERT_TRUE(app.waitForWidget("Welcome to Vadavuv!"));
  EXPECT_TRUE(settings->settings().hasSeenWelcomeDialog);
  // Skipping the first page leads on to the page with "The AI can:", where Finish stands;
  // onboarding still counts as completed below.
  ASSERT_TRUE(app.click("Skip for now"));
  ASSERT_TRUE(app.waitForWidget("The AI can:"));
  ASSERT_TRUE(app.click("Finish"));
  // Looked up by type, so no page's wording matters, and polled because the wizard may go only
  // after the click has returned.
  ASSERT_TRUE(app.waitFor([&] { return !app.first<onboarding::OnboardingWizardScreen>(); }))
      << "the wizard stays open after Finish";
  EXPECT_TRUE(app.objects().athleteSettingsNotifier()->settings().onboardingCompleted);
}

// In Finnish the guide reads Finnish: its title, sections, rows and Close.
TEST(WelcomeDialogJourney, TheGuideInFinnish) {
  JourneyDriver app(JourneyDriver::desktop());
  // Has to come before start(), so that the first window already comes up in Finnish and no
  // restart is needed.
  chooseLanguageAtStart(QStringLiteral("fi"));
  ASSERT_TRUE(app.start());
  // The button's label is looked up after the start, in the language then in force.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(l10n::uiText(l10n::CommonText::helpAndGettingStarted))); },
                            [&](QWidget* dialog) {
                              ASSERT_TRUE(app.first<onboarding::WelcomeDialog>(dialog));
                              // Spelled out instead of taken from the text catalogue, so a wrong
                              // or missing translation fails here.
                              EXPECT_TRUE(app.find("Ohjeet ja aloitusopas", dialog));
                              EXPECT_TRUE(app.find("Lisää widget", dialog));
                              expectNoEnglish(dialog, QStringLiteral("ohje ja aloitus"));
                              ASSERT_TRUE(app.click("Sulje", dialog));
                            }));
}

TEST(WelcomeDialogJourney, ClosingWithoutChoosingStillMarksItSeen) {
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  auto settings = app.objects().settingsNotifier();
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Help & Getting Started")); },
                            [&](QWidget* dialog) { ASSERT_TRUE(app.click("Close", dialog)); }));
  // Each poll reads the settings afresh, which allows for the flag being stored after the dialog
  // has closed.
  EXPECT_TRUE(app.waitFor([&] { return settings->settings().hasSeenWelcomeDialog; }));
}

// "Add widget" closes the guide and opens the widget dialog over Home.
TEST(WelcomeDialogJourney, AddWidgetOpensTheWidgetDialog) {
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  bool widgetDialog = false;
  // The handlers take the dialogs in the order they open: the guide first, then the one its row
  // brings up.
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("Help & Getting Started")); },
                             {[&](QWidget* dialog) { ASSERT_TRUE(app.click("Add widget", dialog)); },
                              [&](QWidget* dialog) {
                                // Noted here and checked at the end: a failed ASSERT would leave
                                // this handler before the click that closes the dialog.
                                widgetDialog = app.first<home::AddEditWidgetDialog>(dialog) != nullptr;
                                ASSERT_TRUE(app.click("widgetDialogClose", dialog));
                              }}));
  EXPECT_TRUE(widgetDialog) << "the dialog after the guide is no widget dialog";
}

}  // namespace
}  // namespace vadavuv::test
