#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThreadPool>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "http/backend_client.h"
#include "http/backend_reachability.h"
#include "http/cancel_token.h"
#include "http/http_client_error.h"
#include "http/request_log.h"
#include "http/session_token_source.h"
#include "support/event_driving.h"
#include "support/fake_http_server.h"
#include "support/manual_http_timers.h"

namespace vadavuv::http {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using test::FakeHttpResponse;
using test::FakeHttpServer;
using test::ManualHttpTimers;
using test::pumpUntil;

FakeHttpResponse heldAnswer() {
  FakeHttpResponse r;
  r.hold = true;
  return r;
}
FakeHttpResponse droppedAnswer() {
  FakeHttpResponse r;
  r.dropConnection = true;
  return r;
}
FakeHttpResponse hangingAnswer() {
  FakeHttpResponse r;
  r.hang = true;
  return r;
}
BackendClientOptions optionsFor(QUrl base) {
  BackendClientOptions options;
  options.baseUrl = std::move(base);
  return options;
}

// The session as the sign-in service keeps it: the refresh is a real request to its fake.
class FakeSessionTokens : public SessionTokenSource {
 public:
  FakeSessionTokens(QUrl signInService, std::optional<QString> token)
      : signIn_(optionsFor(std::move(signInService)), nullptr, nullptr), token_(std::move(token)) {}

  std::optional<QString> currentAccessToken() override {
    std::lock_guard lock(mutex_);
    return token_;
  }
  TokenRefreshOutcome refreshAccessToken() override {
    ++refreshes;
    HttpResponse answer;
    try {
      answer = signIn_.send(HttpRequest::post("/token", Json::object()));
    } catch (const HttpClientError&) {
      return TokenRefreshOutcome::unreachable;
    }
    std::lock_guard lock(mutex_);
    if (answer.status == 200) {
      token_ = QString::fromStdString(answer.jsonBody()->at("access_token").get<std::string>());
      return TokenRefreshOutcome::refreshed;
    }
    token_.reset();
    return TokenRefreshOutcome::refused;
  }

  std::atomic_int refreshes{0};

 private:
  BackendClient signIn_;
  std::mutex mutex_;
  std::optional<QString> token_;
};

class BackendClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend.start());
    ASSERT_TRUE(signIn.start());
    timers = std::make_shared<ManualHttpTimers>();
    makeClient(QStringLiteral("tok-1"));
  }

  void makeClient(std::optional<QString> token) {
    tokens = std::make_shared<FakeSessionTokens>(signIn.baseUrl(), std::move(token));
    BackendClientOptions options;
    options.baseUrl = backend.baseUrl();
    options.timers = timers;
    client = std::make_unique<BackendClient>(options, tokens, log);
  }
  // Retry waits pass at once; the request's own timers (connect, transfer, deadline, rate) wait
  // for the test.
  static bool isRequestTimer(milliseconds d) {
    const BackendClientOptions defaults;
    return d == defaults.connectTimeout || d == defaults.transferTimeout || d == defaults.requestDeadline ||
           d == defaults.rateWindow;
  }
  void fireRetryWaitsAtOnce() {
    timers->setFireAtOnce([](milliseconds d) { return !isRequestTimer(d); });
  }
  std::vector<milliseconds> retryWaits() const {
    std::vector<milliseconds> out;
    for (auto d : timers->started())
      if (!isRequestTimer(d)) out.push_back(d);
    return out;
  }

  FakeHttpServer backend;
  FakeHttpServer signIn;
  std::shared_ptr<ManualHttpTimers> timers;
  std::shared_ptr<RequestLogProvider> log = std::make_shared<RequestLogProvider>();
  std::shared_ptr<FakeSessionTokens> tokens;
  std::unique_ptr<BackendClient> client;
};

TEST_F(BackendClientTest, AnswersBelow500ReachTheCallerAndAreLoggedWithoutTheToken) {
  backend.route("/api/users/me", FakeHttpResponse{404, R"({"error":"no user"})"});
  const HttpResponse answer = client->send(HttpRequest::get("/api/users/me").withQuery("a b", "x+y"));
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.jsonBody()->at("error"), "no user");
  ASSERT_EQ(backend.requests().size(), 1u);
  EXPECT_EQ(backend.requests()[0].path, "/api/users/me?a%20b=x%2By");
  EXPECT_EQ(backend.requests()[0].headers.value("authorization"), "Bearer tok-1");

  ASSERT_EQ(log->size(), 1);
  const HttpRequestLog entry = log->logs()[0];
  EXPECT_EQ(entry.method, "GET");
  EXPECT_EQ(entry.url, backend.baseUrl().toString() + "/api/users/me?a%20b=x%2By");
  EXPECT_EQ(entry.statusCode, 404);
  EXPECT_FALSE(entry.errorMessage);
  EXPECT_TRUE(entry.durationMs);
  EXPECT_EQ(entry.requestHeaders.value("Authorization"), "Bearer ***");
  EXPECT_EQ(entry.responseHeaders->value("Content-Type"), "application/json");
  EXPECT_TRUE(client->reachability()->isReachable());

  // Signed out: no header at all.
  makeClient(std::nullopt);
  client->send(HttpRequest::get("/api/users/me"));
  EXPECT_FALSE(backend.requests().back().headers.contains("authorization"));
  for (const auto& e : log->logs())
    for (const auto& v : e.requestHeaders) EXPECT_FALSE(v.contains("tok-1"));
}

TEST_F(BackendClientTest, ServerErrorsAndLostConnectionsThrowAndMarkTheServiceUnreachableOnce) {
  backend.route("/busy", FakeHttpResponse{503, "down"});
  backend.route("/drop", droppedAnswer());
  backend.route("/ok", FakeHttpResponse{200, "{}"});
  std::vector<bool> changes;
  QObject::connect(client->reachability().get(), &BackendReachability::changed,
                   [&](bool reachable, const QString&) { changes.push_back(reachable); });

  try {
    client->send(HttpRequest::get("/busy"));
    ADD_FAILURE() << "a 503 is no answer";
  } catch (const HttpClientError& e) {
    EXPECT_EQ(e.kind(), HttpClientError::Kind::serverError);
    ASSERT_TRUE(e.response());
    EXPECT_EQ(e.response()->status, 503);
    EXPECT_EQ(e.response()->body, "down");
    EXPECT_TRUE(e.isUnreachable());
  }
  const HttpRequestLog entry = log->logs()[0];
  EXPECT_EQ(entry.statusCode, 503);
  ASSERT_TRUE(entry.errorMessage);
  EXPECT_TRUE(entry.errorMessage->startsWith("HTTP 503: ")) << entry.errorMessage->toStdString();

  try {
    client->send(HttpRequest::get("/drop"));
    ADD_FAILURE() << "a dropped connection is no answer";
  } catch (const HttpClientError& e) {
    EXPECT_EQ(e.kind(), HttpClientError::Kind::noConnection);
  }
  EXPECT_FALSE(log->logs()[0].statusCode);
  EXPECT_TRUE(log->logs()[0].errorMessage);
  EXPECT_FALSE(client->reachability()->isReachable());

  EXPECT_EQ(client->send(HttpRequest::get("/ok")).status, 200);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(BackendClientTest, A401RefreshesOnceAndRetriesWithTheNewToken) {
  backend.route("/api/data", [](const test::FakeHttpRequest& r) {
    return r.headers.value("authorization") == "Bearer tok-2" ? FakeHttpResponse{200, R"({"ok":true})"}
                                                              : FakeHttpResponse{401, R"({"error":"expired"})"};
  });
  signIn.route("/token", FakeHttpResponse{200, R"({"access_token":"tok-2"})"});
  const HttpResponse answer = client->send(HttpRequest::get("/api/data"));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(tokens->refreshes, 1);
  EXPECT_EQ(backend.requestsTo("/api/data").size(), 2u);

  // A refusal passes the 401 on and ends the session: later requests go without a token and
  // start no refresh.
  makeClient(QStringLiteral("tok-old"));
  signIn.route("/token", FakeHttpResponse{400, R"({"error":"invalid_grant"})"});
  EXPECT_EQ(client->send(HttpRequest::get("/api/data")).status, 401);
  EXPECT_EQ(tokens->refreshes, 1);
  EXPECT_FALSE(tokens->currentAccessToken());
  EXPECT_EQ(client->send(HttpRequest::get("/api/data")).status, 401);
  EXPECT_EQ(tokens->refreshes, 1);
  EXPECT_FALSE(backend.requests().back().headers.contains("authorization"));

  // An unreachable sign-in service keeps the session; after three failed refreshes in a row the
  // next 401 passes at once.
  makeClient(QStringLiteral("tok-old"));
  signIn.route("/token", FakeHttpResponse{502, "bad gateway"});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(client->send(HttpRequest::get("/api/data")).status, 401);
  EXPECT_EQ(tokens->refreshes, 3);
  EXPECT_EQ(tokens->currentAccessToken(), "tok-old");
}

TEST_F(BackendClientTest, ConcurrentUnauthorisedRequestsShareOneRefreshAndEachRetriesOnce) {
  backend.route("/api/data", [](const test::FakeHttpRequest& r) {
    return r.headers.value("authorization") == "Bearer tok-2" ? FakeHttpResponse{200, "{}"}
                                                              : FakeHttpResponse{401, "{}"};
  });
  // The refresh is answered only when the test says so, after all three have met their 401.
  signIn.route("/token", heldAnswer());
  std::vector<int> statuses(3, 0);
  std::vector<std::function<void()>> jobs;
  for (int i = 0; i < 3; ++i) jobs.push_back([&, i] { statuses[i] = client->send(HttpRequest::get("/api/data")).status; });

  std::vector<std::unique_ptr<QThread>> threads;
  for (const auto& job : jobs) threads.emplace_back(QThread::create(job));
  for (auto& t : threads) t->start();
  ASSERT_TRUE(pumpUntil([&] { return signIn.heldCount() == 1 && backend.requestsTo("/api/data").size() == 3; }));
  ASSERT_TRUE(signIn.releaseHeld(FakeHttpResponse{200, R"({"access_token":"tok-2"})"}));
  ASSERT_TRUE(pumpUntil([&] {
    return std::all_of(threads.begin(), threads.end(), [](const auto& t) { return t->isFinished(); });
  }));
  for (auto& t : threads) t->wait();

  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200}));
  EXPECT_EQ(signIn.requestsTo("/token").size(), 1u);
  EXPECT_EQ(tokens->refreshes, 1);
  EXPECT_EQ(backend.requestsTo("/api/data").size(), 6u);
}

TEST_F(BackendClientTest, ConcurrentRequestsMeetingARefusedRefreshEndTheSessionOnce) {
  backend.route("/api/data", FakeHttpResponse{401, "{}"});
  signIn.route("/token", heldAnswer());
  std::vector<int> statuses(3, 0);
  std::vector<std::unique_ptr<QThread>> threads;
  for (int i = 0; i < 3; ++i)
    threads.emplace_back(QThread::create([&, i] { statuses[i] = client->send(HttpRequest::get("/api/data")).status; }));
  for (auto& t : threads) t->start();
  ASSERT_TRUE(pumpUntil([&] { return signIn.heldCount() == 1 && backend.requestsTo("/api/data").size() == 3; }));
  signIn.releaseHeld(FakeHttpResponse{401, R"({"error":"refresh_token_not_found"})"});
  ASSERT_TRUE(pumpUntil([&] {
    return std::all_of(threads.begin(), threads.end(), [](const auto& t) { return t->isFinished(); });
  }));
  for (auto& t : threads) t->wait();
  EXPECT_EQ(statuses, (std::vector<int>{401, 401, 401}));
  EXPECT_EQ(tokens->refreshes, 1);
  EXPECT_EQ(backend.requestsTo("/api/data").size(), 3u);
}

TEST_F(BackendClientTest, RateLimitsAreRetriedAfterRetryAfterWithinTheirBudget) {
  fireRetryWaitsAtOnce();
  auto limited = [](QByteArray after) {
    FakeHttpResponse r{429, R"({"errorCode":"rateLimitExceeded"})"};
    if (!after.isEmpty()) r.headers = {{"Retry-After", after}};
    return r;
  };
  struct Case {
    std::vector<FakeHttpResponse> script;
    int status;
    size_t requests;
    std::vector<milliseconds> waits;
  };
  const std::vector<Case> cases = {
      {{limited("30"), limited("40"), FakeHttpResponse{200, "{}"}}, 200, 3, {seconds(30), seconds(40)}},
      // A fourth 429 is the caller's.
      {{limited("1")}, 429, 4, {seconds(1), seconds(1), seconds(1)}},
      // 60 + 50 fit the two minutes, 20 more would not.
      {{limited("60"), limited("50"), limited("20")}, 429, 3, {seconds(60), seconds(50)}},
      // No Retry-After: the default wait.
      {{limited(""), FakeHttpResponse{200, "{}"}}, 200, 2, {seconds(5)}},
      {{limited("500")}, 429, 1, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString path = QStringLiteral("/limited/%1").arg(n++);
    backend.routeSequence(path, c.script);
    timers = std::make_shared<ManualHttpTimers>();
    fireRetryWaitsAtOnce();
    makeClient(QStringLiteral("tok-1"));
    EXPECT_EQ(client->send(HttpRequest::get(path)).status, c.status) << path.toStdString();
    EXPECT_EQ(backend.requestsTo(path).size(), c.requests) << path.toStdString();
    EXPECT_EQ(retryWaits(), c.waits) << path.toStdString();
  }
}

TEST_F(BackendClientTest, PagesAreFollowedByTheirNextToken) {
  backend.route("/v2/usercollection/enhanced_tag", [](const test::FakeHttpRequest& r) {
    if (r.path.contains("next_token=p2")) return FakeHttpResponse{200, R"({"data":[3],"next_token":null})"};
    return FakeHttpResponse{200, R"({"data":[1,2],"next_token":"p2"})"};
  });
  const PagedResult all =
      client->fetchAllPages(HttpRequest::get("/v2/usercollection/enhanced_tag").withQuery("start_date", "2026-01-01"));
  EXPECT_TRUE(all.complete());
  EXPECT_EQ(all.pages, 2);
  ASSERT_EQ(all.items.size(), 3u);
  EXPECT_EQ(all.items[2], 3);
  const auto sent = backend.requestsTo("/v2/usercollection/enhanced_tag");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].path, "/v2/usercollection/enhanced_tag?start_date=2026-01-01&next_token=p2");

  // A list that names the same page again, or a failing page, is not complete.
  backend.route("/loop", FakeHttpResponse{200, R"({"data":[1],"next_token":"same"})"});
  const PagedResult loop = client->fetchAllPages(HttpRequest::get("/loop"));
  EXPECT_FALSE(loop.complete());
  EXPECT_EQ(loop.pages, 2);
  backend.routeSequence("/gone", {FakeHttpResponse{200, R"({"data":[1],"next_token":"x"})"}, FakeHttpResponse{404, "{}"}});
  const PagedResult gone = client->fetchAllPages(HttpRequest::get("/gone"));
  EXPECT_FALSE(gone.complete());
  EXPECT_EQ(gone.lastResponse.status, 404);
  EXPECT_EQ(gone.items.size(), 1u);
}

TEST_F(BackendClientTest, AConnectionThatIsNotMadeEndsAtTheConnectTimer) {
  test::NeverConnectingPort port;
  ASSERT_TRUE(port.isReady());
  BackendClientOptions options;
  options.baseUrl = port.baseUrl();
  options.timers = timers;
  BackendClient unreachable(options, nullptr, log);
  std::optional<HttpClientError::Kind> kind;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    try {
      unreachable.send(HttpRequest::get("/api/users/me"));
    } catch (const HttpClientError& e) {
      kind = e.kind();
    }
  }));
  worker->start();
  ASSERT_TRUE(pumpUntil([&] { return timers->pendingCount(seconds(20)) == 1; }));
  timers->advance(seconds(20));
  ASSERT_TRUE(pumpUntil([&] { return worker->isFinished(); }));
  worker->wait();
  EXPECT_EQ(kind, HttpClientError::Kind::connectTimeout);
  EXPECT_FALSE(unreachable.reachability()->isReachable());
}

TEST_F(BackendClientTest, AHangingAnswerEndsAtTheTransferTimerOrWhenCancelled) {
  backend.route("/hang", hangingAnswer());
  auto runHanging = [&](const HttpRequest& request, const std::function<void()>& end) {
    std::optional<HttpClientError::Kind> kind;
    const size_t before = backend.requestsTo("/hang").size();
    const int connectsBefore = timers->startedCount(seconds(20));
    std::unique_ptr<QThread> worker(QThread::create([&] {
      try {
        client->send(request);
      } catch (const HttpClientError& e) {
        kind = e.kind();
      }
    }));
    worker->start();
    // Sent on a new connection (the cut one is gone) and connected: only the transfer timer is left.
    EXPECT_TRUE(pumpUntil([&] {
      return backend.requestsTo("/hang").size() == before + 1 && timers->startedCount(seconds(20)) >= connectsBefore + 1 &&
             timers->pendingCount(seconds(20)) == 0;
    }));
    EXPECT_TRUE(pumpUntil([&] {
      end();
      return worker->isFinished();
    }));
    worker->wait();
    return kind;
  };
  EXPECT_EQ(runHanging(HttpRequest::get("/hang"), [&] { timers->advance(seconds(120)); }),
            HttpClientError::Kind::transferTimeout);

  HttpRequest cancellable = HttpRequest::get("/hang");
  cancellable.cancel = std::make_shared<CancelToken>();
  EXPECT_EQ(runHanging(cancellable, [&] { cancellable.cancel->cancel(); }), HttpClientError::Kind::cancelled);
  // A cancelled token refuses new requests at once.
  EXPECT_THROW(client->send(cancellable), HttpClientError);
}

TEST_F(BackendClientTest, AnAnswerLargerThanItsCapIsRefused) {
  backend.route("/big", FakeHttpResponse{200, QByteArray(4096, 'x'), "application/octet-stream"});
  HttpRequest request = HttpRequest::get("/big");
  request.maxBodyBytes = 1024;
  try {
    client->send(request);
    ADD_FAILURE() << "the answer passes its cap";
  } catch (const HttpClientError& e) {
    EXPECT_EQ(e.kind(), HttpClientError::Kind::tooLarge);
    EXPECT_FALSE(e.isUnreachable());
  }
  request.maxBodyBytes = 4096;
  EXPECT_EQ(client->send(request).body.size(), 4096);
}

// Once the application object is being destroyed, no queued call or timer reaches a pooled thread:
// a request cancelled then must still end, or the exit waits for the pool for ever. The child
// below leaves such a request waiting and cancels it only when the destruction has begun.
// Runs one of the disabled child tests below in a process of its own, to its exit; `guardMs`
// only turns a hang into a failure.
void expectChildExitsCleanly(const char* test, int guardMs, const char* whenItHangs) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The child ends on purpose with its server, a client and a request on a pooled thread still
  // there: a leak check at its exit would find them, not a fault.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("ASAN_OPTIONS"),
                     environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", QStringLiteral("--gtest_filter=BackendClientExit.%1").arg(QLatin1String(test))});
  ASSERT_TRUE(child.waitForStarted());
  const bool ended = child.waitForFinished(guardMs);
  if (!ended) child.kill();
  ASSERT_TRUE(ended) << whenItHangs;
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  EXPECT_TRUE(child.readAllStandardOutput().contains("[  PASSED  ] 1 test"));
}

TEST(BackendClientExit, ARequestCancelledWhileTheApplicationClosesDoesNotHoldUpTheExit) {
  // The child ends at once when the cancel reaches it.
  expectChildExitsCleanly("DISABLED_Child", 60000, "the child still waits for its cancelled request");
}

TEST(BackendClientExit, DISABLED_Child) {
  // Kept for the rest of the process: its held connection must stay open while the app closes.
  auto* server = new FakeHttpServer;
  ASSERT_TRUE(server->start());
  server->route("/hang", hangingAnswer());
  auto client = std::make_shared<BackendClient>(optionsFor(server->baseUrl()), nullptr, nullptr);
  HttpRequest request = HttpRequest::get("/hang");
  request.cancel = std::make_shared<CancelToken>();
  QThreadPool::globalInstance()->start([client, request] {
    try {
      client->send(request);
    } catch (const HttpClientError&) {
    }
  });
  ASSERT_TRUE(pumpUntil([&] { return server->requestsTo("/hang").size() == 1; }));
  std::thread([cancel = request.cancel] {
    while (!QCoreApplication::closingDown()) std::this_thread::yield();
    cancel->cancel();
  }).detach();
}

// The network helper threads still running, by the name Qt gives them (Linux keeps 15 bytes).
int networkHelperThreads() {
  int count = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind("QNetworkAccess", 0) == 0) ++count;
  }
  return count;
}

// Deleted with the application's children, after its event dispatcher: a network manager whose
// helper thread runs still would be stopped only later, by Qt's clean-up of the thread's data.
class ExitProbe : public QObject {
 public:
  using QObject::QObject;
  ~ExitProbe() override {
    // The helper ends within moments of its manager; the guard only turns a hang into a failure.
    const QDeadlineTimer guard(30000);
    while (networkHelperThreads() > 0) {
      if (guard.hasExpired()) {
        std::fputs("a network manager's helper thread outlives the application's children\n", stderr);
        std::_Exit(3);
      }
      std::this_thread::yield();
    }
  }
};

// A request sent on the application's own thread (as the planning page's exports are) leaves that
// thread a network manager; the application's exit must stop its helper thread while the
// application is still whole.
TEST(BackendClientExit, TheApplicationThreadsManagerEndsBeforeTheApplicationGoes) {
  // The child ends at once, or after its own 30 s guard.
  expectChildExitsCleanly("DISABLED_ApplicationThreadChild", 90000, "the child did not end");
}

TEST(BackendClientExit, DISABLED_ApplicationThreadChild) {
  auto* server = new FakeHttpServer(QCoreApplication::instance());
  ASSERT_TRUE(server->start());
  server->route("/ok", FakeHttpResponse{200, R"({"ok":true})"});
  BackendClient client(optionsFor(server->baseUrl()), nullptr, nullptr);
  EXPECT_EQ(client.send(HttpRequest::get("/ok")).status, 200);
  EXPECT_EQ(networkHelperThreads(), 1);
  new ExitProbe(QCoreApplication::instance());
}

TEST(RequestLogProviderTest, KeepsTheNewest1000AndUpdatesById) {
  RequestLogProvider log;
  for (int i = 0; i < 1001; ++i) {
    HttpRequestLog e;
    e.id = QString::number(i);
    e.method = "GET";
    log.addLog(e);
  }
  EXPECT_EQ(log.size(), 1000);
  EXPECT_EQ(log.logs().front().id, "1000");
  EXPECT_EQ(log.logs().back().id, "1");
  EXPECT_FALSE(log.find("0"));
  log.updateLog("0", HttpRequestLog{});  // dropped: nothing happens
  log.updateLog("5", log.find("5")->copyWith(12, std::nullopt, 200));
  EXPECT_EQ(log.find("5")->statusCode, 200);
  EXPECT_EQ(log.find("5")->durationMs, 12);
  EXPECT_EQ(log.find("5")->method, "GET");
  EXPECT_EQ(maskAuthorization("Bearer secret"), "Bearer ***");
  EXPECT_EQ(maskAuthorization("secret"), "***");
}

}  // namespace
}  // namespace vadavuv::http
