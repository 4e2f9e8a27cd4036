// What the window says at its start and in its notices reads in the chosen language, English or
// Finnish: the page shown while the stores open, the notice of stored settings that could not be
// read, the notice of a session the service ended (whose "Sign in" opens the sign-in form), and
// why a disconnect of an integration failed, and a database file that would not open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include "journeys/language_steps.h"
#include "app_settings/repository/file_settings_repository.h"
#include "data/database/database_opener.h"
#include "data/table/sqlite_connection.h"
#include "data/vadavuv_database.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/account_texts.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/shell_texts.h"
#include "platform/preferences_store.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "vadavuv_app/app_loading_placeholder.h"
#include "vadavuv_app/vadavuv_app.h"

namespace vadavuv::test {
namespace {

using l10n::uiText;

struct Form {
  QSize size;
  const char* language;
};

std::string formAndLanguage(const ::testing::TestParamInfo<Form>& info) {
  return std::string(info.param.size.width() < 850 ? "Phone" : "Desktop") + "_" + info.param.language;
}

// The shown label named `title` whose text is `text`, none when there is none.
QLabel* shownTitle(const QString& objectName, const QString& text) {
  for (QWidget* top : QApplication::topLevelWidgets())
    for (auto* title : top->findChildren<QLabel*>(objectName))
      if (JourneyDriver::isShown(title) && title->text() == text) return title;
  return nullptr;
}

// The notices (the window's cards) and toasts shown now, as "title: message".
QStringList shownNotices() {
  QStringList notices;
  const std::pair<const char*, const char*> kinds[] = {{"notificationTitle", "notificationMessage"},
                                                       {"toastTitle", "toastMessage"}};
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (const auto& [titleName, messageName] : kinds) {
      for (auto* title : top->findChildren<QLabel*>(QString::fromLatin1(titleName))) {
        if (!JourneyDriver::isShown(title)) continue;
        auto* message = title->parentWidget()->findChild<QLabel*>(QString::fromLatin1(messageName));
        notices << title->text() + QStringLiteral(": ") + (message ? message->text() : QString());
      }
    }
  }
  return notices;
}

class StartupNoticesLanguageJourney : public ::testing::TestWithParam<Form> {
 protected:
  bool finnish() const { return QLatin1String(GetParam().language) == QLatin1String("fi"); }

  // Starts again with the journey's language chosen, after `whileStopped`.
  ::testing::AssertionResult restartInLanguage(const std::function<void()>& whileStopped = {}) {
    return app.restart([&] {
      chooseLanguageAtStart(QString::fromLatin1(GetParam().language));
      if (whileStopped) whileStopped();
    });
  }

  JourneyDriver app{GetParam().size};
};

// The page shown while the stores open was made in English before the language was applied.
TEST_P(StartupNoticesLanguageJourney, TheStartUpPageSpeaksTheChosenLanguage) {
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInLanguage());
  auto* placeholder = app.root()->placeholder();
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->text(), finnish() ? "Synkronoidaan tietojasi..." : "Syncing your data...");
}

// Stored settings nested past the reader's bound are kept as they are, and the notice says so in
// the language, naming them in its words.
TEST_P(StartupNoticesLanguageJourney, SettingsThatCouldNotBeReadAreToldInTheLanguage) {
  ASSERT_TRUE(app.start());
  const QString deep = QString(20000, QLatin1Char('[')) + QString(20000, QLatin1Char(']'));
  ASSERT_TRUE(restartInLanguage([&] { platform::preferencesStore()->setString(settings::settingsPreferenceKey(), deep); }));
  const QString expected =
      finnish() ? QStringLiteral("Tiedostoa ei luettu: Sovelluksen asetukset: tietoja ei voitu lukea")
                : QStringLiteral("File not read: The app settings could not be read");
  EXPECT_TRUE(app.waitFor([&] {
    for (const QString& notice : shownNotices())
      if (notice.startsWith(expected)) return true;
    return false;
  })) << shownNotices().join("\n").toStdString();
  EXPECT_EQ(platform::preferencesStore()->getString(settings::settingsPreferenceKey()), deep) << "the stored text changed";
}

// The service refuses the stored session at the next start: the notice asks, in the language, to
// sign in again, and its "Sign in" opens the sign-in form.
TEST_P(StartupNoticesLanguageJourney, AnEndedSessionAsksToSignInAgainInTheLanguage) {
  app.backend().addAccount("maija@example.com", "secret-1", "Maija");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.signIn("maija@example.com", "secret-1"));
  ASSERT_TRUE(restartInLanguage([&] {
    app.backend().expireAccessTokens();
    app.backend().revokeRefreshTokens();
  }));
  const QString expected =
      finnish() ? QStringLiteral("Kirjaudu uudelleen: Istuntosi on päättynyt. Kirjaudu uudelleen, jotta integraatiosi jatkavat synkronointia.")
                : QStringLiteral("Sign in again: Your session has ended. Sign in again to keep your integrations syncing.");
  ASSERT_TRUE(app.waitFor([&] { return shownNotices().contains(expected); })) << shownNotices().join("\n").toStdString();
  QLabel* title = shownTitle(QStringLiteral("notificationTitle"), uiText(l10n::AccountText::sessionEndedTitle));
  ASSERT_TRUE(title);
  QWidget* toast = title->parentWidget();
  const QString signIn = finnish() ? QStringLiteral("Kirjaudu sisään") : QStringLiteral("Sign in");
  if (app.isPhone()) {
    ASSERT_TRUE(app.click(signIn, toast));
    EXPECT_TRUE(app.waitForWidget("email_field")) << "no sign-in form opened";
  } else {
    EXPECT_TRUE(app.withModal([&] { EXPECT_TRUE(app.click(signIn, toast)); },
                              [&](QWidget* dialog) {
                                EXPECT_TRUE(app.find("email_field", dialog)) << "the dialog holds no sign-in form";
                                app.press(Qt::Key_Escape);
                              }));
  }
}

// Garmin connected, the service fails the disconnect: the notice says why in the language, and
// Garmin stays connected at the service.
TEST_P(StartupNoticesLanguageJourney, AFailedDisconnectSaysWhyInTheLanguage) {
  app.backend().addAccount("maija@example.com", "secret-1", "Maija").integrations << "garmin";
  app.backend().backend().route("/api/garmin/data", FakeHttpResponse{200, R"({"data":[]})"});
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.signIn("maija@example.com", "secret-1"));
  ASSERT_TRUE(restartInLanguage([&] {
    app.backend().backend().route("/api/garmin/connection-status", FakeHttpResponse{500, R"({"error":"down"})"});
  }));
  const QString tab = uiText(l10n::ShellText::navIntegrations);
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar(tab) : app.goBySidebar({tab}));
  ASSERT_TRUE(app.click(app.waitForWidget("integrationRow_garmin")));
  QWidget* page = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    for (QWidget* w : app.findAll("integrationInfoPage_garmin")) page = w;
    return page && app.find("disconnectButton", page);
  })) << "Garmin's page shows no disconnect";
  app.settle();
  ASSERT_TRUE(app.click(app.find("disconnectButton", page)));
  // A 500 reads as a service out of reach; what it said stays in the log.
  const QString expected =
      finnish() ? QStringLiteral("Yhteyden katkaisu epäonnistui: Palvelun Garmin Connect yhteyttä ei voitu katkaista: Palveluun ei saatu yhteyttä")
                : QStringLiteral("Disconnect Failed: Could not disconnect Garmin Connect: The service could not be reached");
  EXPECT_TRUE(app.waitFor([&] { return shownNotices().contains(expected); })) << shownNotices().join("\n").toStdString();
  EXPECT_EQ(app.backend().account("maija@example.com")->integrations, QStringList{"garmin"});
}

// A database file the start cannot open is told, not met as empty pages: one written by a newer
// version is left as it is, and one that cannot be written names its place and what to do.
TEST_P(StartupNoticesLanguageJourney, ADatabaseThatWillNotOpenIsToldInTheLanguage) {
  ASSERT_TRUE(app.start());
  const QString file = QDir(app.appFolder()).filePath(db::getDatabaseFileName());
  ASSERT_TRUE(restartInLanguage([&] {
    db::VadavuvDatabase newer(file);
    newer.execute(QStringLiteral("PRAGMA user_version = 37"));
    newer.close();
  }));
  const QString title = finnish() ? QStringLiteral("Tietokantaa ei avattu") : QStringLiteral("Database not opened");
  const QString newerText =
      finnish() ? QStringLiteral("Tietokantatiedoston %1 on kirjoittanut Vadavuvin uudempi versio (skeemaversio 37). "
                                 "Sitä ei muuteta: päivitä Vadavuv nähdäksesi sen tiedot.")
                : QStringLiteral("The database file %1 was written by a newer version of Vadavuv (schema version 37). "
                                 "It is left as it is: update Vadavuv to see what it holds.");
  EXPECT_TRUE(app.waitFor([&] { return shownNotices().contains(title + ": " + newerText.arg(file)); }))
      << shownNotices().join("\n").toStdString();

  ASSERT_TRUE(restartInLanguage([&] {
    {
      db::SqliteConnection stored(file, db::SqliteConnection::Mode::readOnly, 0);
      EXPECT_EQ(stored.userVersion(), 37) << "the newer file was changed";
    }
    for (const char* companion : {"", "-wal", "-shm"}) QFile::remove(file + QLatin1String(companion));
    // A folder where the file should be: it cannot be written, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(file));
  }));
  const QString unwritable =
      finnish() ? QStringLiteral("Tietokantatiedostoa %1 ei voi käyttää. Tarkista sovelluksen oikeudet tai valitse "
                                 "asetuksista toinen sijainti.")
                : QStringLiteral("Cannot access database file at %1. Please check app permissions or choose a "
                                 "different location in settings.");
  EXPECT_TRUE(app.waitFor([&] { return shownNotices().contains(title + ": " + unwritable.arg(file)); }))
      << shownNotices().join("\n").toStdString();
  // The long path and its advice are read whole on the phone too.
  app.settle();
  for (QWidget* top : QApplication::topLevelWidgets())
    for (auto* message : top->findChildren<QLabel*>(QStringLiteral("notificationMessage")))
      if (JourneyDriver::isShown(message) && message->text() == unwritable.arg(file)) {
        EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "the notice is cut off";
      }
}

INSTANTIATE_TEST_SUITE_P(FormsAndLanguages, StartupNoticesLanguageJourney,
                         ::testing::Values(Form{JourneyDriver::desktop(), "en"}, Form{JourneyDriver::desktop(), "fi"},
                                           Form{JourneyDriver::phone(), "en"}, Form{JourneyDriver::phone(), "fi"}),
                         formAndLanguage);

}  // namespace
}  // namespace vadavuv::test
