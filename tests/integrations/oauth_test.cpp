/*
 * Drives the OAuth connect flow from callback link to code exchange without a real browser,
 * provider or clock. A flow asks the connect route of a local fake server for a consent address,
 * the launcher records that address, and the test plays the browser by handing a callback link to
 * the shared DeepLinkHandler. The flow ends through a result or error callback, which sets the
 * flag that the tests poll while events run. Routes must be set before the step that requests
 * them, and the flag and the launched list need clearing before another flow in the same test.
 * Separate tests cover the consent address rules, its form in the log and the desktop entry for
 * the link scheme.
 */
#include "integrations/oauth/deep_link_handler.h"
#include "integrations/oauth/oauth_coordinator.h"
#include "integrations/oauth/url_protocol_registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <mutex>

#include "http/backend_client.h"
#include "integration_test_helpers.h"
#include "platform/fake_process_runner.h"
#include "support/event_driving.h"
#include "support/fake_http_server.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {
namespace {

using test::FakeHttpResponse;
using test::FakeHttpServer;
using testing::runEventsUntil;

TEST(DeepLinkHandlerTest, OnlyOAuthCallbacksOfTheSchemeAreEmitted) {
  DeepLinkHandler handler;
  std::vector<OAuthCallback> seen;
  QObject::connect(&handler, &DeepLinkHandler::callbackReceived, [&](const OAuthCallback& c) { seen.push_back(c); });
  // The signal must be connected before this call, because the start link is emitted during it and
  // the next line reads the result without running events.
  handler.initialize(QUrl("vadavuv://oauth/callback/oura?code=a&state=b"));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].service, "oura");
  EXPECT_EQ(*seen[0].code, "a");
  EXPECT_EQ(*seen[0].state, "b");
  // The printed form must not carry the code. The value is sought with its query separator, since
  // a bare "a" would also match the service name.
  EXPECT_FALSE(seen[0].toString().contains("a&"));
  // One link per rule: a path segment too many, a foreign scheme, and a host other than oauth.
  for (const char* ignored : {"vadavuv://oauth/callback/oura/extra?code=a&state=b", "other://oauth/callback/oura",
                              "vadavuv://web/callback/oura?code=a&state=b"}) {
    handler.linkReceived(QUrl(QString::fromLatin1(ignored)));
  }
  EXPECT_EQ(seen.size(), 1u);
  // A missing state does not stop the link here; it arrives as an empty optional, and the
  // coordinator decides whether it fits a flow.
  handler.linkReceived(QUrl("vadavuv://oauth/callback/polar?code=a"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[1].state);
  EXPECT_EQ(maskedOAuthLink(QUrl("vadavuv://oauth/callback/polar?code=secret&state=s2")),
            "vadavuv://oauth/callback/polar?code=***&state=***");
  EXPECT_EQ(buildNativeRedirectUri("oura"), "vadavuv://oauth/callback/oura");
}

// Timers the test fires itself.
struct ManualOAuthTimers {
  // Entries are not removed after firing or stopping, so the list grows over the flows of a test;
  // a stopped entry stays but does nothing.
  std::vector<std::function<void()>> pending;
  OAuthTimerStarter starter() {
    return [this](int, QObject*, std::function<void()> fire) -> std::function<void()> {
      // The flag is shared by the queued entry and the returned stop function, so stopping works
      // by clearing it and needs no search through pending.
      auto alive = std::make_shared<bool>(true);
      pending.push_back([alive, fire] {
        if (*alive) fire();
      });
      return [alive] { *alive = false; };
    };
  }
  void fireAll() {
    // Runs over a copy, since a fired callback may start another timer, and that push_back would
    // invalidate the iterators of pending.
    auto copy = pending;
    for (auto& f : copy) f();
  }
};

class OAuthCoordinatorTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    http::BackendClientOptions options;
    options.baseUrl = server.baseUrl();
    client = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
    OAuthCoordinator::Options o;
    o.launcher = [this](const QUrl& url) {
      launched.push_back(url);
      return launchWorks;
    };
    o.webFlowStarter = [this](const QString& service) { webFlows << service; };
    o.timer = timers.starter();
    coordinator = std::make_unique<OAuthCoordinator>(client, deepLinks, o);
    // Default answer for the tests. Its state s1 is what a callback link must bring back for the
    // exchange to start.
    server.route("/api/oura/oauth2/connect",
                 FakeHttpResponse{200, R"({"url":"https://consent.example/oura?client_id=c7&state=s1"})"});
  }

  // Starts a flow and waits until it waits for the browser.
  void startAndWaitForBrowser() {
    // Callers that run a second flow clear launched and ended first; a value left from the earlier
    // flow would end the wait below at once.
    coordinator->startOAuthFlow(
        "oura", false,
        [this](const OAuthResult& r) {
          result = r;
          ended = true;
        },
        [this](std::exception_ptr e) {
          error = e;
          ended = true;
        });
    // Also stops on ended, because a refused consent address ends the flow before the launcher is
    // called.
    ASSERT_TRUE(runEventsUntil([this] { return !launched.empty() || ended; }));
  }

  FakeHttpServer server;
  std::shared_ptr<http::BackendClient> client;
  std::shared_ptr<DeepLinkHandler> deepLinks = std::make_shared<DeepLinkHandler>();
  // Declared before the coordinator and so destroyed after it: the starter given to the
  // coordinator holds a pointer to this object.
  ManualOAuthTimers timers;
  std::unique_ptr<OAuthCoordinator> coordinator;
  std::vector<QUrl> launched;
  QStringList webFlows;
  bool launchWorks = true;
  // Set last in both callbacks, so once it is true the result or the error is already in place.
  bool ended = false;
  std::optional<OAuthResult> result;
  std::exception_ptr error;
};

TEST_F(OAuthCoordinatorTest, ACallbackExchangedWith2xxConnects) {
  server.route("/api/oura/oauth2/callback", FakeHttpResponse{200, "{}"});
  startAndWaitForBrowser();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], QUrl("https://consent.example/oura?client_id=c7&state=s1"));
  const auto connectBody = Json::parse(server.requestsTo("/api/oura/oauth2/connect").at(0).body.toStdString());
  EXPECT_EQ(connectBody.at("redirectUri"), "vadavuv://oauth/callback/oura");
  EXPECT_TRUE(coordinator->isConnecting());
  EXPECT_EQ(*coordinator->currentService(), "oura");
  // A link for another service must leave the oura flow waiting; the body checked below shows that
  // c1, not x, was exchanged.
  deepLinks->handleLink(QUrl("vadavuv://oauth/callback/polar?code=x&state=y"));
  deepLinks->handleLink(QUrl("vadavuv://oauth/callback/oura?code=c1&state=s1"));
  ASSERT_TRUE(runEventsUntil([this] { return ended; }));
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->success);
  const auto body = Json::parse(server.requestsTo("/api/oura/oauth2/callback").at(0).body.toStdString());
  EXPECT_EQ(body.at("code"), "c1");
  EXPECT_EQ(body.at("state"), "s1");
  EXPECT_FALSE(coordinator->isConnecting());
  EXPECT_FALSE(coordinator->currentService());
}

TEST_F(OAuthCoordinatorTest, ARefusedExchangeFailsWithTheBackendsCodeAndText) {
  server.route("/api/oura/oauth2/callback",
               FakeHttpResponse{400, R"({"errorCode":"invalidState","message":"The state is not known"})"});
  startAndWaitForBrowser();
  deepLinks->handleLink(QUrl("vadavuv://oauth/callback/oura?code=c1&state=s1"));
  ASSERT_TRUE(runEventsUntil([this] { return ended; }));
  ASSERT_TRUE(error);
  // The exception is rethrown to read its typed fields. One of another type would leave this block
  // and fail the test.
  try {
    std::rethrow_exception(error);
  } catch (const OAuthStateException& e) {
    EXPECT_EQ(e.code(), "invalidState");
    EXPECT_EQ(e.message(), "The state is not known");
  }
  EXPECT_EQ(*coordinator->errorCode(), "invalidState");
  // Unlike a success, a failure keeps the service, so the error can still be matched to its
  // provider.
  EXPECT_EQ(*coordinator->currentService(), "oura");
}

TEST_F(OAuthCoordinatorTest, FlowFailuresLeaveTheirStateTable) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument, so the table's lambdas need no capture and can use its
    // public members.
    std::function<void(OAuthCoordinatorTest&)> act;
    std::optional<QString> code;
    std::optional<QString> message;
  };
  const std::vector<Case> cases = {
      {"missing code", [](OAuthCoordinatorTest& t) { t.deepLinks->handleLink(QUrl("vadavuv://oauth/callback/oura?state=s1")); },
       QStringLiteral("MISSING_PARAMETERS"), QStringLiteral("Missing code or state in callback")},
      {"time-out", [](OAuthCoordinatorTest& t) { t.timers.fireAll(); }, QStringLiteral("TIMEOUT"),
       QStringLiteral("Connection timed out. Please try again or use web fallback.")},
      {"cancel", [](OAuthCoordinatorTest& t) { t.coordinator->cancelPendingOAuthFlow(); }, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // All cases share one coordinator, so the marks of the previous flow go before the next one
    // starts.
    ended = false;
    error = nullptr;
    launched.clear();
    startAndWaitForBrowser();
    c.act(*this);
    ASSERT_TRUE(runEventsUntil([this] { return ended; })) << c.name;
    ASSERT_TRUE(error) << c.name;
    EXPECT_FALSE(coordinator->isConnecting()) << c.name;
    // A cancel still calls the error callback but leaves no code or text. As it runs after the
    // time-out case, the empty optional also shows that TIMEOUT was cleared.
    EXPECT_EQ(coordinator->errorCode(), c.code) << c.name;
    EXPECT_EQ(coordinator->errorMessage(), c.message) << c.name;
  }
}

TEST_F(OAuthCoordinatorTest, AnEmptyProviderAddressAndTheWebFlow) {
  server.route("/api/oura/oauth2/connect", FakeHttpResponse{200, R"({"url":""})"});
  startAndWaitForBrowser();
  ASSERT_TRUE(ended);
  EXPECT_EQ(*coordinator->errorCode(), "INVALID_RESPONSE");
  EXPECT_TRUE(launched.empty());

  ended = false;
  coordinator->startOAuthFlow(
      "garmin", true, [this](const OAuthResult& r) { result = r, ended = true; }, [](std::exception_ptr) {});
  // No events run in between: the web flow reports at once, with success false, since its real end
  // comes later by another way.
  EXPECT_TRUE(ended);
  EXPECT_FALSE(result->success);
  EXPECT_EQ(*result->message, "Waiting for web flow completion");
  EXPECT_EQ(webFlows, QStringList{"garmin"});
  // The base address ends in a slash, and the joined address must still have just one before
  // oauth-start.
  EXPECT_EQ(oauthWebFlowUrl("https://web.example/", "garmin"), QUrl("https://web.example/oauth-start/garmin"));
}

TEST_F(OAuthCoordinatorTest, OnlyACallbackWithTheFlowsStateIsExchanged) {
  server.route("/api/oura/oauth2/callback", FakeHttpResponse{200, "{}"});
  startAndWaitForBrowser();
  // Links made elsewhere while the flow waits, with a state of their own or none: not
  // exchanged, the flow still waits.
  for (const char* link : {"vadavuv://oauth/callback/oura?code=evil&state=forged", "vadavuv://oauth/callback/oura?code=evil",
                           "vadavuv://oauth/callback/oura"}) {
    SCOPED_TRACE(link);
    deepLinks->handleLink(QUrl(QString::fromLatin1(link)));
    // Gives a wrongly started exchange the chance to reach the server; without it the checks below
    // would pass too early to mean anything.
    test::processPendingEvents();
    EXPECT_FALSE(ended);
    EXPECT_TRUE(server.requestsTo("/api/oura/oauth2/callback").empty());
    EXPECT_TRUE(coordinator->isConnecting());
  }
  deepLinks->handleLink(QUrl("vadavuv://oauth/callback/oura?code=c1&state=s1"));
  ASSERT_TRUE(runEventsUntil([this] { return ended; }));
  ASSERT_TRUE(result && result->success);
  ASSERT_EQ(server.requestsTo("/api/oura/oauth2/callback").size(), 1u);
  EXPECT_EQ(Json::parse(server.requestsTo("/api/oura/oauth2/callback")[0].body.toStdString()).at("code"), "c1");

  // A consent address without a state gets one of the coordinator's own, which the return must
  // bring back.
  server.route("/api/oura/oauth2/connect", FakeHttpResponse{200, R"({"url":"https://consent.example/oura?client_id=c7"})"});
  ended = false;
  // The first flow left a successful result, which would satisfy the last check even if the second
  // flow delivered none.
  result.reset();
  launched.clear();
  startAndWaitForBrowser();
  ASSERT_EQ(launched.size(), 1u);
  // The generated state differs from flow to flow, so it is read from the launched address and put
  // into the matching link below.
  const QString made = QUrlQuery(launched[0]).queryItemValue("state");
  EXPECT_GE(made.size(), 32);
  EXPECT_EQ(QUrlQuery(launched[0]).queryItemValue("client_id"), "c7");
  // s1 belonged to the finished flow and must not be accepted for this one.
  deepLinks->handleLink(QUrl("vadavuv://oauth/callback/oura?code=c2&state=s1"));
  test::processPendingEvents();
  EXPECT_FALSE(ended);
  deepLinks->handleLink(QUrl("vadavuv://oauth/callback/oura?code=c2&state=" + made));
  ASSERT_TRUE(runEventsUntil([this] { return ended; }));
  EXPECT_TRUE(result && result->success);
}

// Every entry, whatever the build type's console level.
class LineLogger : public Logger {
 public:
  explicit LineLogger(QStringList& lines) : lines_(lines) {}
  void log(LogLevel, const QString& message, const QString& error, const QString&) override {
    // Entries may come from more than one thread, and QStringList has no locking of its own.
    std::lock_guard lock(mutex_);
    lines_ << message + QLatin1Char(' ') + error;
  }

 private:
  // Owned by the test, so the list must outlive the logger.
  QStringList& lines_;
  std::mutex mutex_;
};

TEST_F(OAuthCoordinatorTest, TheConsentAddressIsLoggedWithoutItsQuery) {
  QStringList lines;
  LogManager::resetForTesting();
  LogManager::installForTesting(std::make_unique<LineLogger>(lines));
  startAndWaitForBrowser();
  // The logger refers to the local list, so it is taken out before the list is read and goes out
  // of scope.
  LogManager::resetForTesting();
  // Proves that the address was logged at all; with no lines, the loop below would pass without
  // checking anything.
  EXPECT_TRUE(lines.join("\n").contains("Opening provider URL: https://consent.example/oura")) << lines.join("\n").toStdString();
  for (const QString& line : lines) {
    EXPECT_FALSE(line.contains("s1")) << line.toStdString();
    EXPECT_FALSE(line.contains("client_id")) << line.toStdString();
  }
}

TEST(ConsentAddressCheck, OnlyHttpsOrPlainHttpFromALoopbackBackend) {
  const QUrl remote("https://api.vadavuv.example");
  const QUrl loopback("http://127.0.0.1:4711");
  struct Case {
    const char* address;
    QUrl backend;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"https://flow.polar.com/oauth2/authorization?state=a", remote, true},
      {"HTTPS://connect.garmin.com/oauth", remote, true},
      {"http://consent.example/oura", remote, false},
      {"http://127.0.0.1:9/consent", loopback, true},
      {"http://localhost:9/consent", QUrl("http://localhost:1"), true},
      {"file:///etc/passwd", loopback, false},
      {"javascript:alert(1)", loopback, false},
      {"/usr/bin/xterm", loopback, false},
      {"ftp://consent.example/x", remote, false},
      {"https://", remote, false},
      {"not a url at all", remote, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkedConsentAddress(QString::fromLatin1(c.address), c.backend).has_value(), c.opens) << c.address;
  }
  // User info, query and fragment are dropped, as each can hold something private; scheme, host
  // and path remain.
  EXPECT_EQ(consentAddressForLog(QUrl("https://u:p@consent.example/a/b?state=s&code=c#f")), "https://consent.example/a/b");
}

TEST_F(OAuthCoordinatorTest, AnAddressTheBrowserMustNotOpenFailsAsAnInvalidResponse) {
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm"}) {
    server.route("/api/oura/oauth2/connect",
                 FakeHttpResponse{200, QByteArray::fromStdString(Json{{"url", address}}.dump())});
    ended = false;
    error = nullptr;
    startAndWaitForBrowser();
    ASSERT_TRUE(ended) << address;
    // A refused address is reported just like an absent one, and the launcher is never reached.
    EXPECT_TRUE(launched.empty()) << address;
    EXPECT_EQ(coordinator->errorCode(), QString("INVALID_RESPONSE")) << address;
    EXPECT_EQ(coordinator->errorMessage(), QString("No provider URL returned from backend")) << address;
  }
}

TEST(UrlProtocolRegistryTest, WritesTheDesktopEntryAndMakesItTheDefaultWhenXdgMimeExists) {
  QTemporaryDir dir;
  auto runner = std::make_shared<platform::FakeProcessRunner>();
  runner->setAvailablePrograms({"xdg-mime"});
  // This folder does not exist yet, so registering has to create it before writing the entry.
  const QString folder = dir.filePath("applications");
  ASSERT_TRUE(UrlProtocolRegistry(folder, "/opt/Vadavuv App/vadavuv", runner).registerProtocol());
  QFile entry(QDir(folder).filePath(UrlProtocolRegistry::desktopFileName()));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(entry.readAll());
  EXPECT_TRUE(text.contains("MimeType=x-scheme-handler/vadavuv;"));
  // The path contains a space and must be quoted to stay one argument; %u is the desktop entry
  // field that receives the link.
  EXPECT_TRUE(text.contains("Exec=\"/opt/Vadavuv App/vadavuv\" %u"));
  ASSERT_EQ(runner->calls().size(), 1);
  EXPECT_EQ(runner->calls()[0].arguments,
            (QStringList{"default", "vadavuv-url-handler.desktop", "x-scheme-handler/vadavuv"}));

  // With no xdg-mime available the entry is still written and the call succeeds; only the step
  // that sets the default is left out.
  auto bare = std::make_shared<platform::FakeProcessRunner>();
  EXPECT_TRUE(UrlProtocolRegistry(folder, "/usr/bin/vadavuv", bare).registerProtocol());
  EXPECT_TRUE(bare->calls().isEmpty());
}

}  // namespace
}  // namespace vadavuv::integrations
