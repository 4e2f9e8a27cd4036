// Connecting and disconnecting an integration from its page, with the real coordinator and deep
// links against the loopback backend: the page, the other pages and the palette follow the
// backend's word at once, and a new connection has its first sync.
#include <gtest/gtest.h>

#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

#include "authentication/auth_notifier.h"
#include "authentication/sign_in_test_support.h"
#include "integrations/base_sync.h"
#include "integrations/oauth/deep_link_handler.h"
#include "integrations/oauth/oauth_coordinator.h"
#include "integrations/screens/base_integration_info_page.h"
#include "integrations/screens/integration_connection_status_card.h"
#include "integrations/screens/integration_info_controller.h"
#include "integrations/screens/integrations_page.h"
#include "integrations/screens/intervals_integration_info_controller.h"
#include "integrations/screens/apple_health/apple_health_integration_info.h"
#include "support/event_driving.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/shell_test_data.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;
using test::pumpUntil;

// Drives the Garmin page of an IntegrationView against a fake backend, with a sign-in stack, an
// OAuth coordinator and a deep-link handler placed in the shared app services. SetUp wires those
// services, signs an account in and opens the page. The tests then click its buttons, play the
// browser's part with a deep link or a window activation, and compare page, list and dispatcher.
// The launcher, web-flow and run-finished callbacks write into fixture fields, which the tests
// poll with pumpUntil, because the answers arrive through the event loop.
class IntegrationConnectionTest : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake.start());
    fake.addAccount("maija@example.com", "secret-1", "Maija");
    stack = std::make_unique<authentication::testing::SignInStack>(fake);
    AppServices& root = appServices();
    // Both must be in root before registerIntegrationServices(root) runs, since that call is given
    // nothing but root to work from.
    root.backend.client = stack->backend;
    root.backend.authNotifier = stack->notifier;
    deepLinks = setOnce(root.integrations.deepLinks, std::make_shared<integrations::DeepLinkHandler>());
    integrations::OAuthCoordinator::Options options;
    // Reads browserOpens at the time of the call, so a test can turn it off after SetUp and make
    // the launch fail. The address is recorded in either case.
    options.launcher = [this](const QUrl& url) {
      opened.push_back(url);
      return browserOpens;
    };
    options.webFlowStarter = [this](const QString& service) { webFlows << service; };
    // Gets the handler that setOnce returned, so a link handed in by browserReturns can reach the
    // flow waiting for it.
    root.integrations.oauth = std::make_shared<integrations::OAuthCoordinator>(stack->backend, deepLinks, options);
    registerIntegrationServices(root);
    connectSignInSync(root, *stack->notifier);
    dispatcher = root.integrations.dispatcher;
    // Connected before the sign-in, so a run started by signing in would be listed too. The
    // success flag is dropped: a failed run counts like a good one.
    QObject::connect(dispatcher.get(), &integrations::SyncDispatcher::runFinished,
                     [this](const QString& name, bool) { runs << name; });

    bool ready = false;
    stack->notifier->initialize([&] { ready = true; });
    ASSERT_TRUE(pumpUntil([&] { return ready; }));
    std::optional<Result<authentication::AuthResponse, QString>> signedIn;
    stack->notifier->signInWithEmailAndPassword("maija@example.com", "secret-1",
                                                [&](auto result) { signedIn = result; });
    // An empty optional means no answer yet; only after the callback has filled it does isSuccess
    // tell whether the sign-in was accepted.
    ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));
    ASSERT_TRUE(signedIn->isSuccess());
    settleShell();

    // Size and layout are set before openPage, so the view is laid out at the width under test
    // from the start.
    window.resize(GetParam());
    new QVBoxLayout(&window);
    window.show();
    openPage();
  }

  // The Garmin page as the Integrations list opens it (a fresh view each time).
  void openPage() {
    // On the first call view is null and delete does nothing. Later it also takes the old view out
    // of the window's layout; widget pointers found in that view are invalid afterwards.
    delete view;
    integrations::IntegrationInfoControllers controllers;
    AppServices& root = appServices();
    // These are the services' own controllers, so connection state outlives the view and a
    // reopened page shows what the services hold.
    controllers.oura = root.integrations.oura;
    controllers.polar = root.integrations.polar;
    controllers.garmin = root.integrations.garmin;
    controllers.intervals = root.integrations.intervals;
    controllers.appleHealth = root.integrations.appleHealth;
    view = new integrations::IntegrationView(integrations::GarminIntegration(), controllers, [] {});
    window.layout()->addWidget(view);
    settleShell();
  }
  QWidget* find(const char* name) const { return view->findChild<QWidget*>(QString::fromLatin1(name)); }
  bool shows(const char* name) const {
    // Asks for visibility relative to the window, so the answer does not depend on the window
    // itself being shown. An absent widget counts as not shown.
    QWidget* w = find(name);
    return w && w->isVisibleTo(&window);
  }
  QString cardTitle() const {
    auto* card = view->findChild<integrations::IntegrationConnectionStatusCard*>();
    // Without a card the title is empty, which fails a comparison with a real title instead of
    // crashing.
    return card ? card->titleText() : QString();
  }
  // A failed ASSERT leaves only this helper; the calling test goes on to its next line.
  void click(const char* name) {
    QWidget* w = find(name);
    ASSERT_NE(w, nullptr) << name;
    ASSERT_TRUE(w->isVisibleTo(&window)) << name;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  }
  // The browser came back with the link the provider's consent page redirects to.
  void browserReturns(const QString& code) {
    ASSERT_FALSE(opened.empty());
    // The link must carry the state of the flow that was just started, so it is copied from the
    // last opened address: state=abc there gives code=code-1&state=abc here.
    const QString state = QUrlQuery(opened.back()).queryItemValue(QStringLiteral("state"));
    handleDeepLink(appServices(),
                   QUrl(QStringLiteral("vadavuv://oauth/callback/garmin?code=%1&state=%2").arg(code, state)));
  }
  bool connectedEverywhere(bool connected) const {
    AppServices& root = appServices();
    const auto listed = root.integrations.page->connectedIntegrations();
    const bool inList =
        std::any_of(listed.begin(), listed.end(), [](const auto& entry) { return entry.name == QLatin1String("garmin"); });
    // Both places must agree with the argument, so false is not the opposite of true here: listed
    // but inactive in the dispatcher fails for either value.
    return inList == connected && dispatcher->isIntegrationActive(QStringLiteral("garmin")) == connected;
  }

  // Members are destroyed in reverse order: the window, with the view it owns, goes before the
  // services' objects, the fake backend and this environment.
  StartupEnvironment env;
  test::FakeVadavuvBackend fake;
  std::unique_ptr<authentication::testing::SignInStack> stack;
  std::shared_ptr<integrations::DeepLinkHandler> deepLinks;
  std::shared_ptr<integrations::SyncDispatcher> dispatcher;
  std::vector<QUrl> opened;
  QStringList webFlows;
  QStringList runs;
  bool browserOpens = true;
  QWidget window;
  integrations::IntegrationView* view = nullptr;
};

TEST_P(IntegrationConnectionTest, ANativeConnectionShowsAtOnceAndADisconnectStays) {
  EXPECT_EQ(cardTitle(), "Not Connected");
  EXPECT_FALSE(shows("manualSyncButton"));
  click("connectButton");
  ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
  EXPECT_TRUE(opened.back().toString().startsWith("https://consent.example/garmin/authorize"));
  browserReturns("code-1");

  // Connected on the page, in the list and for the palette, and it stays so: the first sync runs.
  ASSERT_TRUE(pumpUntil([&] { return runs.contains("garmin"); }));
  // Leaves time for an unwanted second run to finish before the runs are counted.
  settleShell();
  EXPECT_EQ(cardTitle(), "Connected");
  EXPECT_TRUE(shows("manualSyncButton"));
  EXPECT_FALSE(shows("connectButton"));
  EXPECT_TRUE(connectedEverywhere(true));
  EXPECT_EQ(fake.account("maija@example.com")->integrations, QStringList{"garmin"});
  EXPECT_EQ(runs.count("garmin"), 1);

  click("disconnectButton");
  ASSERT_TRUE(pumpUntil([&] { return cardTitle() == "Not Connected" && connectedEverywhere(false); }));
  // The single request to this path is the DELETE, so the page changed without asking for the
  // status there again. The ASSERT also guards the index below.
  ASSERT_EQ(fake.backend().requestsTo("/api/garmin/connection-status").size(), 1u);
  EXPECT_EQ(fake.backend().requestsTo("/api/garmin/connection-status")[0].method, "DELETE");
  // Opened again, the page still says so, and offers no Manual Sync.
  openPage();
  EXPECT_EQ(cardTitle(), "Not Connected");
  EXPECT_FALSE(shows("manualSyncButton"));
  EXPECT_TRUE(shows("connectButton"));
}

TEST_P(IntegrationConnectionTest, AWebConnectionShowsWhenTheWindowIsActiveAgain) {
  // The browser cannot be opened for the native flow: the page offers the web flow.
  browserOpens = false;
  click("connectButton");
  ASSERT_TRUE(pumpUntil([&] { return shows("webFlowButton"); }));
  click("webFlowButton");
  settleShell();
  EXPECT_EQ(webFlows, QStringList{"garmin"});
  // The backend's web pages make the connection; the page does not know yet.
  fake.account("maija@example.com")->integrations << "garmin";
  // Gives the page a chance to change before the next line checks that it has not.
  settleShell();
  EXPECT_EQ(cardTitle(), "Not Connected");

  // The user comes back from the browser to the window.
  QWidget browser;
  browser.show();
  // Takes the activation away from the test window, so that activating it below is a real change.
  browser.activateWindow();
  settleShell();
  window.activateWindow();
  ASSERT_TRUE(pumpUntil([&] { return cardTitle() == "Connected" && runs.contains("garmin"); }));
  EXPECT_TRUE(shows("manualSyncButton"));
  EXPECT_TRUE(connectedEverywhere(true));
}

TEST_P(IntegrationConnectionTest, AnEndedSessionStopsTheRunningSyncs) {
  // Shared and atomic because the provider loops on another thread while the test pumps events,
  // and its closure may outlive this scope.
  auto started = std::make_shared<std::atomic_bool>(false);
  dispatcher->setProvider(integrations::IntegrationKind::polar,
                          [started](const DateTimeRange&, integrations::ProviderRunContext& context) {
                            started->store(true);
                            // The loop has no exit of its own; it ends only when checkStop throws.
                            for (;;) {
                              context.checkStop();
                              std::this_thread::yield();
                            }
                          });
  // Tells a run that has not ended (empty) from one that ended without an error (a null
  // exception_ptr).
  std::optional<std::exception_ptr> end;
  dispatcher->sync(integrations::PolarIntegration(), {}, [&](std::exception_ptr e) { end = e; });
  ASSERT_TRUE(pumpUntil([&] { return started->load(); }));
  // The service refuses the session's refresh token: the next request that meets a 401 ends it.
  fake.expireAccessTokens();
  // Expired access tokens alone could be refreshed; with the refresh refused as well, the reload
  // below ends the session.
  fake.revokeRefreshTokens();
  stack->notifier->reload(true, {}, /*force=*/true);
  ASSERT_TRUE(pumpUntil([&] { return end.has_value(); }));
  EXPECT_FALSE(stack->notifier->user());
  EXPECT_THROW(std::rethrow_exception(*end), integrations::SyncStoppedError);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, IntegrationConnectionTest,
                         ::testing::Values(QSize(1600, 1000), QSize(500, 900)));

}  // namespace
}  // namespace vadavuv::app
