// What a hostile or broken peer can do to the backend client: answers nested or sized past the
// document bounds, bodies cut off or trickling, a Retry-After whose timer fires early, and a run
// cancelled while its request hangs. Every case runs the real client against the loopback server.
#include <gtest/gtest.h>

#include <QThread>

#include <optional>

#include "http/backend_client.h"
#include "http/cancel_token.h"
#include "http/garmin_data_path.h"
#include "http/http_client_error.h"
#include "http/request_log.h"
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

QByteArray nested(int depth, const QByteArray& inner = "1") {
  return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

class BackendClientBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend.start());
    BackendClientOptions options;
    options.baseUrl = backend.baseUrl();
    options.timers = timers;
    client = std::make_unique<BackendClient>(options, nullptr, std::make_shared<RequestLogProvider>());
  }

  // Sends on a worker thread (the client blocks) while this thread serves the loopback server;
  // `drive` runs between event rounds until the request has ended.
  std::optional<HttpClientError> sendFailing(const HttpRequest& request, const std::function<void()>& drive) {
    std::optional<HttpClientError> failure;
    std::optional<int> status;
    std::unique_ptr<QThread> worker(QThread::create([&] {
      try {
        status = client->send(request).status;
      } catch (const HttpClientError& e) {
        failure = e;
      }
    }));
    worker->start();
    EXPECT_TRUE(pumpUntil([&] {
      drive();
      return worker->isFinished();
    }));
    worker->wait();
    EXPECT_FALSE(status) << "answered with status " << status.value_or(0);
    return failure;
  }

  FakeHttpServer backend;
  std::shared_ptr<ManualHttpTimers> timers = std::make_shared<ManualHttpTimers>();
  std::unique_ptr<BackendClient> client;
};

TEST_F(BackendClientBoundsTest, AnswersPastTheDocumentBoundsAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    QByteArray body;
    const char* reason;  // empty: read
  };
  const Case cases[] = {
      {"100,000 deep", nested(100000), "nested deeper than 64 levels"},
      {"65 deep", nested(65), "nested deeper than 64 levels"},
      {"64 deep", nested(64), ""},
      {"deep inside an object", "{\"timeOffsetHeartRateSamples\":" + nested(5000) + "}", "nested deeper than 64 levels"},
      {"not JSON", "{\"a\":", "not valid JSON"},
      {"empty", "", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend.route("/api/users/me", FakeHttpResponse{200, c.body});
    const HttpResponse answer = client->send(HttpRequest::get("/api/users/me"));
    const auto read = answer.readJsonBody();
    EXPECT_EQ(answer.jsonBody().has_value(), QByteArray(c.reason).isEmpty());
    if (QByteArray(c.reason).isEmpty()) {
      ASSERT_TRUE(read.isSuccess()) << read.error().message;
    } else {
      ASSERT_TRUE(read.isFailure());
      EXPECT_EQ(read.error().message.rfind(c.reason, 0), 0u) << read.error().message;
    }
  }

  // A page of a list that nests too deep ends the walk as not complete, with what came before.
  backend.routeSequence("/v2/usercollection/heartrate",
                        {FakeHttpResponse{200, R"({"data":[1],"next_token":"p2"})"},
                         FakeHttpResponse{200, "{\"data\":" + nested(100000) + "}"}});
  const PagedResult pages = client->fetchAllPages(HttpRequest::get("/v2/usercollection/heartrate"));
  EXPECT_FALSE(pages.complete());
  EXPECT_EQ(pages.items.size(), 1u);
}

TEST_F(BackendClientBoundsTest, AGarminFileNestedTooDeepIsRefusedByNameAndTheNextFileIsRead) {
  backend.route("/api/garmin/data/daily_1.json",
                FakeHttpResponse{200, "{\"summaryId\":\"d1\",\"timeOffsetHeartRateSamples\":" + nested(100000) + "}"});
  backend.route("/api/garmin/data/daily_2.json", FakeHttpResponse{200, R"({"summaryId":"d2"})"});
  try {
    fetchGarminDataObject(*client, QStringLiteral("daily_1.json"));
    ADD_FAILURE() << "a file nested 100,000 deep was read";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "the Garmin file daily_1.json could not be read: nested deeper than 64 levels");
  }
  EXPECT_EQ(fetchGarminDataObject(*client, QStringLiteral("daily_2.json"))->at("summaryId"), "d2");
}

TEST_F(BackendClientBoundsTest, ABodyCutOffByAClosedConnectionIsAFailedRequestNotAnAnswer) {
  struct Case {
    const char* name;
    int status;
  };
  for (const Case& c : {Case{"a FIT download", 200}, Case{"a refusal", 404}}) {
    SCOPED_TRACE(c.name);
    FakeHttpResponse cut{c.status, QByteArray(100, 'x'), "application/octet-stream"};
    cut.contentLength = 8000;
    cut.closeAfterAnswer = true;
    backend.route("/api/garmin/file/a.fit", cut);
    try {
      const HttpResponse answer = client->send(HttpRequest::get("/api/garmin/file/a.fit"));
      ADD_FAILURE() << "100 of 8000 bytes taken as an answer of " << answer.body.size() << " bytes";
    } catch (const HttpClientError& e) {
      EXPECT_EQ(e.kind(), HttpClientError::Kind::noConnection);
      EXPECT_TRUE(e.isUnreachable());
      EXPECT_TRUE(e.message().contains("ended before it was complete")) << e.message().toStdString();
      EXPECT_FALSE(e.response());
    }
  }
  // A whole answer on a connection closed after it stays an answer.
  FakeHttpResponse whole{200, QByteArray(100, 'x'), "application/octet-stream"};
  whole.closeAfterAnswer = true;
  backend.route("/api/garmin/file/b.fit", whole);
  EXPECT_EQ(client->send(HttpRequest::get("/api/garmin/file/b.fit")).body.size(), 100);
}

TEST_F(BackendClientBoundsTest, ABodyThatTricklesFailsAtTheMinimumRateAndOneThatNeverEndsAtTheDeadline) {
  FakeHttpResponse endless{200, "{", "application/json"};
  endless.contentLength = 64 * 1024 * 1024;
  endless.stayOpen = true;
  backend.route("/api/users/me", endless);
  const milliseconds window = BackendClientOptions{}.rateWindow;
  ASSERT_GE(BackendClientOptions{}.minimumBytesPerWindow, 2);

  // One byte each 30 s: the first window that brings too little ends it.
  bool started = false;
  const auto slow = sendFailing(HttpRequest::get("/api/users/me"), [&] {
    if (!started && timers->pendingCount(window) == 1 && backend.openCount() == 1) {
      started = true;
      backend.sendMore("[");
      timers->advance(seconds(30));
      backend.sendMore("1");
      timers->advance(window - seconds(30));
    }
  });
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->kind(), HttpClientError::Kind::transferTimeout);
  EXPECT_TRUE(slow->isUnreachable());
  EXPECT_TRUE(slow->message().contains("too slowly")) << slow->message().toStdString();

  ASSERT_TRUE(pumpUntil([&] { return backend.openCount() == 0; }));

  // A peer that keeps up the rate (here: no rate asked, no transfer time) but never ends: the
  // deadline ends it.
  BackendClientOptions patient;
  patient.baseUrl = backend.baseUrl();
  patient.timers = timers;
  patient.transferTimeout = std::chrono::hours(1);
  patient.minimumBytesPerWindow = 0;
  client = std::make_unique<BackendClient>(patient, nullptr, nullptr);
  bool advanced = false;
  const auto endlessFailure = sendFailing(HttpRequest::get("/api/users/me"), [&] {
    if (!advanced && backend.openCount() == 1 && timers->pendingCount(window) == 1) {
      advanced = true;
      timers->advance(patient.requestDeadline);
    }
  });
  ASSERT_TRUE(endlessFailure);
  EXPECT_EQ(endlessFailure->kind(), HttpClientError::Kind::transferTimeout);
  EXPECT_TRUE(endlessFailure->message().contains("did not finish its answer within 300 s"))
      << endlessFailure->message().toStdString();
}

// A coarse timer may fire up to 5 % early: these fire at 95 % of every wait.
class EarlyTimers : public ManualHttpTimers {
 public:
  std::unique_ptr<HttpTimer> start(Delay delay, QObject* context, std::function<void()> fire) override {
    const Delay early = delay > seconds(1) ? delay * 95 / 100 : delay;
    return ManualHttpTimers::start(early, context, std::move(fire));
  }
};

TEST_F(BackendClientBoundsTest, ARetryAfterIsNeverRetriedBeforeTheServerAsked) {
  auto early = std::make_shared<EarlyTimers>();
  // Every wait before a retry passes at once; the request's own timers never do.
  early->setFireAtOnce([](milliseconds d) { return d < seconds(5); });
  BackendClientOptions options;
  options.baseUrl = backend.baseUrl();
  options.timers = early;
  BackendClient impatient(options, nullptr, nullptr);
  std::vector<milliseconds> askedAt;
  FakeHttpResponse limited{429, R"({"errorCode":"rateLimitExceeded"})"};
  limited.headers = {{"Retry-After", "3"}};
  int calls = 0;
  backend.route("/api/oura/proxy/v2/usercollection/sleep", [&](const test::FakeHttpRequest&) {
    askedAt.push_back(early->now());
    return ++calls == 1 ? limited : FakeHttpResponse{200, "{}"};
  });
  EXPECT_EQ(impatient.send(HttpRequest::get("/api/oura/proxy/v2/usercollection/sleep")).status, 200);
  ASSERT_EQ(askedAt.size(), 2u);
  EXPECT_GE(askedAt[1] - askedAt[0], seconds(3));
}

TEST_F(BackendClientBoundsTest, ARequestOfACancelledRunEndsAtOnceWhateverItsOwnToken) {
  FakeHttpResponse hang;
  hang.hang = true;
  backend.route("/api/polar/proxy/v3/exercises", hang);
  auto run = std::make_shared<CancelToken>();
  std::optional<HttpClientError::Kind> kind;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    const ScopedThreadCancel scoped(run);
    try {
      client->send(HttpRequest::get("/api/polar/proxy/v3/exercises"));
    } catch (const HttpClientError& e) {
      kind = e.kind();
    }
  }));
  worker->start();
  ASSERT_TRUE(pumpUntil([&] { return backend.requestsTo("/api/polar/proxy/v3/exercises").size() == 1; }));
  run->cancel();
  // No timer is moved: only the cancel can end the wait.
  ASSERT_TRUE(pumpUntil([&] { return worker->isFinished(); }));
  worker->wait();
  EXPECT_EQ(kind, HttpClientError::Kind::cancelled);
  EXPECT_FALSE(threadCancelToken());

  // A request started on the thread after the cancel never goes out.
  std::unique_ptr<QThread> later(QThread::create([&] {
    const ScopedThreadCancel scoped(run);
    try {
      client->send(HttpRequest::get("/api/polar/proxy/v3/exercises"));
      kind.reset();
    } catch (const HttpClientError& e) {
      kind = e.kind();
    }
  }));
  later->start();
  later->wait();
  EXPECT_EQ(kind, HttpClientError::Kind::cancelled);
  EXPECT_EQ(backend.requestsTo("/api/polar/proxy/v3/exercises").size(), 1u);
}

}  // namespace
}  // namespace vadavuv::http
