// Settings › Local HTTP API › Request Log: requests made to the running API are listed newest
// first, and the search keeps those that match.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

#include "local_http_api/local_http_api_server.h"
#include "app_settings/settings_model/settings_model.h"
#include "journeys/http_api_steps.h"
#include "journeys/language_steps.h"
#include "journeys/settings_general_steps.h"
#include "l10n/texts/settings_texts.h"
#include "support/journey_driver.h"
#include "support/loopback_http_client.h"
#include "vadavuv_app/startup_services.h"
#include "features/settings_pages/settings_http_logs_page.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test {
namespace {

class HttpApiRequestLogJourney : public ::testing::TestWithParam<QSize> {};

QStringList shownLines(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

TEST_P(HttpApiRequestLogJourney, RequestsAreListedAndSearched) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // The application's own start of the API, as settings with it on and credentials ask.
  const quint16 port = startLocalHttpApi(app);
  ASSERT_NE(port, 0);
  EXPECT_NE(sendRawHttp(port, httpRequest("GET", "/api/v1/sport-types", port, QPair<QByteArray, QByteArray>("me", "secret"))).status, 0);
  EXPECT_EQ(sendRawHttp(port, httpRequest("GET", "/api/v1/metrics/oura", port)).status, 401);

  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar("Settings"));
    ASSERT_TRUE(app.click("General"));
    ASSERT_TRUE(app.waitForWidget("generalSettingsMobile"));
    ASSERT_TRUE(app.click("Local HTTP API"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
  }
  auto* form = app.waitForWidget("localHttpApiForm");
  ASSERT_TRUE(form);
  // The card knows the server this run started (its port is the stored one; this run asked for any).
  auto* running = app.find<QLabel>("httpApiRunningState", form);
  ASSERT_TRUE(running);
  EXPECT_TRUE(running->text().startsWith("Running on 127.0.0.1:")) << running->text().toStdString();

  ASSERT_TRUE(app.click("Request Log", form));
  auto* page = qobject_cast<settings::SettingsHttpLogsPage*>(app.waitForWidget("httpLogsPage"));
  ASSERT_TRUE(page);
  auto* list = page->lines();
  ASSERT_EQ(list->count(), 2) << shownLines(list).join('\n').toStdString();
  EXPECT_TRUE(list->item(0)->text().contains("GET /api/v1/metrics/oura 401")) << list->item(0)->text().toStdString();
  EXPECT_TRUE(list->item(1)->text().contains("GET /api/v1/sport-types")) << list->item(1)->text().toStdString();
  // The credentials never reach the log.
  EXPECT_FALSE(shownLines(list).join('\n').contains("secret"));

  ASSERT_TRUE(app.type(page->searchField(), "401"));
  ASSERT_TRUE(app.waitFor([&] { return list->count() == 1; }));
  EXPECT_TRUE(list->item(0)->text().contains("/api/v1/metrics/oura"));
  ASSERT_TRUE(app.type(page->searchField(), "nothing-like-this"));
  ASSERT_TRUE(app.waitFor([&] { return !page->emptyText().isEmpty(); }));
  EXPECT_EQ(page->emptyText(), "No request matches \"nothing-like-this\"");

  // A request made while the log is open appears at the top.
  ASSERT_TRUE(app.type(page->searchField(), ""));
  ASSERT_TRUE(app.press(Qt::Key_Backspace));
  ASSERT_TRUE(app.waitFor([&] { return list->count() == 2; }));
  EXPECT_EQ(sendRawHttp(port, httpRequest("GET", "/api/v1/query", port)).status, 401);
  ASSERT_TRUE(app.waitFor([&] { return list->count() == 3; }));
  EXPECT_TRUE(list->item(0)->text().contains("GET /api/v1/query 401"));
}

// The card's state and the request log read in the chosen language: its search field, and what
// it says when the search matches nothing.
TEST_P(HttpApiRequestLogJourney, TheStateAndTheLogReadInTheLanguage) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  for (const char* language : {"en", "fi"}) {
    SCOPED_TRACE(language);
    const bool finnish = QLatin1String(language) == QLatin1String("fi");
    if (finnish) {
      ASSERT_TRUE(restartInFinnish(app));
    }
    const quint16 port = startLocalHttpApi(app);
    ASSERT_NE(port, 0);
    EXPECT_EQ(sendRawHttp(port, httpRequest("GET", "/api/v1/metrics/oura", port)).status, 401);
    goToGeneral(app);
    if (HasFatalFailure()) return;
    if (app.isPhone()) {
      ASSERT_TRUE(app.click(l10n::uiText(l10n::SettingsText::httpApiTitle)));
    }
    auto* form = app.waitForWidget("localHttpApiForm");
    ASSERT_TRUE(form);
    auto* running = app.find<QLabel>("httpApiRunningState", form);
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->text().startsWith(finnish ? "Käynnissä osoitteessa 127.0.0.1:" : "Running on 127.0.0.1:"))
        << running->text().toStdString();
    ASSERT_TRUE(app.click(finnish ? "Pyyntöloki" : "Request Log", form));
    auto* page = qobject_cast<settings::SettingsHttpLogsPage*>(app.waitForWidget("httpLogsPage"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->searchField()->accessibleName(), finnish ? "Hae pyyntöjä" : "Search requests");
    ASSERT_TRUE(app.type(page->searchField(), "nothing-like-this"));
    ASSERT_TRUE(app.waitFor([&] { return !page->emptyText().isEmpty(); }));
    EXPECT_EQ(page->emptyText(), finnish ? "Mikään pyyntö ei vastaa hakua \"nothing-like-this\""
                                         : "No request matches \"nothing-like-this\"");
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HttpApiRequestLogJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
