// With Finnish chosen, what a new user meets first reads Finnish: the sign-in form and its
// refusal, the registration form and its own checks, the licences page, and a night's details
// with the kind of sleep in its title. Names (Vadavuv, HRV) aside.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QListView>

#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "app_settings/screens/licenses_page.h"
#include "data/vadavuv_database.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/sleep_explorer_steps.h"
#include "l10n/app_texts.h"
#include "l10n/locale_provider.h"
#include "platform/preferences_store.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test {
namespace {

using l10n::Text;
using l10n::uiText;

::testing::AssertionResult startInFinnish(JourneyDriver& app) {
  if (auto ok = app.start(); !ok) return ok;
  return app.restart(
      [] { platform::preferencesStore()->setString(l10n::LocaleProvider::kPreferenceKey, QStringLiteral("fi")); });
}

// A field's error as the user reads it under the field: Finnish and the expected text.
void expectFieldError(JourneyDriver& app, const QString& field, QWidget* within, Text expected) {
  auto* input = app.find<ui::VadavuvTextField>(field, within);
  ASSERT_TRUE(input) << field.toStdString() << " is not shown";
  EXPECT_EQ(input->errorText(), uiText(expected)) << field.toStdString();
  EXPECT_TRUE(englishIn(input->errorText()).isEmpty()) << input->errorText().toStdString();
}

// The sign-in form (the desktop's dialog, the phone's page): its texts, a refused sign-in, then
// the registration form with a mismatched confirmation, and back.
void walkTheSignInForms(JourneyDriver& app, QWidget* within) {
  ASSERT_TRUE(app.waitForWidget("email_field", within)) << "no sign-in form";
  app.settle();
  expectNoEnglish(within ? within : app.window(), QStringLiteral("kirjautuminen"));
  ASSERT_TRUE(app.type("email_field", QStringLiteral("uusi@example.com"), within));
  ASSERT_TRUE(app.type("password_field", QStringLiteral("vaarin"), within));
  ASSERT_TRUE(app.click("sign_in_submit_button", within));
  auto* email = app.find<ui::VadavuvTextField>("email_field", within);
  ASSERT_TRUE(email);
  ASSERT_TRUE(app.waitFor([&] { return email->hasError(); })) << "a refused sign-in said nothing";
  EXPECT_TRUE(englishIn(email->errorText()).isEmpty()) << email->errorText().toStdString();
  app.settle();
  expectNoEnglish(within ? within : app.window(), QStringLiteral("kirjautuminen, hylätty"));

  ASSERT_TRUE(app.click("create_account_button", within));
  ASSERT_TRUE(app.waitForWidget("register_email_field", within)) << "no registration form";
  app.settle();
  expectNoEnglish(within ? within : app.window(), QStringLiteral("rekisteröityminen"));
  ASSERT_TRUE(app.type("register_email_field", QStringLiteral("uusi@example.com"), within));
  ASSERT_TRUE(app.type("register_password_field", QStringLiteral("salasana1"), within));
  ASSERT_TRUE(app.type("register_confirm_password_field", QStringLiteral("salasana2"), within));
  ASSERT_TRUE(app.click("register_submit_button", within));
  app.settle();
  expectFieldError(app, QStringLiteral("register_confirm_password_field"), within, Text::authPasswordsDontMatch);
  // Matching, but the terms not accepted.
  ASSERT_TRUE(app.type("register_confirm_password_field", QStringLiteral("salasana1"), within));
  ASSERT_TRUE(app.click("register_submit_button", within));
  app.settle();
  expectFieldError(app, QStringLiteral("register_confirm_password_field"), within, Text::authAcceptTerms);
  expectNoEnglish(within ? within : app.window(), QStringLiteral("rekisteröityminen, virhe"));
  ASSERT_TRUE(app.click("register_back_button", within));
  ASSERT_TRUE(app.waitForWidget("sign_in_submit_button", within)) << "no way back to the sign-in form";
}

class AccountsLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(AccountsLanguageJourney, SignInAndRegistrationSpeakFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(startInFinnish(app));
  app.settle();
  if (app.isPhone()) {
    ASSERT_TRUE(app.click("phoneSignInButton"));
    app.settle();
    walkTheSignInForms(app, nullptr);
    return;
  }
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("desktop_nav_sign_in_button")); },
                            [&](QWidget* dialog) {
                              walkTheSignInForms(app, dialog);
                              EXPECT_TRUE(app.press(Qt::Key_Escape));
                            }));
}

TEST_P(AccountsLanguageJourney, TheLicensesPageSpeaksFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(startInFinnish(app));
  app.settle();
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar(QStringLiteral("Asetukset")));
    ASSERT_TRUE(app.click(app.waitForWidget(uiText(Text::settingsLicenses))));
  } else {
    ASSERT_TRUE(app.goBySidebar({QStringLiteral("Asetukset"), QStringLiteral("Yleiset")}));
    ASSERT_TRUE(app.click(app.waitForWidget("licensesButton")));
  }
  app.settle();
  auto* page = app.first<licenses::LicensesPage>();
  ASSERT_TRUE(page) << "\"Lisenssit\" opened no licences page";
  app.settle();
  // The licence texts themselves are the libraries' own, in English; the page's words are not.
  bool introShown = false;
  for (auto* label : page->findChildren<QLabel*>()) {
    if (!JourneyDriver::isShown(label)) continue;
    if (label->text().trimmed() == uiText(Text::licensesIntro)) introShown = true;
    if (label->text() == QStringLiteral("Licenses")) ADD_FAILURE() << "the page is titled in English";
  }
  EXPECT_TRUE(introShown) << "the introduction is not the Finnish one";
  PageCheck check;
  check.skip = [](const QWidget* w) {
    for (const QWidget* at = w; at; at = at->parentWidget())
      if (dynamic_cast<const licenses::LicenseRegistryWidget*>(at)) return true;
    return false;
  };
  expectPageReadsFinnish(app.window(), QStringLiteral("lisenssit"), check);
}

TEST_P(AccountsLanguageJourney, ANightsDetailsAreTitledWithTheFinnishKindOfSleep) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate night = QDate::currentDate().addDays(-1);
  const QDateTime bed(night.addDays(-1), QTime(23, 0));
  sleep::savePolarEntity(*app.database(),
                         sleep::testing::polarNight(night.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)), false);
  ASSERT_TRUE(app.restart(
      [] { platform::preferencesStore()->setString(l10n::LocaleProvider::kPreferenceKey, QStringLiteral("fi")); }));
  app.settle();
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Uni"))
                            : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Uni")}));
  auto* explorerPage = app.first<explorer::SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(explorerPage) << "the sleep explorer did not open";
  ASSERT_TRUE(app.waitFor([&] { return !explorerPage->sideList()->model()->rows().empty(); }));
  app.settle();
  ASSERT_TRUE(openFirstNightsDetails(app, explorerPage, uiText(Text::sleepOpenDetails)));
  sleep::SleepDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (details = app.first<sleep::SleepDetails>()) != nullptr; }))
      << "\"Avaa tiedot\" opened no details page";
  app.settle();
  app.fireTimers();
  app.settle();
  auto* title = app.find<QLabel>("sleepDetailsTitle", details);
  ASSERT_TRUE(title) << "the night's details show no title";
  // A Polar night is stored as "sleep".
  EXPECT_EQ(title->text(), QStringLiteral("Uni"));
  expectNoEnglish(details->window(), QStringLiteral("yön tiedot"), {QStringLiteral("hrv")});
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountsLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
