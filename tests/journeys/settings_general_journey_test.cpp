// Settings › General: the user picks a date format and a language; both are kept when the
// application starts again. On a phone the settings home opens General and Athlete.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "app_settings/repository/abstract_settings_repository.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "features/settings_pages/settings_page.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_provider.h"
#include "l10n/texts/shell_texts.h"
#include "platform/preferences_store.h"
#include "platform/secure_credential_store.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/settings_general_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::test {
namespace {

class SettingsGeneralJourney : public ::testing::TestWithParam<QSize> {};

QString rowValue(JourneyDriver& app, const QString& row) {
  auto* tile = app.find<ui::IosSettingsListTile>(row);
  return tile && tile->findChild<QLabel*>(QStringLiteral("settingsTileValue")) ? tile->findChild<QLabel*>(QStringLiteral("settingsTileValue"))->text() : QString();
}

// The local HTTP API card: on a desktop in General, on a phone pushed from General.
void openLocalHttpApiForm(JourneyDriver& app) {
  goToGeneral(app);
  if (app.isPhone()) {
    ASSERT_TRUE(app.click("Local HTTP API"));
  }
  ASSERT_TRUE(app.waitForWidget("localHttpApiForm"));
}

// The title of the page pushed last.
QString pushedTitle(JourneyDriver& app) {
  QString title;
  for (QWidget* bar : app.findAll("pushedPageTitleBar")) {
    for (auto* label : bar->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) title = label->text();
    }
  }
  return title;
}

TEST_P(SettingsGeneralJourney, DateFormatAndLanguageAreKeptAfterARestart) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  goToGeneral(app);
  if (HasFatalFailure()) return;
  if (app.isPhone()) {
    chooseInPicker(app, "Date Format", "21.03.2024");
    ASSERT_TRUE(app.waitFor([&] { return rowValue(app, "Date Format") == "21.03.2024"; }));
    chooseInPicker(app, "Language", "Suomi");
  } else {
    chooseInDropdown(app, "dateFormatDropdown", "21.03.2024");
    chooseInDropdown(app, "languageDropdown", "Suomi");
    // The preferences card speaks the chosen language.
    EXPECT_TRUE(app.waitForWidget("Kieli"));
  }
  // And so does the rest of the page, at once: not only the card the choice was made in, and on a
  // phone the bar of the page it was made in too. (The date format's toast was raised before, in
  // English.)
  app.settle();
  PageCheck page;
  page.skip = [](const QWidget* w) {
    for (; w; w = w->parentWidget()) {
      if (w->objectName().startsWith(QLatin1String("toast"))) return true;
    }
    return false;
  };
  if (app.isPhone()) {
    EXPECT_EQ(pushedTitle(app), QStringLiteral("Yleiset"));
  }
  expectPageReadsFinnish(app.window(), QStringLiteral("General after choosing Suomi"), page);
  auto theme = app.objects().themeNotifier();
  ASSERT_TRUE(app.waitFor([&] { return theme->activeTheme() && theme->activeTheme()->dateFormat == "dd.MM.yyyy"; }));
  auto preferences = platform::preferencesStore();
  ASSERT_TRUE(app.waitFor([&] { return preferences->getString(l10n::LocaleProvider::kPreferenceKey) == "fi"; }));

  ASSERT_TRUE(app.restart());
  goToGeneral(app);
  if (HasFatalFailure()) return;
  if (app.isPhone()) {
    // The rows speak the chosen language.
    EXPECT_EQ(rowValue(app, QString::fromUtf8("Päivämäärän muoto")), "21.03.2024");
    EXPECT_EQ(rowValue(app, "Kieli"), "Suomi");
  } else {
    auto* date = app.find<ui::VadavuvDropdownButton>("dateFormatDropdown");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->shownText(), "21.03.2024");
    auto* language = app.find<ui::VadavuvDropdownButton>("languageDropdown");
    ASSERT_TRUE(language);
    EXPECT_EQ(language->shownText(), "Suomi");
    EXPECT_TRUE(app.find("Kieli"));
  }
  // So does the assistant's tool-call switch.
  EXPECT_TRUE(app.find(QString::fromUtf8("Kun käytössä, AI-agentti voi suorittaa työkaluja kysymättä lupaa")));
  auto locale = app.objects().localeProvider();
  EXPECT_EQ(locale->locale(), QStringLiteral("fi"));
}

// The language chosen in Settings reaches the pages already built at once: the rest of
// Settings and Home speak it without a restart.
TEST_P(SettingsGeneralJourney, AChosenLanguageReachesThePagesAtOnce) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString noWidgets = QString::fromUtf8("Tällä koontinäytöllä ei ole vielä widgettejä");
  ASSERT_TRUE(app.waitForWidget("This dashboard has no widgets yet"));
  goToGeneral(app);
  if (HasFatalFailure()) return;
  if (app.isPhone()) {
    chooseInPicker(app, "Language", "Suomi");
  } else {
    chooseInDropdown(app, "languageDropdown", "Suomi");
    app.settle();
    EXPECT_TRUE(app.find("Sovelluksen tallennuspaikka")) << "the storage card is not in Finnish";
    EXPECT_TRUE(app.find("Sykeasetukset")) << "the athlete form is not in Finnish";
  }
  auto preferences = platform::preferencesStore();
  ASSERT_TRUE(app.waitFor([&] { return preferences->getString(l10n::LocaleProvider::kPreferenceKey) == "fi"; }));
  if (app.isPhone()) {
    // Back from General to the settings home, whose rows speak the language too.
    ASSERT_TRUE(app.click("pushedPageBackButton"));
    app.settle();
    EXPECT_TRUE(app.find("Urheilija")) << "the settings home is not in Finnish";
    ASSERT_TRUE(app.goByTabBar("Koti"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Koti"}));
  }
  app.settle();
  EXPECT_TRUE(app.find(noWidgets)) << "Home is not in Finnish";
  EXPECT_FALSE(app.find("This dashboard has no widgets yet"));
}

// A wheel turned over the date format while scrolling the page moves the page and leaves the
// saved format as it was.
TEST_P(SettingsGeneralJourney, AWheelOverTheDateFormatScrollsThePageAndChangesNothing) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  goToGeneral(app);
  if (HasFatalFailure()) return;
  auto theme = app.objects().themeNotifier();
  const auto format = [&] { return theme->activeTheme() ? theme->activeTheme()->dateFormat : QString(); };
  const QString before = format();
  // On a phone the format is a row that opens a picker; on a desktop a drop-down.
  QWidget* over = app.isPhone() ? app.find("Date Format") : app.find<QComboBox>("dropdownSelect", app.find("dateFormatDropdown"));
  ASSERT_TRUE(over);
  QScrollArea* page = nullptr;
  QStringList chain;
  for (QWidget* w = over->parentWidget(); w && !page; w = w->parentWidget()) {
    chain << QString::fromLatin1(w->metaObject()->className()) + "/" + w->objectName();
    page = qobject_cast<QScrollArea*>(w);
  }
  ASSERT_TRUE(page) << "the settings page does not scroll: " << chain.join(" < ").toStdString();
  page->ensureWidgetVisible(over);
  app.settle();
  const int scrolledFrom = page->verticalScrollBar()->value();
  const bool canScroll = scrolledFrom < page->verticalScrollBar()->maximum();
  ASSERT_FALSE(over->hasFocus());
  EXPECT_NE(over->focusPolicy(), Qt::WheelFocus) << "a wheel would give the drop-down the focus";
  // A page rebuilt by a changed setting takes its drop-down with it: the target is looked up anew.
  const auto target = [&] {
    return app.isPhone() ? app.find("Date Format") : app.find<QComboBox>("dropdownSelect", app.find("dateFormatDropdown"));
  };
  for (int notch = 0; notch < 2; ++notch) ASSERT_TRUE(app.wheel(target(), target()->rect().center(), -1));
  over = target();
  app.fireTimers();
  app.settle();
  EXPECT_EQ(format(), before) << "the wheel changed the saved date format";
  if (!app.isPhone()) {
    EXPECT_EQ(app.find<ui::VadavuvDropdownButton>("dateFormatDropdown")->shownText(), "2024-03-21 14:30");
    EXPECT_FALSE(over->hasFocus()) << "the wheel gave the drop-down the focus";
  }
  if (canScroll) {
    EXPECT_GT(page->verticalScrollBar()->value(), scrolledFrom) << "the page did not scroll";
  }
}

// The local HTTP API card (on a phone: General › Local HTTP API): port, credentials and the switch
// are saved; the password goes to the keyring, and all of it is there again after a restart.
TEST_P(SettingsGeneralJourney, LocalHttpApiSettingsAreSavedAndKept) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const auto openForm = [&] { openLocalHttpApiForm(app); };
  openForm();
  if (HasFatalFailure()) return;
  auto* form = app.find("localHttpApiForm");
  // The switch refuses to turn on before there is a password.
  ASSERT_TRUE(app.click("httpApiEnabled", form));
  EXPECT_TRUE(app.waitForWidget("httpApiProblem", form));
  ASSERT_TRUE(app.type(app.find("Port", form), "80"));
  EXPECT_TRUE(app.find<QLabel>("httpApiProblem", form)->text().contains("1024"));
  ASSERT_TRUE(app.type(app.find("Port", form), "19555"));
  ASSERT_TRUE(app.type(app.find("User name", form), "api"));
  ASSERT_TRUE(app.type(app.find("Password", form), "s3cret"));
  ASSERT_TRUE(app.click("httpApiEnabled", form));
  // A web page the user allows to call the API: a page's address is not its origin, and nothing
  // is saved while one is written so.
  auto notifier = app.objects().settingsNotifier();
  ASSERT_TRUE(app.type(app.find("httpApiAllowedOrigins", form), "example.com/board"));
  EXPECT_TRUE(app.find<QLabel>("httpApiProblem", form)->text().contains("\"example.com/board\" is not"));
  ASSERT_TRUE(app.click("httpApiSave", form));
  app.settle();
  EXPECT_FALSE(notifier->settings().httpServer.enabled) << "saved with an origin that is none";
  ASSERT_TRUE(app.type(app.find("httpApiAllowedOrigins", form), "https://Example.com/, http://localhost:3000"));
  ASSERT_TRUE(app.click("httpApiSave", form));

  ASSERT_TRUE(app.waitFor([&] { return notifier->settings().httpServer.enabled; }));
  const auto stored = app.objects().settingsRepository()->loadSettings().httpServer;
  EXPECT_TRUE(stored.enabled);
  EXPECT_EQ(stored.port, 19555);
  EXPECT_EQ(stored.username, QStringLiteral("api"));
  EXPECT_EQ(stored.password, QStringLiteral("s3cret"));
  EXPECT_EQ(stored.allowedOrigins, QStringList({"https://Example.com", "http://localhost:3000"}));
  // The password is in the keyring, never in the stored settings text.
  const QString storedText =
      platform::preferencesStore()->getString(namespacedStorageName(QStringLiteral("app_settings"))).value_or("");
  EXPECT_TRUE(storedText.contains("19555"));
  EXPECT_FALSE(storedText.contains("s3cret"));

  ASSERT_TRUE(app.restart());
  openForm();
  if (HasFatalFailure()) return;
  form = app.find("localHttpApiForm");
  auto* port = app.find<ui::VadavuvTextField>("httpApiPort", form);
  ASSERT_TRUE(port);
  EXPECT_EQ(port->text(), "19555");
  EXPECT_EQ(app.find<ui::VadavuvTextField>("httpApiUserName", form)->text(), "api");
  EXPECT_EQ(app.find<ui::VadavuvTextField>("httpApiPassword", form)->text(), "s3cret");
  EXPECT_TRUE(app.find<QAbstractButton>("httpApiEnabled", form)->isChecked());
  EXPECT_EQ(app.find<ui::VadavuvTextField>("httpApiAllowedOrigins", form)->text(), "https://Example.com, http://localhost:3000");
}

// Without a keyring (the journey's store keeps nothing over a restart and says so): Save tells
// what the user must do after the next start; after the restart the card keeps the saved user
// name, says the API is off for want of the password and asks for it, and a second Save stores
// it again.
TEST_P(SettingsGeneralJourney, LocalHttpApiWithoutAKeyringSaysThePasswordIsAskedAgain) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const auto openForm = [&] { openLocalHttpApiForm(app); };
  openForm();
  if (HasFatalFailure()) return;
  auto* form = app.find("localHttpApiForm");
  ASSERT_TRUE(app.type(app.find("User name", form), "api"));
  ASSERT_TRUE(app.type(app.find("Password", form), "s3cret"));
  ASSERT_TRUE(app.click("httpApiEnabled", form));
  ASSERT_TRUE(app.click("httpApiSave", form));
  auto* notice = app.find<QLabel>("httpApiSaveNotice", form);
  ASSERT_TRUE(notice);
  ASSERT_TRUE(app.waitFor([&] { return notice->isVisible(); }));
  EXPECT_EQ(notice->text(),
            "The password cannot be kept on this machine: after the next start the API stays off until you enter the "
            "password here again and save.");

  // What a machine without a keyring keeps over a restart: the settings, not the password.
  ASSERT_TRUE(app.restart([&app] {
    app.objects().useKeyring(std::make_shared<platform::InMemoryCredentialStore>(false));
  }));
  const auto lost = app.objects().settingsRepository()->loadSettings().httpServer;
  EXPECT_EQ(lost.username, QStringLiteral("api"));
  EXPECT_FALSE(lost.password);
  openForm();
  if (HasFatalFailure()) return;
  form = app.find("localHttpApiForm");
  EXPECT_EQ(app.find<ui::VadavuvTextField>("httpApiUserName", form)->text(), "api");
  EXPECT_EQ(app.find<ui::VadavuvTextField>("httpApiPassword", form)->text(), "");
  auto* problem = app.find<QLabel>("httpApiProblem", form);
  ASSERT_TRUE(problem);
  EXPECT_TRUE(problem->isVisible());
  EXPECT_TRUE(problem->text().contains("password")) << problem->text().toStdString();
  // The card says the API is off and why.
  auto* state = app.find<QLabel>("httpApiRunningState", form);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->isVisible());
  EXPECT_TRUE(state->text().startsWith("Off: the password was not kept, as this machine has no keyring.")) << state->text().toStdString();

  ASSERT_TRUE(app.type(app.find("Password", form), "again"));
  ASSERT_TRUE(app.click("httpApiSave", form));
  auto notifier = app.objects().settingsNotifier();
  ASSERT_TRUE(app.waitFor([&] { return notifier->settings().httpServer.password == QStringLiteral("again"); }));
  EXPECT_EQ(notifier->settings().httpServer.username, QStringLiteral("api"));
  EXPECT_TRUE(app.find<QLabel>("httpApiSaveNotice", form)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SettingsGeneralJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

TEST(SettingsHomeJourney, PhoneHomeOpensGeneralAndAthleteWithTheirTitles) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.goByTabBar("Settings"));
  ASSERT_TRUE(app.waitForWidget("settingsPageMobile"));
  for (const char* row : {"General", "Athlete", "Licenses", "Version"}) EXPECT_TRUE(app.find(row)) << row;
  // Signed out, the account header offers the sign-in page.
  ASSERT_TRUE(app.click("Sign in to Vadavuv"));
  ASSERT_TRUE(app.waitFor([&] { return pushedTitle(app) == "Sign In"; }));
  ASSERT_TRUE(app.click("pushedPageBackButton"));
  ASSERT_TRUE(app.waitFor([&] { return app.find("settingsPageMobile") && !app.find("pushedPageTitleBar"); }));

  ASSERT_TRUE(app.click("General"));
  ASSERT_TRUE(app.waitForWidget("generalSettingsMobile"));
  EXPECT_EQ(pushedTitle(app), "General");
  EXPECT_EQ(rowValue(app, "Data Storage"), "Local Storage");
  EXPECT_EQ(rowValue(app, "Date Format"), "2024-03-21 14:30");
  EXPECT_FALSE(app.find("Backup Frequency")) << "no backup section while storage is local";
  ASSERT_TRUE(app.click("pushedPageBackButton"));
  ASSERT_TRUE(app.waitFor([&] { return !app.find("generalSettingsMobile"); }));

  ASSERT_TRUE(app.click("Custom Metrics"));
  ASSERT_TRUE(app.waitFor([&] { return pushedTitle(app) == "Custom Metrics"; }));
  ASSERT_TRUE(app.click("pushedPageBackButton"));
  ASSERT_TRUE(app.waitFor([&] { return app.find("settingsPageMobile") && !app.find("pushedPageTitleBar"); }));

  ASSERT_TRUE(app.click("Athlete"));
  ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
  EXPECT_EQ(pushedTitle(app), "Athlete");
  EXPECT_EQ(rowValue(app, "Max Heart Rate"), "180 bpm");
  EXPECT_EQ(rowValue(app, "Weight"), "70.0 kg");
  EXPECT_EQ(rowValue(app, "Speed Unit"), "/km");
  EXPECT_EQ(rowValue(app, "LTHR (Lactate Threshold HR)"), "Not set");
}

}  // namespace
}  // namespace vadavuv::test
