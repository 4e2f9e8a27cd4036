// The Intervals.icu page through the shell's Integrations entry at desktop and phone widths:
// connecting with the athlete id and key against the loopback server (a wrong key refused, the
// in-memory keyring said), the connected card, a refused key named on the page, and disconnect.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "integrations/intervals/intervals_api_client.h"
#include "integrations/intervals/intervals_athlete_id.h"
#include "integrations/intervals/intervals_sync.h"
#include "integrations/screens/base_integration_info_page.h"
#include "integrations/screens/integration_connection_status_card.h"
#include "integrations/screens/integrations_page.h"
#include "integrations/screens/intervals_connection_section.h"
#include "integrations/screens/intervals_integration_info_controller.h"
#include "l10n/locale_provider.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_navigator.h"
#include "navigation/page_table.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "support/event_driving.h"
#include "support/fake_http_server.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/shell_test_data.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "vadavuv_ui_library/utils/layout_list_tile.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

// Opens the Intervals.icu page in the full shell and drives its credentials dialog, status card
// and disconnect question against a loopback HTTP server. SetUp starts the server, then the app,
// points the shared client options at the server, clears stored credentials and taps the row, so
// that a test begins on the page, not connected. Tests act through widgets or the controller and
// wait for isLoading or isValidating to fall before they look, because answers come later. This
// constant is the one Basic authorization value the server accepts.
const QByteArray kGoodKeyHeader = "Basic " + QByteArray("API_KEY:right-key").toBase64();

// The helpers search the widget tree on every call. The page exchanges its buttons when the
// connection changes, so their pointers should not be kept across such a change.
class IntervalsPageShellTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    // Answers 200 for the accepted header and 401 for any other, which is how a wrong key shows
    // itself to the client.
    server.route("/api/v1/athlete/i12345", [](const test::FakeHttpRequest& request) {
      return request.headers.value("authorization") == kGoodKeyHeader ? test::FakeHttpResponse{200, R"({"id":"i12345"})"}
                                                                       : test::FakeHttpResponse{401, "{}"};
    });
    root = std::make_unique<VadavuvApp>(std::nullopt, std::nullopt,
                                        [](const std::optional<QString>&) { return shellOnlyData(); });
    root->resize(GetParam(), 900);
    root->show();
    root->start();
    ASSERT_TRUE(waitUntil([&] { return root->isInitialized(); }));
    settleShell();
    auto navigation = app::appServices().shell.navigation;
    // As the index means a tab in the mobile layout and a page otherwise, it is translated first.
    navigation->handleScreenChanged(
        navigation->isMobileLayout()
            ? navigation::MainNavigationController::pageToTab(navigation::kIntegrationsPage, navigation->aiFeaturesEnabled())
            : navigation::kIntegrationsPage);
    settleShell();
    // The integration services exist once the page is built.
    auto screens = appServices().integrations.screens;
    // Changed in place in the shared options, before the controller is asked for anything, so
    // requests go to the loopback server.
    screens->intervalsClientOptions->siteUrl = server.baseUrl();
    // Credentials left in the store would make the page start connected. The status check that
    // follows brings the controller in line with the emptied store.
    screens->intervalsCredentials->clearCredentials();
    controller = appServices().integrations.intervals;
    controller->checkConnectionStatus();
    // The keyring answers on its own thread.
    waitUntil([&] { return !controller->isLoading(); });
    settleShell();
    integrations::IntegrationsPage* list = nullptr;
    for (auto* p : root->findChildren<integrations::IntegrationsPage*>())
      if (p->isVisible()) list = p;
    ASSERT_NE(list, nullptr);
    // Rows count from 0, so index 3 is the fourth one, Intervals.icu.
    auto* tile = qobject_cast<ui::VadavuvListTile*>(list->rows()[3]);
    ASSERT_NE(tile, nullptr);
    // The release alone is sent, directly to the tile, so the row's place on the screen does not
    // matter.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(tile, &release);
    settleShell();
  }
  void TearDown() override {
    // Cleared first, since a hook left by a test that stopped early refers to that test's locals.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    appServices().integrations.page->setSelectedIntegration(std::nullopt);
    root.reset();
    settleShell();
  }
  // Null while the page is not open; card and button pass that on as null instead of crashing.
  integrations::BaseIntegrationInfoPage* info() const {
    return root->findChild<integrations::BaseIntegrationInfoPage*>(QStringLiteral("integrationInfoPage_intervals"));
  }
  integrations::IntegrationConnectionStatusCard* card() const {
    return info() ? info()->findChild<integrations::IntegrationConnectionStatusCard*>(QStringLiteral("intervalsStatusCard"))
                  : nullptr;
  }
  QAbstractButton* button(const char* name) const {
    return info() ? info()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
  }
  // Expects the credentials dialog: both fields must exist, as the results of the search are used
  // unchecked.
  static void fill(QDialog* dialog, const QString& athlete, const QString& key) {
    dialog->findChild<ui::VadavuvTextField*>(QStringLiteral("intervalsAthleteIdField"))->setText(athlete);
    dialog->findChild<ui::VadavuvTextField*>(QStringLiteral("intervalsApiKeyField"))->setText(key);
  }
  static QString errorLine(QDialog* dialog) {
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("intervalsCredentialsError"));
    // A hidden label may still hold an earlier text, so it counts as no error.
    return label && !label->isHidden() ? label->text() : QString();
  }

  // Declared first and so destroyed last: the app does not outlive the server it talks to.
  test::FakeHttpServer server;
  StartupEnvironment env;
  std::unique_ptr<VadavuvApp> root;
  std::shared_ptr<integrations::IntervalsIntegrationInfoController> controller;
};

TEST_P(IntervalsPageShellTest, ConnectsWithTheKeyRefusesAWrongOneAndDisconnects) {
  ASSERT_NE(info(), nullptr) << "the Intervals.icu row opens no page";
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(card()->titleText(), "Not Connected");
  EXPECT_FALSE(card()->isConnected());
  ASSERT_NE(button("connectButton"), nullptr);
  EXPECT_EQ(button("manualSyncButton"), nullptr);

  bool sawNotice = false;
  QString emptyError, formError, wrongError;
  QStringList squeezed;
  // Holds the whole conversation in one opening of the dialog: empty fields, a malformed id, a
  // wrong key, then the right one. The error line is read after each refused attempt, before the
  // next one can change it.
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog);
    // Another dialog would not have the fields used below, so it is left alone.
    if (!dialog->findChild<QWidget*>(QStringLiteral("intervalsCredentialsDialog"))) return;
    auto* notice = dialog->findChild<QLabel*>(QStringLiteral("intervalsKeyringNotice"));
    sawNotice = notice && notice->text() == integrations::intervalsInMemoryKeyNotice();
    kit->chooseAction(1);  // both fields empty: nothing is asked
    emptyError = errorLine(dialog);
    fill(dialog, "i1/../../other", "a-key");  // not an Intervals.icu id: nothing is asked either
    kit->chooseAction(1);
    formError = errorLine(dialog);
    fill(dialog, "i12345", "wrong-key");
    kit->chooseAction(1);
    // This attempt does reach the server, so its answer is awaited before the error line is read;
    // the two before it were refused on the spot.
    waitUntil([&] { return !controller->isValidating(); });
    wrongError = errorLine(dialog);
    // The error line takes room of its own: the fields keep their height.
    settleShell();
    for (const char* name : {"intervalsAthleteIdField", "intervalsApiKeyField", "intervalsCredentialsError"}) {
      auto* w = dialog->findChild<QWidget*>(QString::fromLatin1(name));
      // A wrapped line needs the height of its lines at the width it got.
      const int needed = !w ? 0 : w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
      // Collects each squeezed widget for the failure message, for example "intervalsApiKeyField
      // 20 < 32"; a widget that was not found reads "-1 < 0".
      if (!w || w->height() < needed) squeezed << QStringLiteral("%1 %2 < %3").arg(QString::fromLatin1(name)).arg(w ? w->height() : -1).arg(needed);
    }
    fill(dialog, " i12345 ", " right-key ");  // trimmed before validation and storage
    kit->chooseAction(1);
  });
  button("connectButton")->click();
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  settleShell();
  EXPECT_TRUE(sawNotice);
  EXPECT_EQ(emptyError, "Please enter both Athlete ID and API Key");
  EXPECT_EQ(formError, integrations::intervalsAthleteIdFormText());
  // An id with slashes would alter the request path. Each path must therefore stay under the one
  // valid id, which shows that the malformed one was not sent.
  for (const auto& request : server.requests()) EXPECT_TRUE(request.path.startsWith("/api/v1/athlete/i12345")) << request.path.toStdString();
  EXPECT_EQ(wrongError, "Failed to connect to intervals.icu");
  EXPECT_TRUE(squeezed.isEmpty()) << squeezed.join(", ").toStdString();
  // One request for the wrong key and one for the right key; the empty and the malformed attempts
  // add none.
  EXPECT_EQ(server.requestsTo("/api/v1/athlete/i12345").size(), 2u);

  ASSERT_NE(card(), nullptr);
  EXPECT_TRUE(card()->isConnected());
  EXPECT_EQ(card()->titleText(), "Connected");
  EXPECT_NE(button("manualSyncButton"), nullptr);
  EXPECT_NE(button("disconnectButton"), nullptr);
  // Read from the store itself, to show that the trimmed values were saved and are not just held
  // by the controller.
  const auto stored = appServices().integrations.screens
                          ->intervalsCredentials->getCredentials();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->apiKey, "right-key");
  EXPECT_EQ(stored->athleteId, "i12345");
  EXPECT_EQ(controller->athleteId(), "i12345");

  // A key the run found refused is named on the page, with Connect again.
  appServices().integrations.screens->intervalsCredentials->markKeyRejected();
  // Marking the key changes only the store; the controller learns of it by checking the status
  // again.
  controller->checkConnectionStatus();
  waitUntil([&] { return !controller->isLoading(); });
  settleShell();
  EXPECT_EQ(card()->titleText(), integrations::intervalsRejectedKeyText());
  EXPECT_NE(button("connectButton"), nullptr);
  // No callback is given; the outcome is read from the card. The wait covers both flags, so
  // neither the validation nor a status load is still under way.
  controller->validateAndSaveCredentials("right-key", "i12345", {});
  waitUntil([&] { return !controller->isValidating() && !controller->isLoading(); });
  settleShell();
  EXPECT_EQ(card()->titleText(), "Connected");

  // Disconnect asks first; Cancel changes nothing.
  for (const char* choice : {"Cancel", "Disconnect"}) {
    ui::VadavuvDialog::setOpenHookForTesting([choice](QDialog* dialog) {
      auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog);
      const auto buttons = kit->actionButtons();
      // The button is found by its text, so the order of the actions does not matter.
      for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->text() == QLatin1String(choice)) kit->chooseAction(i);
    });
    // Looked up anew in each pass: after Cancel the page must still offer Disconnect, or the
    // second pass would have nothing to click.
    button("disconnectButton")->click();
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    waitUntil([&] { return !controller->isLoading(); });
    settleShell();
    if (QLatin1String(choice) == QLatin1String("Cancel")) {
      EXPECT_TRUE(card()->isConnected());
    }
  }
  EXPECT_FALSE(card()->isConnected());
  // Disconnecting has to empty the store as well, or the next status check would find the
  // credentials again.
  EXPECT_FALSE(appServices().integrations.screens
                   ->intervalsCredentials->getCredentials());
}

// A host that does not answer says nothing of the key: the page tells the error, not a refusal,
// and stores nothing.
TEST_P(IntervalsPageShellTest, AnUnreachableHostIsAnErrorAndNoRefusedKey) {
  auto screens = appServices().integrations.screens;
  // Replaces the address set in SetUp with a loopback port where normally nothing listens, so the
  // request fails without an HTTP answer.
  screens->intervalsClientOptions->siteUrl = QUrl(QStringLiteral("http://127.0.0.1:1"));
  bool answered = false;
  // Starts as true, so the check below proves that the callback delivered false.
  bool connected = true;
  controller->validateAndSaveCredentials("right-key", "i12345", [&](bool ok) {
    answered = true;
    connected = ok;
  });
  ASSERT_TRUE(waitUntil([&] { return answered; }));
  EXPECT_FALSE(connected);
  const QString shown = controller->errorMessage();
  EXPECT_TRUE(shown.startsWith("Error: ")) << shown.toStdString();
  // The refusal text is kept for a server that answered and turned the key down.
  EXPECT_NE(shown, "Failed to connect to intervals.icu");
  EXPECT_FALSE(screens->intervalsCredentials->getCredentials());
}

// A desktop and a phone width, so the row opens the page in both layouts.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, IntervalsPageShellTest, ::testing::Values(1600, 500));

}  // namespace
}  // namespace vadavuv::app
