/*
 * Drives a running LocalHttpApiServer over a loopback socket with hand-built HTTP requests and
 * compares the status, headers and JSON that come back. The fixture gives the server a fake query
 * function, which records what it was asked and answers from fields a test sets beforehand, so one
 * request shows both how the URL was parsed and how the result was written out. Planning data goes
 * through the file repositories and use cases, in a temporary directory that belongs to the one
 * test. Start-up refusal and the request log's line limit are tested without the fixture.
 */
#include "local_http_api/api_request_log.h"
#include "local_http_api/local_http_api_server.h"
#include "local_http_api/local_http_api_services.h"

#include "core/query_row.h"
#include "core/query_table.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "support/loopback_http_client.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::local_http_api {
namespace {

using test::httpRequest;
using test::sendRawHttp;

// Reads nothing and refuses every save, as a store whose disk is gone would.
class RefusingPlannedSessions : public planning::AbstractPlannedTrainingSessionRepository {
 public:
  // Only the read is overridden, so a save falls through to the base class. The empty list means
  // that a count or look-up finds no sessions either.
  std::vector<planning::PlannedTrainingSession> getPlannedSessions() override { return {}; }
};

// Members are destroyed in reverse order of declaration, so server_ goes before the services it
// shares and before dir_ removes the planning files. Keep server_ below both when adding fields.
class LocalApi : public ::testing::Test {
 protected:
  void SetUp() override {
    services_ = std::make_shared<LocalHttpApiServices>();
    // Recording comes before anything that can throw or return, so a test can check the parsed
    // request whichever answer it chose. The lambda holds a bare `this` and reads the answer
    // fields on each call, so a test may change them between two requests without restarting the
    // server.
    services_->query = [this](const QStringList& names, const DateTimeRange& range, const core::MetricQueryOptions& options) {
      askedNames_ = names;
      askedRange_ = range;
      askedOptions_ = options;
      if (outOfMemory_) throw std::bad_alloc();
      core::MetricQueryResult r;
      // Errors are set before the kind of answer is chosen, so they travel together with rows: a
      // query that failed in part still carries data, which the server has to hold back.
      r.errors = errorsAnswer_;
      // As the engine answers a roll-up of a column read: a table where the caller takes one.
      if (tableAnswer_) {
        // All three conditions are needed for a table: the caller accepts one, a time frame is
        // given and there is no limit. Adding a limit to the same URL therefore yields the same
        // data as rows, which lets a test compare the two paths.
        if (options.tableRows && options.rollupTimeframe && !options.limit) r.table = tableAnswer_;
        else r.rows = tableAnswer_->rows(0);
        return r;
      }
      Json row = Json::object();
      // The count is in microseconds: 1,736,899,200 seconds after the epoch is 2025-01-15 00:00
      // UTC. The row test expects exactly this moment, with a trailing Z, in the JSON.
      row["date"] = core::dateTimeValue(DateTime::fromMicroseconds(1'736'899'200'000'000, true));
      row["training.distance"] = 5000;
      // The second row has no date and a fractional distance, so the two rows differ both in their
      // keys and in whether the number is whole.
      r.rows = {row, Json{{"training.distance", 7000.5}}};
      return r;
    };
    services_->integrationsWithData = [] { return QStringList{"garmin"}; };
    services_->sportTypes = [] { return Json::parse(R"({"garmin":["Run","cycling"]})"); };
    // Each repository is shared between the service entry that lists and the use case that saves.
    // A test that swaps a repository has to replace both entries, or reads and writes would go to
    // different objects.
    auto templates = std::make_shared<planning::FileTrainingSessionTemplateRepository>(dir_.path());
    auto planned = std::make_shared<planning::FilePlannedTrainingSessionRepository>(dir_.path());
    services_->templates = templates;
    services_->plannedSessions = planned;
    services_->saveTemplate = std::make_shared<planning::SaveTrainingSessionTemplateUseCase>(templates);
    services_->savePlannedSession = std::make_shared<planning::SavePlannedTrainingSessionUseCase>(planned);
    start();
  }
  // Can be called again to replace the server after services_ has changed. The new server is
  // constructed before the assignment destroys the old one; both ask for port 0, so they don't
  // compete for a fixed port.
  void start() {
    LocalHttpApiConfig config;
    // Port 0 lets the system pick a free port, so test runs side by side don't collide. The real
    // number is known only after start(), which is why port_ is read last; every request and Host
    // header is built from it.
    config.port = 0;
    config.username = QStringLiteral("me");
    config.password = QStringLiteral("p:ss");
    server_ = std::make_unique<LocalHttpApiServer>(config, services_);
    server_->start();
    port_ = static_cast<quint16>(server_->port());
  }
  // With authenticated set to false the Authorization header's credentials are left out
  // altogether, which is a different case from sending wrong ones.
  test::RawHttpReply get(const QByteArray& target, bool authenticated = true) {
    return sendRawHttp(port_, httpRequest("GET", target, port_, authenticated ? kCredentials : std::nullopt));
  }
  test::RawHttpReply post(const QByteArray& target, const QByteArray& body, const QByteArray& type = "application/json") {
    return sendRawHttp(port_, httpRequest("POST", target, port_, kCredentials, body, type));
  }
  static Json json(const test::RawHttpReply& r) { return Json::parse(r.body.toStdString()); }

  // The password itself contains a colon. Basic credentials are joined as name, colon, password,
  // so the server must split at the first colon only; splitting at the last one or at each would
  // make every authenticated request here fail.
  const std::optional<QPair<QByteArray, QByteArray>> kCredentials = QPair<QByteArray, QByteArray>("me", "p:ss");
  QTemporaryDir dir_;
  std::shared_ptr<LocalHttpApiServices> services_;
  std::unique_ptr<LocalHttpApiServer> server_;
  quint16 port_ = 0;
  QStringList askedNames_;
  DateTimeRange askedRange_;
  core::MetricQueryOptions askedOptions_;
  // Left null by default, which selects the two fixed rows; a test that sets it switches the fake
  // engine to this table for the rest of that test.
  std::shared_ptr<const core::QueryTable> tableAnswer_;
  std::vector<core::DomainQueryError> errorsAnswer_;
  bool outOfMemory_ = false;
};

// Covers nothing set, either half missing, and a password that is present but empty, which counts
// as missing. The refusal must show in three places: as a reason from refusalReason, as an
// exception from start(), and as a server that doesn't report itself running.
TEST(LocalApiStart, NeverRunsWithoutAUserNameAndAPassword) {
  const std::optional<QString> none;
  const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
      {none, none}, {QStringLiteral("me"), none}, {none, QStringLiteral("pw")}, {QStringLiteral("me"), QStringLiteral("")}};
  for (const auto& [user, password] : cases) {
    LocalHttpApiConfig config;
    config.port = 0;
    config.username = user;
    config.password = password;
    EXPECT_TRUE(LocalHttpApiServer::refusalReason(config).has_value());
    // Services with no functions set are enough here, because start() has to throw before a
    // request could reach them.
    LocalHttpApiServer server(config, std::make_shared<LocalHttpApiServices>());
    EXPECT_THROW(server.start(), std::runtime_error);
    EXPECT_FALSE(server.isRunning());
  }
}

// Each case stops at a different layer, and the chosen faults show the order. A foreign Host gets
// 403 although an Authorization header is present, and a bad content type or body sent to an
// unknown path gets 400 rather than 404, so the body is checked before the route is looked up. The
// last case has the word "credential" in a route's own message: the status must not be worked out
// from the text.
TEST_F(LocalApi, EveryLayerAnswersAsItShould) {
  const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port_) + "\r\n";
  struct Case {
    const char* name;
    QByteArray request;
    int status;
    const char* message;  // the error's message, or empty
    // Whether the reply carries X-Frame-Options. In these cases the 200 and 401 answers do, while
    // the 403, 400 and 404 answers don't.
    bool securityHeaders;
  } cases[] = {
      {"root without credentials", "GET / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 200, "", true},
      {"health without credentials", "GET /health HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 401,
       "Missing Authorization header", true},
      {"lower-case scheme", "GET /health HTTP/1.1\r\n" + host + "Authorization: basic bWU6cDpzcw==\r\nConnection: close\r\n\r\n",
       401, "Invalid Authorization header format", true},
      {"bad base64", "GET /health HTTP/1.1\r\n" + host + "Authorization: Basic !!!\r\nConnection: close\r\n\r\n", 401,
       "Invalid credentials encoding", true},
      {"no colon", "GET /health HTTP/1.1\r\n" + host + "Authorization: Basic " + QByteArray("me").toBase64() +
                       "\r\nConnection: close\r\n\r\n",
       401, "Invalid credentials format", true},
      {"wrong password", "GET /health HTTP/1.1\r\n" + host + "Authorization: Basic " + QByteArray("me:p").toBase64() +
                             "\r\nConnection: close\r\n\r\n",
       401, "Invalid username or password", true},
      {"password with a colon", httpRequest("GET", "/health", port_, kCredentials), 200, "", true},
      {"foreign host", "GET /health HTTP/1.1\r\nHost: evil.example:" + QByteArray::number(port_) +
                           "\r\nAuthorization: Basic bWU6cDpzcw==\r\nConnection: close\r\n\r\n",
       403, "Host not allowed", false},
      {"post without json", httpRequest("POST", "/nowhere", port_, kCredentials, "{}", "text/plain"), 400,
       "Content-Type must be application/json for POST requests", false},
      {"post with broken json", httpRequest("POST", "/nowhere", port_, kCredentials, "{x"), 400, "Invalid JSON format", false},
      {"a route's 404 naming credential keeps its status", httpRequest("GET", "/api/v1/metrics/credential", port_, kCredentials),
       404, "Unknown integration: credential", false},
  };
  for (const auto& c : cases) {
    const auto r = sendRawHttp(port_, c.request);
    EXPECT_EQ(r.status, c.status) << c.name;
    // An empty message marks a success, whose body has no error text to compare.
    if (*c.message) {
      EXPECT_EQ(json(r)["message"], c.message) << c.name;
    }
    // Compares presence with the expected flag, so a header that turns up where none is expected
    // fails the test as well.
    EXPECT_EQ(r.header("x-frame-options").has_value(), c.securityHeaders) << c.name;
    EXPECT_EQ(r.header("content-type"), QByteArray("application/json")) << c.name;
  }
  const auto challenge = get("/health", false);
  EXPECT_EQ(challenge.header("www-authenticate"), QByteArray("Basic realm=\"Vadavuv HTTP API\""));
  // A program sends no origin, and is told none: no page may read what it was answered.
  EXPECT_FALSE(challenge.header("access-control-allow-origin"));
  EXPECT_EQ(challenge.header("access-control-allow-methods"), QByteArray("GET, POST, OPTIONS"));
  EXPECT_EQ(json(get("/")).value("name", ""), "Vadavuv HTTP API");
}

// One line per answered request, with its status; the query string and the credentials stay out.
TEST_F(LocalApi, EachRequestLeavesOneLineInTheRequestLog) {
  // The log is put into the shared services before a fresh server starts, so both requests below
  // are answered by a server that had it from the outset.
  auto log = std::make_shared<ApiRequestLog>();
  services_->requestLog = log;
  server_.reset();
  start();
  EXPECT_EQ(get("/api/v1/query?variables=training.distance&start=2025-01-01&end=2025-01-31").status, 200);
  EXPECT_EQ(get("/api/v1/metrics/garmin", false).status, 401);
  // Read straight after the second reply, so a line has to be in the log by the time the client
  // holds its answer. The refused request counts too: a 401 is logged like a success.
  const QStringList lines = log->lines();
  ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
  // The pattern is anchored at both ends and allows nothing between the path and the status, so a
  // query string left in the line would break the match.
  EXPECT_TRUE(lines[0].contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d GET /api/v1/query 200 \\(\\d+ms\\)$"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains("GET /api/v1/metrics/garmin 401")) << lines[1].toStdString();
  EXPECT_FALSE(lines.join('\n').contains("variables"));
  EXPECT_FALSE(lines.join('\n').contains("p:ss"));
}

TEST(ApiRequestLogTest, KeepsTheNewestLinesOnly) {
  ApiRequestLog log;
  int changes = 0;
  // The signal is connected to a lambda without a context object, so it runs directly inside add()
  // and the count is exact without an event loop.
  QObject::connect(&log, &ApiRequestLog::changed, [&] { ++changes; });
  for (int i = 0; i < ApiRequestLog::kMaxLines + 5; ++i) log.add(QString::number(i));
  const QStringList lines = log.lines();
  ASSERT_EQ(lines.size(), ApiRequestLog::kMaxLines);
  EXPECT_EQ(lines.front(), "5");
  EXPECT_EQ(lines.back(), QString::number(ApiRequestLog::kMaxLines + 4));
  // One signal for each add, including the five that also push out an old line.
  EXPECT_EQ(changes, ApiRequestLog::kMaxLines + 5);
}

TEST_F(LocalApi, PreflightHeadAndUnknownPaths) {
  // The preflight is sent without credentials and to a path with no route, and still gets 200:
  // OPTIONS is answered ahead of both authentication and routing.
  const auto options = sendRawHttp(port_, httpRequest("OPTIONS", "/nowhere", port_));
  EXPECT_EQ(options.status, 200);
  EXPECT_TRUE(options.body.isEmpty());
  EXPECT_EQ(options.header("access-control-allow-methods"), QByteArray("GET, POST, OPTIONS"));
  EXPECT_FALSE(options.header("x-frame-options"));
  // HEAD takes the status of the matching GET but must send no body.
  const auto head = sendRawHttp(port_, httpRequest("HEAD", "/health", port_, kCredentials));
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.isEmpty());
  const auto missing = get("/api/v2/nothing");
  EXPECT_EQ(missing.status, 404);
  // The raw bytes are compared, not parsed JSON, so the blank after the colon is part of what
  // clients are promised.
  EXPECT_EQ(missing.body, R"({"error": "Endpoint not found"})");
  EXPECT_EQ(get("/health").body, R"({"status": "ok"})");
}

// Each query string has a fault at one step of the parsing, and the message tells which check
// caught it. An empty start counts as missing, and a list of blanks and commas as empty. The long
// range covers the leap year 2024, so it spans 366 days and a millisecond. The operator "in" is
// reported as unsupported but "like" as invalid. The run of opening brackets is never closed, yet
// the answer is about depth: nesting is limited before the JSON is judged as a whole.
TEST_F(LocalApi, QueryParametersAreCheckedInOrder) {
  struct Case {
    const char* query;
    const char* message;
  } cases[] = {
      {"start=2025-01-01&end=2025-01-02", "Missing required parameter: variables"},
      {"variables=training.distance&end=2025-01-02", "Missing required parameter: start"},
      {"variables=training.distance&start=&end=2025-01-02", "Missing required parameter: start"},
      {"variables=%20,%20,&start=2025-01-01&end=2025-01-02", "Variables parameter cannot be empty"},
      {"variables=training.distance&start=15.01.2025&end=2025-01-02", "Invalid parameter format: Invalid date format: 15.01.2025"},
      {"variables=training.distance&start=2025-01-03&end=2025-01-02", "Start date must be before end date"},
      {"variables=training.distance&start=2024-01-01&end=2025-01-01T00:00:00.001", "Date range cannot exceed 365 days"},
      {"variables=tags&start=2025-01-01&end=2025-01-02", "Invalid variable format: tags"},
      {"variables=wellness.score&start=2025-01-01&end=2025-01-02", "Invalid variable format: wellness.score"},
      {"variables=training.x%27);DROP%20TABLE%20t;--&start=2025-01-01&end=2025-01-02", ""},
      {"variables=sleep&start=2025-01-01&end=2025-01-02", "Invalid variable format: sleep"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&filters=%7B%7D",
       "Failed to parse query parameters: filters must be a list of objects"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&filters=%5B%7B%22field%22:%22training.distance%22,"
       "%22operator%22:%22in%22%7D%5D",
       "Unsupported filter operator: in"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&filters=%5B%7B%22field%22:%22training.distance%22,"
       "%22operator%22:%22like%22%7D%5D",
       "Invalid filter operator: like"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&filters=%5B%7B%22field%22:%22distance%22,"
       "%22operator%22:%22gt%22%7D%5D",
       "Invalid filter field format: distance"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&filters=%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B"
       "%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B"
       "%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B%5B",
       "Invalid parameter format: nested deeper than 64 levels"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&rollupType=avg&rollupTimeframe=record",
       "Invalid rollup timeframe: record"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&rollupType=median&rollupTimeframe=day",
       "Invalid rollup type: median"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&limit=0", "Limit must be a positive integer"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&limit=10001", "Limit cannot exceed 10000"},
      {"variables=training.distance&start=2025-01-01&end=2025-01-02&limit=ten", "Invalid limit parameter: must be an integer"},
  };
  for (const auto& c : cases) {
    // Cleared before each request so that an empty list afterwards proves that a refused query
    // never reached the engine.
    askedNames_.clear();
    const auto r = get(QByteArray("/api/v1/query?") + c.query);
    if (!*c.message) {
      // A hostile name passes the format test only as a name the engine knows nothing of.
      EXPECT_EQ(r.status, 200) << c.query;
      continue;
    }
    EXPECT_EQ(r.status, 400) << c.query;
    EXPECT_EQ(json(r)["message"], c.message) << c.query;
    EXPECT_TRUE(askedNames_.isEmpty()) << c.query;
  }
}

// Sits on the edges of what is accepted: 10000 is the highest limit, since 10001 is refused, and a
// start equal to the end is allowed. The encoded blanks around the first name must be trimmed
// before the engine sees it.
TEST_F(LocalApi, AQueryAnswersTheEnginesRows) {
  const auto r = get(
      "/api/v1/query?variables=%20training.distance%20,tag&start=2025-01-15&end=2025-01-15&limit=10000&rollupType=sum"
      "&filters=%5B%7B%22field%22:%22training.distance%22,%22operator%22:%22gte%22,%22value%22:5000%7D%5D");
  ASSERT_EQ(r.status, 200) << r.body.toStdString();
  EXPECT_EQ(askedNames_, QStringList({"training.distance", "tag"}));
  EXPECT_EQ(askedOptions_.limit, 10000);
  EXPECT_FALSE(askedOptions_.rollupType);  // a roll-up type without a time frame is dropped
  ASSERT_EQ(askedOptions_.filters.size(), 1u);
  EXPECT_EQ(askedOptions_.filters[0].comparison, ui::QueryableItemFilterComparison::moreThanOrEqual);
  // The filter's single JSON value arrives as a list of one and stays a number, not the text
  // "5000".
  EXPECT_EQ(askedOptions_.filters[0].values, std::vector<Json>{Json(5000)});
  const Json body = json(r);
  EXPECT_EQ(body["success"], true);
  EXPECT_EQ(body["data"][0]["date"], "2025-01-15T00:00:00.000Z");
  EXPECT_EQ(body["data"][1]["training.distance"], 7000.5);
  // Counts the rows returned, here the two fixed ones, not the variables asked for.
  EXPECT_EQ(body["metadata"]["dataPoints"], 2);
  EXPECT_EQ(body["metadata"]["integrations"], Json::parse(R"(["garmin"])"));
}

// Values written form-encoded, as scripts' HTTP libraries write them: "+" is a blank, %2B a plus.
TEST_F(LocalApi, AFormEncodedQueryReadsItsBlanksAndItsPlus) {
  // A literal plus must become a blank before percent-decoding; done afterwards, %2B would turn
  // into a blank as well and the +02:00 offset would be lost. With the offset the start is
  // 2025-01-14 22:00 UTC. The blanks left around the comma are then trimmed from the names.
  const auto r = get("/api/v1/query?variables=training.distance+,+tag&start=2025-01-15T00:00:00%2B02:00&end=2025-01-15");
  ASSERT_EQ(r.status, 200) << r.body.toStdString();
  EXPECT_EQ(askedNames_, QStringList({"training.distance", "tag"}));
  const auto blanks = get("/api/v1/query?variables=+,+,&start=2025-01-01&end=2025-01-02");
  EXPECT_EQ(blanks.status, 400);
  EXPECT_EQ(json(blanks)["message"], "Variables parameter cannot be empty");
}

// A whole history's roll-up that the engine gives as a table is answered as the same rows.
TEST_F(LocalApi, ARollUpThatComesAsATableAnswersItsRows) {
  // Builds the table by hand: columns are added once and their indices kept, then each row gives
  // every column a value or an absence before endRow() closes it. The constant applies to all rows
  // and is never filled in per row.
  auto table = std::make_shared<core::QueryTable>();
  using Kind = core::QueryTable::Kind;
  const std::size_t id = table->addColumn("training.id", Kind::text);
  const std::size_t distance = table->addColumn("training.distance", Kind::real);
  table->addConstant("domainType", "training");
  const std::size_t date = table->addColumn("date", Kind::localDateTime);
  for (int day = 0; day < 3; ++day) {
    table->addText(id, "a session of a long id " + std::to_string(day));
    // The middle row has no distance, so the three rows hold 0, nothing and 2001. A real zero and
    // an absent value must stay apart in the answer.
    if (day == 1) table->addAbsent(distance);
    else table->addReal(distance, 1000.5 * day);
    // Local midnight as milliseconds since the epoch, times 1000 for the microseconds the column
    // takes. The number depends on the machine's time zone, but the expected text is local time
    // without a Z, so the test doesn't.
    table->addLocalDateTime(date, QDateTime(QDate(2025, 1, 13 + day), QTime(0, 0)).toMSecsSinceEpoch() * 1000);
    table->endRow();
  }
  tableAnswer_ = table;
  const QByteArray query = "/api/v1/query?variables=training.distance&start=2025-01-13&end=2025-01-15&rollupType=sum"
                           "&rollupTimeframe=day";
  const auto asTable = get(query);
  ASSERT_EQ(asTable.status, 200) << asTable.body.toStdString();
  // Checked before the next request, which overwrites askedOptions_.
  EXPECT_TRUE(askedOptions_.tableRows);
  // The limit makes the fake engine answer the same table as rows. With three rows against a limit
  // of 10 nothing would be cut, so both answers must be equal.
  const auto asRows = get(query + "&limit=10");
  ASSERT_EQ(asRows.status, 200) << asRows.body.toStdString();
  const Json data = json(asTable)["data"];
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data, json(asRows)["data"]);
  // The absent distance is missing as a key and not written as null, while the constant domainType
  // appears in the row like an ordinary column.
  EXPECT_EQ(data[1], Json::parse(R"({"training.id":"a session of a long id 1","domainType":"training",)"
                                 R"("date":"2025-01-14T00:00:00.000"})"));
  EXPECT_EQ(json(asTable)["metadata"]["dataPoints"], 3);
}

// The engine answers the rows it could make and says what failed, as a custom metric whose
// script timed out: the answer says so rather than leaving the value out of a success.
TEST_F(LocalApi, AQueryWhosePartFailedIsNoSuccess) {
  // The two fixed rows are still returned beside this error, so the missing "data" below shows
  // that the server dropped rows it had.
  errorsAnswer_ = {core::DomainQueryError{QStringLiteral("custom"),
                                          QStringLiteral("Script evaluation failed: Script execution timed out after 5 "
                                                         "seconds. Please optimize your script.")}};
  const auto r = get("/api/v1/query?variables=custom.load,training.distance&start=2025-01-15&end=2025-01-15");
  ASSERT_EQ(r.status, 500) << r.body.toStdString();
  const Json body = json(r);
  EXPECT_EQ(body["message"], "Query execution failed");
  // The details are the error's domain, a colon and its message.
  EXPECT_EQ(body["details"], "custom: Script evaluation failed: Script execution timed out after 5 seconds. Please optimize your script.");
  EXPECT_FALSE(body.contains("success"));
  EXPECT_FALSE(body.contains("data"));
}

// An answer that cannot be built for want of memory is a 503 to try again, and the server lives on.
TEST_F(LocalApi, AnAnswerWithoutMemoryForItIsAServiceUnavailable) {
  outOfMemory_ = true;
  const auto r = get("/api/v1/query?variables=training.distance&start=2025-01-15&end=2025-01-15");
  ASSERT_EQ(r.status, 503) << r.body.toStdString();
  EXPECT_EQ(json(r)["message"], "Not enough memory to answer; try again shortly");
  // The same server then answers the same query, which shows that the exception ended one request
  // and left nothing broken behind.
  outOfMemory_ = false;
  EXPECT_EQ(get("/api/v1/query?variables=training.distance&start=2025-01-15&end=2025-01-15").status, 200);
}

// The planning files are read, changed and written whole: clients at once have their changes
// made one at a time, on one thread.
TEST_F(LocalApi, PlanningChangesAreMadeOneAtATimeOnOneThread) {
  // Saves through the real file repository while counting how many calls are inside at once and on
  // which threads. inFlight stays raised for the whole of the base call, so a second save entering
  // meanwhile would read 2 and raise `most` to 2.
  struct Watched : planning::FileTrainingSessionTemplateRepository {
    using FileTrainingSessionTemplateRepository::FileTrainingSessionTemplateRepository;
    void saveTemplate(const planning::TrainingSessionTemplate& t) override {
      const int now = ++inFlight;
      {
        // The lock guards only the records, and is released before the save. Held any longer, it
        // would itself put the saves in a queue and hide the overlap this test looks for.
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        most = std::max(most, now);
      }
      FileTrainingSessionTemplateRepository::saveTemplate(t);
      --inFlight;
    }
    std::atomic<int> inFlight{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    int most = 0;
  };
  auto watched = std::make_shared<Watched>(dir_.path());
  // The server isn't restarted here, so it has to pick up the new entries through the services
  // object it shares with the fixture. If it didn't, `most` and `threads` would stay at zero.
  services_->templates = watched;
  services_->saveTemplate = std::make_shared<planning::SaveTrainingSessionTemplateUseCase>(watched);
  // Built once before the threads start; the clients only read it.
  const QByteArray request = httpRequest("POST", "/api/v1/training/templates", port_, kCredentials,
                                         R"({"title":"Tempo","workoutType":"run","structure":[{"length":{}}]})");
  // Plain blocking sockets: the clients run on threads of their own, without an event loop.
  auto status = [&] {
    // Sends one request on a fresh connection and returns the HTTP status, or 0 when connecting,
    // sending or reading a status line fails. A partly sent request counts as a failure.
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that
    // would end the whole test program.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL) == request.size()) {
      char buffer[4096];
      // Reads until recv gives 0 or an error, so a client finishes only once the server closes the
      // connection.
      for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // "HTTP/1.1 " is nine characters long, so the three from position 9 are the status: "HTTP/1.1
    // 200 OK" gives 200.
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
  };
  std::vector<std::thread> clients;
  std::atomic<int> saved{0};
  // Eight clients with three posts each make 24 saves. The bodies are identical, so finding 24
  // templates also shows that equal ones aren't merged and that no save overwrote another's
  // change.
  for (int c = 0; c < 8; ++c)
    clients.emplace_back([&] {
      for (int i = 0; i < 3; ++i)
        if (status() == 200) ++saved;
    });
  // The test's own thread blocks here and runs no event loop, so the server has to answer from
  // other threads or the join would never end. The plain fields of `watched` are read only after
  // it.
  for (auto& c : clients) c.join();
  EXPECT_EQ(saved, 24);
  EXPECT_EQ(watched->getTemplates().size(), 24u);
  EXPECT_EQ(watched->most, 1);
  EXPECT_EQ(watched->threads.size(), 1u);
}

// The integration name is matched without regard to case, and an unknown one is named in the
// error. Sport types come back just as the service function gave them.
TEST_F(LocalApi, CatalogueAndSportTypes) {
  const Json lower = json(get("/api/v1/metrics/garmin"));
  EXPECT_EQ(json(get("/api/v1/metrics/Garmin")), lower);
  EXPECT_FALSE(lower.empty());
  EXPECT_EQ(get("/api/v1/metrics/apple_health").status, 200);
  EXPECT_EQ(json(get("/api/v1/metrics/strava"))["message"], "Unknown integration: strava");
  EXPECT_EQ(json(get("/api/v1/sport-types")), Json::parse(R"({"garmin":["Run","cycling"]})"));
}

TEST_F(LocalApi, TemplatesAndPlannedSessionsAreCreatedAndListed) {
  // The title is trimmed and the workout type lower-cased before they are stored and echoed back.
  const auto created = post("/api/v1/training/templates",
                            R"({"title":"  Tempo ","workoutType":"RUN","structure":[{"length":{"unit":"second","value":600}}]})");
  ASSERT_EQ(created.status, 200) << created.body.toStdString();
  const Json t = json(created);
  EXPECT_EQ(t["title"], "Tempo");
  EXPECT_EQ(t["workoutType"], "run");
  EXPECT_EQ(t["structureSteps"], 1);
  const std::string id = t["templateId"];
  EXPECT_EQ(json(get("/api/v1/training/templates"))["count"], 1);

  struct Case {
    const char* body;
    int status;
    const char* message;
  } refused[] = {
      {R"({"title":"x","workoutType":"run","structure":[]})", 400, "Field \"structure\" is required and cannot be empty"},
      {R"({"title":"x","workoutType":"run","structure":[{"length":{}}],"structureDisplayUnit":"Mile"})", 400,
       "Invalid structureDisplayUnit: Mile. Valid units: meter, mile, kilometer, yard"},
      {R"({"title":"x","workoutType":"kayak","structure":[{}]})", 400,
       "Invalid workoutType: kayak. Valid types: swim, bike, run, xTrain, mtb, strength, xcSki, rowing, walk, other"},
  };
  // Case is forgiven only in some fields: "RUN" was accepted above as a workout type, while "Mile"
  // is refused as a display unit.
  for (const auto& c : refused) {
    const auto r = post("/api/v1/training/templates", c.body);
    EXPECT_EQ(r.status, c.status) << c.body;
    EXPECT_EQ(json(r)["message"], c.message) << c.body;
  }

  // An empty scheduledDates list doesn't hide scheduledDate: one session is created from the
  // single date. The status is lower-cased, as the workout type is.
  const auto one = post("/api/v1/training/sessions/schedule",
                        QByteArray::fromStdString(R"({"templateId":")" + id + R"(","scheduledDate":"2025-01-15T08:00:00Z","status":"COMPLETED","scheduledDates":[]})"));
  ASSERT_EQ(one.status, 200) << one.body.toStdString();
  EXPECT_EQ(json(one)["status"], "completed");
  const auto two = post("/api/v1/training/sessions/schedule",
                        QByteArray::fromStdString(R"({"templateId":")" + id + R"(","scheduledDates":["2025-01-16","2025-01-17"]})"));
  EXPECT_EQ(json(two)["sessionsCreated"], 2);
  // One session from the single date and two from the list make three.
  EXPECT_EQ(json(get("/api/v1/training/sessions"))["count"], 3);

  // The id is looked up as sent, blanks included, and quoted that way in the message; unlike a
  // title, it isn't trimmed.
  const auto unknown = post("/api/v1/training/sessions/schedule", R"({"templateId":" nope ","scheduledDate":"2025-01-15"})");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(json(unknown)["message"], "Template with ID \" nope \" not found");
  // No template "x" exists, yet the answer is about the date: dates are checked before the
  // template is looked up.
  const auto badDate = post("/api/v1/training/sessions/schedule", R"({"templateId":"x","scheduledDates":[5]})");
  EXPECT_EQ(json(badDate)["message"], "Invalid date format in scheduledDates: 5. Use ISO8601 format (e.g., \"2025-01-15T09:00:00Z\")");
}

TEST_F(LocalApi, AScheduleThatSavedNothingIsAFailure) {
  auto refusing = std::make_shared<RefusingPlannedSessions>();
  services_->plannedSessions = refusing;
  services_->savePlannedSession = std::make_shared<planning::SavePlannedTrainingSessionUseCase>(refusing);
  start();
  // Turning validateTemplate off lets the unknown id "x" past the look-up, so the request gets as
  // far as the save that fails. With the check on it would end earlier as a 404, and the save
  // would not be tested.
  const auto r = post("/api/v1/training/sessions/schedule",
                      R"({"templateId":"x","scheduledDate":"2025-01-15","validateTemplate":false})");
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(json(r)["message"], "Failed to schedule training session");
  EXPECT_TRUE(json(r).contains("details"));
}

}  // namespace
}  // namespace vadavuv::local_http_api
