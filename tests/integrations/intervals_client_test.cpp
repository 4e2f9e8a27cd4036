// The Intervals.icu client against the loopback server: paths, the Basic key, statuses, shapes,
// 429 waits, hangs and drops; and the keyring entries of the credentials.
#include "integrations/intervals/intervals_api_client.h"
#include "integrations/intervals/intervals_athlete_id.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "platform/secure_credential_store.h"
#include "support/fake_http_server.h"
#include "support/manual_http_timers.h"
#include "vadavuv_config/vadavuv_config.h"

namespace vadavuv::integrations {
namespace {

using test::FakeHttpResponse;
using test::FakeHttpServer;

// Calls a real IntervalsApiClient against an in-process HTTP server and checks both the requests
// that arrive and the result that comes back. SetUp starts the server first, because its base URL
// becomes the client's site, and builds the client last from the finished options. A test routes
// an answer, calls the client, then reads the recorded requests or the error text. Where a test
// needs another athlete id, site or set of timers, it builds a further client from the same
// options. The tests at the end leave the network and cover the configured site address and the
// credential storage.
class IntervalsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    options.siteUrl = server.baseUrl();
    // The fixture keeps its own reference to the timers it hands over, which is how a test can
    // count the waits that were started.
    options.timers = timers;
    // Retry waits pass at once on the manual clock; connect and transfer times never run out.
    timers->setFireAtOnce([](std::chrono::milliseconds d) { return d.count() < 20000; });
    // The routes in the tests below carry this athlete id in their paths, so changing i42 here
    // means changing them too.
    client = IntervalsApiClient::withCredentials(QStringLiteral("s3cret key"), QStringLiteral("i42"), options);
  }

  // Declared before the client and so destroyed after it, because members are destroyed in reverse
  // order.
  FakeHttpServer server;
  std::shared_ptr<test::ManualHttpTimers> timers = std::make_shared<test::ManualHttpTimers>();
  IntervalsClientOptions options;
  std::unique_ptr<IntervalsApiClient> client;
};

TEST_F(IntervalsClientTest, SendsTheKeyAsBasicAuthAndTheDatesAsDays) {
  server.route("/api/v1/athlete/i42/activities", FakeHttpResponse{200, R"([{"id":"a1"},{"id":"a2"}])"});
  // The times of day must vanish from the query and the year must keep four digits, so 987 goes
  // out as 0987. The first date is the later one here, and the client sends the two as given
  // without swapping them.
  const IntervalsResult listed = client->listActivities(QDateTime(QDate(2024, 3, 7), QTime(23, 30)),
                                                        QDateTime(QDate(987, 1, 2), QTime(0, 0)));
  ASSERT_TRUE(listed.isSuccess()) << listed.error().message.toStdString();
  EXPECT_EQ(listed.value().size(), 2u);
  ASSERT_EQ(server.requests().size(), 1u);
  const auto& request = server.requests()[0];
  EXPECT_EQ(request.path, "/api/v1/athlete/i42/activities?oldest=2024-03-07&newest=0987-01-02");
  // The user name is the fixed word API_KEY and the user's key is the password; the two are joined
  // by a colon before the Base64 step.
  EXPECT_EQ(request.headers.value("authorization"), "Basic " + QByteArray("API_KEY:s3cret key").toBase64());
}

// The athlete id and the activity id come from the user and the service: an id of another form
// sends nothing (the key would go to another path), and every path piece is percent-encoded.
TEST_F(IntervalsClientTest, AnAthleteIdOfAnotherFormSendsNothingAndPathPiecesAreEncoded) {
  // Every path gets a good answer, so a request that ought not to leave is recorded and counted
  // instead of failing for another reason.
  server.routePrefix("/", [](const test::FakeHttpRequest&) { return FakeHttpResponse{200, "[]"}; });
  struct Case {
    const char* athlete;
    bool sent;
  };
  // The first three ids would change the path, the fragment or the query of the URL. Plain digits
  // are accepted as well as digits after an i.
  for (const Case& c : {Case{"i1/../../../other", false}, Case{"i1#frag", false}, Case{"i1?x=1", false},
                        Case{"i 1", false}, Case{"", false}, Case{"x42", false}, Case{"i42", true}, Case{"42", true}}) {
    SCOPED_TRACE(c.athlete);
    // The server's list keeps growing over the loop, so the difference counts: one listing and one
    // credentials check make 2, or 0 for a refused id.
    const std::size_t before = server.requests().size();
    auto other = IntervalsApiClient::withCredentials(QStringLiteral("key"), QString::fromLatin1(c.athlete), options);
    const IntervalsResult listed = other->listWellness(QDateTime(QDate(2024, 3, 7), QTime(0, 0)),
                                                       QDateTime(QDate(2024, 3, 8), QTime(0, 0)));
    const IntervalsResult valid = other->validateCredentials();
    EXPECT_EQ(listed.isSuccess(), c.sent);
    EXPECT_EQ(server.requests().size() - before, c.sent ? 2u : 0u);
    if (!c.sent) {
      EXPECT_EQ(listed.error().message, intervalsAthleteIdFormText());
      EXPECT_EQ(valid.error().message, intervalsAthleteIdFormText());
    } else {
      // The credentials check ran last, and its path is the athlete itself with nothing after it.
      // The id goes out as typed: 42 does not become i42.
      EXPECT_EQ(server.requests().back().path, QStringLiteral("/api/v1/athlete/") + QLatin1String(c.athlete));
    }
  }
  // Only the path matters here, so the result is dropped. The slashes become %2F and the hash %23,
  // which keeps the whole id one piece of the path.
  client->getActivityStreams(QStringLiteral("a1/../x#y"));
  EXPECT_EQ(server.requests().back().path, "/api/v1/activity/a1%2F..%2Fx%23y/streams");
}

TEST_F(IntervalsClientTest, StatusesAndShapesBecomeTheirTexts) {
  struct Case {
    FakeHttpResponse answer;
    const char* text;
  };
  // A listing takes 200 alone, so a 201 with a proper empty array is still a failure. The 500 row
  // loses its number in the text while the 503 row keeps it. The rows with status 200 fail on the
  // body instead: first its outer shape, then an item's shape, then the syntax.
  const Case cases[] = {
      {{401, "{}"}, "HTTP 401: Unauthorized"},
      {{404, "{}"}, "HTTP 404: Not Found"},
      {{201, "[]"}, "HTTP 201: Created"},
      {{500, "{}"}, "Server error"},
      {{503, "{}"}, "HTTP 503: Service Unavailable"},
      {{200, R"({"id":"a1"})"}, "Failed to list activities: the answer is not a JSON array"},
      {{200, R"([1])"}, "Failed to list activities: an item of the answer is not a JSON object"},
      {{200, "not json"}, "Failed to list activities: the answer is not JSON"},
      {[] {
         FakeHttpResponse drop;
         drop.dropConnection = true;
         return drop;
       }(),
       "Connection error - check your internet connection"},
  };
  for (const Case& c : cases) {
    // Replaces the previous row's answer on the same path; the same client goes through the whole
    // table.
    server.route("/api/v1/athlete/i42/activities", c.answer);
    const IntervalsResult r = client->listActivities(QDateTime::currentDateTime(), QDateTime::currentDateTime());
    ASSERT_TRUE(r.isFailure()) << c.text;
    EXPECT_EQ(r.error().message, QString::fromLatin1(c.text));
  }
  // The 401 was the first row, and eight other failures have followed it, so the flag outlasts the
  // call that set it.
  EXPECT_TRUE(client->sawUnauthorized());

  // A server that never answers: the transfer time runs out.
  FakeHttpResponse hang;
  hang.hang = true;
  server.route("/api/v1/athlete/i42/events", hang);
  auto impatient = std::make_shared<test::ManualHttpTimers>();
  // Fires the two-minute timer and no other, so the error can only come from that limit, and the
  // test does not wait for it.
  impatient->setFireAtOnce([](std::chrono::milliseconds d) { return d.count() == 120000; });
  options.timers = impatient;
  auto hanging = IntervalsApiClient::withCredentials("k", "i42", options);
  EXPECT_EQ(hanging->listEvents(QDateTime::currentDateTime(), QDateTime::currentDateTime()).error().message,
            "Request timeout - the server took too long to respond");
  // The same time run out before a body was out is the send's, not the answer's: a peer that
  // takes the connection but reads nothing, and a body larger than the connection can hold.
  QTcpServer deaf;
  ASSERT_TRUE(deaf.listen(QHostAddress::LocalHost));
  IntervalsClientOptions toDeaf = options;
  toDeaf.siteUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(deaf.serverPort()));
  auto uploading = IntervalsApiClient::withCredentials("k", "i42", toDeaf);
  // The name goes into the JSON body at one byte a letter, which makes the body a little over 24
  // MiB.
  const QString hugeName(24 * 1024 * 1024, QLatin1Char('a'));
  EXPECT_EQ(uploading->createWorkout(hugeName, "Ride", "t1", std::nullopt, std::nullopt).error().message,
            "Upload timeout - failed to send the request");

  // A server that answers a secure connection's greeting in plain text: the secure connection
  // fails, told as the certificate's.
  QTcpServer plain;
  ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
  QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
    // One signal may stand for several waiting connections, hence the loop. disconnectFromHost
    // lets the written bytes go out before it closes.
    while (QTcpSocket* socket = plain.nextPendingConnection()) {
      socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
      socket->disconnectFromHost();
    }
  });
  IntervalsClientOptions secure = options;
  secure.siteUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(plain.serverPort()));
  // Back to the fixture's timers: with the impatient ones the 120000 ms limit would fire at once
  // and could hide the handshake failure behind a timeout.
  secure.timers = timers;
  auto tls = IntervalsApiClient::withCredentials("k", "i42", secure);
  EXPECT_EQ(tls->listEvents(QDateTime::currentDateTime(), QDateTime::currentDateTime()).error().message,
            "SSL certificate error");
}

TEST_F(IntervalsClientTest, OperationsOwnSpecialStatusesAndCreatesAcceptCreated) {
  // A 404 or 401 on these paths gets a text of the operation's own, in place of the general "HTTP
  // 404: Not Found" that a listing gives.
  server.route("/api/v1/activity/a1/streams", FakeHttpResponse{404, "{}"});
  server.route("/api/v1/athlete/i42/workouts/7", FakeHttpResponse{404, "{}"});
  server.route("/api/v1/athlete/i42", FakeHttpResponse{401, "{}"});
  server.route("/api/v1/athlete/i42/workouts", FakeHttpResponse{201, R"({"id":9})"});
  server.route("/api/v1/athlete/i42/events", FakeHttpResponse{201, R"({"id":10})"});
  EXPECT_EQ(client->getActivityStreams("a1").error().message, "Activity streams not found");
  EXPECT_EQ(client->getWorkout(7).error().message, "Workout not found");
  EXPECT_EQ(client->validateCredentials().error().message, "Invalid API key or athlete ID");

  ASSERT_TRUE(client->createWorkout("Tempo", "Ride", "t1", std::nullopt, std::nullopt).isSuccess());
  // The whole object is compared, so the two empty optionals must be left out of the body; sent as
  // null they would fail this check.
  EXPECT_EQ(Json::parse(server.requestsTo("/api/v1/athlete/i42/workouts").back().body),
            (Json{{"name", "Tempo"}, {"type", "Ride"}, {"external_id", "t1"}}));
  // The 9 is the id of a workout and travels as plan_workout_id, while the 10 checked below is the
  // new event's id from the answer.
  const IntervalsResult event = client->createEvent("2025-03-09T07:05:00", "2025-03-09T08:05:00", "p1", 9);
  ASSERT_TRUE(event.isSuccess());
  EXPECT_EQ(event.value().at("id"), 10);
  EXPECT_EQ(Json::parse(server.requestsTo("/api/v1/athlete/i42/events").back().body).at("plan_workout_id"), 9);
}

TEST_F(IntervalsClientTest, A429WaitsForItsRetryAfter) {
  FakeHttpResponse limited{429, "{}"};
  limited.headers = {{"Retry-After", "7"}};
  server.routeSequence("/api/v1/athlete/i42/wellness", {limited, FakeHttpResponse{200, "[]"}});
  ASSERT_TRUE(client->listWellness(QDateTime::currentDateTime(), QDateTime::currentDateTime()).isSuccess());
  // The header counts seconds, so 7 becomes one timer of 7000 ms. That is below the fixture's
  // 20000 ms bound and fires at once.
  EXPECT_EQ(timers->startedCount(std::chrono::milliseconds(7000)), 1);
  EXPECT_EQ(server.requestsTo("/api/v1/athlete/i42/wellness").size(), 2u);

  // Now the path answers 429 every time: the retries must come to an end and hand back the status
  // as the error.
  server.route("/api/v1/athlete/i42/sport-settings", limited);
  EXPECT_EQ(client->getSportSettings().error().message, "HTTP 429: Too Many Requests");
}

TEST_F(IntervalsClientTest, AnAnswerNestedTooDeepIsRefusedWithItsReasonAndTheNextOneIsRead) {
  // The brackets balance, so the answer is valid JSON and its depth is the sole reason to refuse
  // it. A reader that recurses without a limit could exhaust the stack on it.
  const QByteArray zones = QByteArray(100000, '[') + QByteArray(100000, ']');
  server.routeSequence("/api/v1/athlete/i42/sport-settings",
                       {FakeHttpResponse{200, R"([{"types":["Ride"],"hr_zones":)" + zones + "}]"},
                        FakeHttpResponse{200, R"([{"types":["Ride"],"hr_zones":[120,140]}])"}});
  const IntervalsResult refused = client->getSportSettings();
  ASSERT_TRUE(refused.isFailure());
  EXPECT_EQ(refused.error().message, "Failed to get sport settings: the answer could not be read: nested deeper than 64 levels");
  // The same client reads the second answer of the sequence, so a refusal leaves nothing behind
  // that spoils later calls.
  const IntervalsResult next = client->getSportSettings();
  ASSERT_TRUE(next.isSuccess()) << next.error().message.toStdString();
  EXPECT_EQ(next.value().size(), 1u);
}

TEST_F(IntervalsClientTest, TheSiteComesFromTheConfiguration) {
  qputenv("VADAVUV_INTERVALS_BASE_URL", "http://127.0.0.1:9/");
  const VadavuvConfig config = VadavuvConfig::load(QString());
  // The environment belongs to the whole process, so the variable goes as soon as the
  // configuration is loaded, or later tests would see it.
  qunsetenv("VADAVUV_INTERVALS_BASE_URL");
  EXPECT_EQ(IntervalsClientOptions::fromConfig(config).siteUrl, QUrl("http://127.0.0.1:9/"));
  EXPECT_EQ(VadavuvConfig::defaults().intervalsBaseUrl, "https://intervals.icu");
}

// A keyring that cannot be asked.
class UnreadableCredentialStore : public platform::SecureCredentialStore {
 public:
  // A failure differs from a success that holds no value, which is how a store says that an entry
  // is absent.
  Result<std::optional<QString>, QString> read(const QString&) override { return Failure<QString>{"locked"}; }
  Result<void, QString> write(const QString&, const QString&) override { return Failure<QString>{"locked"}; }
  Result<void, QString> remove(const QString&) override { return Failure<QString>{"locked"}; }
};

TEST(IntervalsCredentials, BothEntriesOrNoneAndTheRejectionEndsWithANewKey) {
  auto store = std::make_shared<platform::InMemoryCredentialStore>(false);
  IntervalsCredentialsStorage storage(store);
  EXPECT_FALSE(storage.getCredentials());
  ASSERT_TRUE(store->write(IntervalsCredentialsStorage::apiKeyEntry(), "k").isSuccess());
  EXPECT_FALSE(storage.getCredentials()) << "one entry alone is no credentials";
  // The entry names are fixed by value because a renamed entry would leave credentials saved
  // earlier unfound.
  EXPECT_EQ(IntervalsCredentialsStorage::apiKeyEntry(), "beta-intervals_icu_api_key");
  EXPECT_EQ(IntervalsCredentialsStorage::athleteIdEntry(), "beta-intervals_icu_athlete_id");

  storage.saveCredentials("key", "i1");
  ASSERT_TRUE(storage.getCredentials());
  EXPECT_EQ(storage.getCredentials()->athleteId, "i1");
  storage.markKeyRejected();
  EXPECT_TRUE(storage.isKeyRejected());
  // Saving a new key lifts the rejection even though the athlete id stays the same.
  storage.saveCredentials("key2", "i1");
  EXPECT_FALSE(storage.isKeyRejected());
  EXPECT_FALSE(storage.persistsBetweenRuns());
  storage.clearCredentials();
  EXPECT_FALSE(storage.getCredentials());

  IntervalsCredentialsStorage locked(std::make_shared<UnreadableCredentialStore>());
  EXPECT_THROW(locked.getCredentials(), IntervalsCredentialsError) << "an unreadable keyring is not 'not connected'";
  EXPECT_THROW(locked.saveCredentials("k", "i"), IntervalsCredentialsError);
}

}  // namespace
}  // namespace vadavuv::integrations
