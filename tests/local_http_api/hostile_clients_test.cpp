// Clients that send too much, too slowly or too often, against the running server over real
// loopback sockets: each is refused within its bound, and /health keeps answering.
#include "local_http_api/api_limits.h"
#include "local_http_api/api_request_log.h"
#include "local_http_api/local_http_api_server.h"
#include "local_http_api/local_http_api_services.h"

#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "support/loopback_http_client.h"

#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vadavuv::local_http_api {
namespace {

using test::httpRequest;
using test::sendRawHttp;
using namespace std::chrono_literals;

// Generous: reached only when the server fails to answer or to close.
constexpr int kGuardMs = 30'000;

// One blocking loopback connection the test writes to byte by byte as it pleases.
class RawClient {
 public:
  explicit RawClient(quint16 port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }

  // Sends all of it unless the server stops reading or closes; the bytes that went out.
  std::size_t send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, 2'000) <= 0 || (p.revents & (POLLERR | POLLHUP))) break;
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    return sent;
  }

  // Everything the server sends until it closes the connection; none when it is still open at
  // the guard.
  std::optional<std::string> readToClose() {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return out;  // closed (or reset after its answer)
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return std::nullopt;
  }

  // Whether the server has closed the connection, without waiting.
  bool closedByServer() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    char byte;
    return ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

int statusOf(const std::string& answer) {
  if (answer.rfind("HTTP/1.1 ", 0) != 0) return 0;
  return std::stoi(answer.substr(9, 3));
}

Json bodyOf(const std::string& answer) {
  const auto at = answer.find("\r\n\r\n");
  return at == std::string::npos ? Json() : Json::parse(answer.substr(at + 4), nullptr, false);
}

bool eventually(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    QThread::msleep(5);
  }
  return done();
}

class HostileClients : public ::testing::Test {
 protected:
  void SetUp() override {
    services_ = std::make_shared<LocalHttpApiServices>();
    services_->requestLog = log_;
    templates_ = std::make_shared<planning::FileTrainingSessionTemplateRepository>(dir_.path());
    planned_ = std::make_shared<planning::FilePlannedTrainingSessionRepository>(dir_.path());
    services_->templates = templates_;
    services_->plannedSessions = planned_;
    services_->saveTemplate = std::make_shared<planning::SaveTrainingSessionTemplateUseCase>(templates_);
    services_->savePlannedSession = std::make_shared<planning::SavePlannedTrainingSessionUseCase>(planned_);
    limits_.clock = [this] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(clockMs_.load())); };
  }
  void start() {
    LocalHttpApiConfig config;
    config.port = 0;
    config.username = QStringLiteral("me");
    config.password = QStringLiteral("pw");
    config.limits = limits_;
    server_ = std::make_unique<LocalHttpApiServer>(config, services_);
    server_->start();
    port_ = static_cast<quint16>(server_->port());
  }
  void advance(std::chrono::milliseconds by) { clockMs_ += by.count(); }

  std::string head(const std::string& method, const std::string& target, bool credentials,
                   const std::string& extra = {}) const {
    std::string r = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    if (credentials) r += "Authorization: Basic " + QByteArray("me:pw").toBase64().toStdString() + "\r\n";
    return r + extra;
  }
  test::RawHttpReply health() {
    return sendRawHttp(port_, httpRequest("GET", "/health", port_, QPair<QByteArray, QByteArray>("me", "pw")));
  }
  test::RawHttpReply post(const QByteArray& target, const QByteArray& body) {
    return sendRawHttp(port_, httpRequest("POST", target, port_, QPair<QByteArray, QByteArray>("me", "pw"), body));
  }

  QTemporaryDir dir_;
  std::shared_ptr<ApiRequestLog> log_ = std::make_shared<ApiRequestLog>();
  std::shared_ptr<planning::FileTrainingSessionTemplateRepository> templates_;
  std::shared_ptr<planning::FilePlannedTrainingSessionRepository> planned_;
  std::shared_ptr<LocalHttpApiServices> services_;
  ApiLimits limits_;
  std::atomic<std::int64_t> clockMs_{1'000'000};
  std::unique_ptr<LocalHttpApiServer> server_;
  quint16 port_ = 0;
};

// A declared length past the limit is answered before a byte of the body is sent: without
// credentials by the credentials check, with them by the size check.
TEST_F(HostileClients, AnOversizedDeclaredBodyIsRefusedUnread) {
  start();
  struct Case {
    bool credentials;
    int status;
    const char* message;
  } cases[] = {{false, 401, "Missing Authorization header"},
               {true, 413, "The request body is larger than 1048576 bytes"}};
  for (const auto& c : cases) {
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    client.send(head("POST", "/api/v1/training/templates", c.credentials,
                     "Content-Type: application/json\r\nContent-Length: 100000000000\r\n\r\n"));
    const auto answer = client.readToClose();
    ASSERT_TRUE(answer) << "no answer while the body was never sent";
    EXPECT_EQ(statusOf(*answer), c.status) << *answer;
    EXPECT_EQ(bodyOf(*answer).value("message", ""), c.message) << *answer;
  }
  EXPECT_EQ(health().status, 200);
}

// A body that streams on past the limit (chunked, so no length says so) is cut after the limit:
// the client cannot push the rest, and the server answers 413.
TEST_F(HostileClients, AStreamedBodyIsCutAtTheLimit) {
  start();
  RawClient client(port_);
  ASSERT_TRUE(client.connected());
  client.send(head("POST", "/api/v1/training/templates", true,
                   "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
  const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
  std::size_t sent = 0;
  constexpr std::size_t kOffered = 512u * 1024 * 1024;
  while (sent < kOffered) {
    const std::size_t n = client.send(chunk);
    sent += n;
    if (n < chunk.size()) break;
  }
  EXPECT_LT(sent, kOffered / 4) << "the server read on far past its limit";
  client.readToClose();
  ASSERT_TRUE(eventually([&] { return log_->lines().join('\n').contains("POST /api/v1/training/templates 413"); }))
      << log_->lines().join('\n').toStdString();
  EXPECT_EQ(health().status, 200);
}

// Each wait has its deadline: a connection that sends nothing, one whose headers trickle and one
// whose body trickles are closed when theirs passes, and not before.
TEST_F(HostileClients, SlowAndIdleConnectionsAreClosedAtTheirDeadlines) {
  start();
  RawClient idle(port_);
  RawClient slowHeaders(port_);
  RawClient slowBody(port_);
  ASSERT_TRUE(idle.connected() && slowHeaders.connected() && slowBody.connected());
  slowHeaders.send(head("GET", "/health", true, "X-Slow: 1\r\n"));
  slowBody.send(head("POST", "/api/v1/training/templates", true,
                     "Content-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"title\":"));
  ASSERT_TRUE(eventually([&] { return server_->openConnections() == 3; }));
  // While they are held, other clients are served.
  EXPECT_EQ(health().status, 200);
  ASSERT_TRUE(eventually([&] { return server_->openConnections() == 3; }));
  EXPECT_FALSE(idle.closedByServer());

  advance(limits_.idleTimeout + 1s);
  ASSERT_TRUE(eventually([&] { return server_->openConnections() == 1; }));
  EXPECT_TRUE(idle.readToClose());
  EXPECT_TRUE(slowHeaders.readToClose());
  EXPECT_FALSE(slowBody.closedByServer());

  advance(limits_.bodyDeadline);
  ASSERT_TRUE(eventually([&] { return server_->openConnections() == 0; }));
  EXPECT_TRUE(slowBody.readToClose());
  EXPECT_EQ(health().status, 200);
}

// Past the cap, each new connection closes the stalest one that has not sent a whole request:
// idle clients never hold every descriptor, and /health gets in.
TEST_F(HostileClients, ConnectionsBeyondTheCapCloseTheStalest) {
  limits_.maxConnections = 8;
  start();
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 40; ++i) {
    idle.push_back(std::make_unique<RawClient>(port_));
    ASSERT_TRUE(idle.back()->connected());
    // The first ones are taken in one by one, so that the first is the stalest whatever order a
    // loaded machine's accept queue would hand a burst over in.
    if (i < limits_.maxConnections) {
      ASSERT_TRUE(eventually([&] { return server_->openConnections() == i + 1; }));
    }
  }
  ASSERT_TRUE(eventually([&] { return server_->openConnections() == limits_.maxConnections; }));
  EXPECT_TRUE(idle.front()->readToClose()) << "the stalest connection is still open";
  // A connection accepted but not yet taken up by its worker cannot be closed for another yet:
  // on a busy machine /health may first hear 503 "try again shortly", and then gets in.
  int status = 0;
  EXPECT_TRUE(eventually([&] { return (status = health().status) == 200; })) << "health answered " << status;
  EXPECT_FALSE(idle.back()->closedByServer());
}

// Hundreds of idle and slow-header clients at the default cap: the server keeps to its cap and
// every /health check among them is answered.
TEST_F(HostileClients, HealthIsAnsweredWhileHostileClientsHoldConnections) {
  start();
  std::vector<std::unique_ptr<RawClient>> hostile;
  for (int i = 0; i < 300; ++i) {
    hostile.push_back(std::make_unique<RawClient>(port_));
    ASSERT_TRUE(hostile.back()->connected());
    if (i % 3 == 0) hostile.back()->send(head("GET", "/health", true, "X-Slow: 1\r\n"));
    if (i % 50 == 49) {
      EXPECT_EQ(health().status, 200) << "after " << i + 1 << " hostile connections";
    }
  }
  EXPECT_LE(server_->openConnections(), limits_.maxConnections + 1);
}

// A header block past the limit is answered 431 as too large, whether one header, many or the
// request line make it so.
TEST_F(HostileClients, AnOversizedHeaderBlockIsRefusedAsTooLarge) {
  start();
  std::string many;
  for (int i = 0; i < 400; ++i) many += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'x') + "\r\n";
  const std::string requests[] = {
      head("GET", "/health", true, "X-Big: " + std::string(9'000, 'x') + "\r\n\r\n"),
      head("GET", "/health", true, many + "\r\n"),
      head("GET", "/api/v1/query?variables=" + std::string(8'200, 'a'), true, "\r\n"),
      // Behind a first request on the same connection, sent in one go.
      head("GET", "/health", true, "\r\n") + head("GET", "/health", true, many + "\r\n"),
  };
  for (const auto& request : requests) {
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    client.send(request);
    const auto whole = client.readToClose();
    ASSERT_TRUE(whole);
    const std::string answer = whole->substr(std::min(whole->size(), whole->rfind("HTTP/1.1 ")));
    EXPECT_EQ(statusOf(answer), 431) << whole->substr(0, 200);
    EXPECT_EQ(bodyOf(answer).value("message", ""), "The request line and headers are larger than 8192 bytes");
  }
  EXPECT_EQ(health().status, 200);
}

// Deep JSON is refused by the bounded reader on every route, and a refused element is named by
// its kind, never written out.
TEST_F(HostileClients, DeepJsonIsRefusedAndNeverWrittenOut) {
  start();
  const QByteArray deep = QByteArray(100'000, '[') + QByteArray(100'000, ']');
  for (const char* route : {"/api/v1/training/sessions/schedule", "/api/v1/training/templates"}) {
    const auto r = post(route, deep);
    EXPECT_EQ(r.status, 400) << route;
    const Json body = Json::parse(r.body.toStdString());
    EXPECT_EQ(body["message"], "Invalid JSON format") << route;
    EXPECT_EQ(body["details"], "nested deeper than 64 levels") << route;
  }
  const QByteArray nested = QByteArray(60, '[') + QByteArray(60, ']');
  const auto element = post("/api/v1/training/sessions/schedule",
                            R"({"templateId":"x","validateTemplate":false,"scheduledDates":[)" + nested + "]}");
  EXPECT_EQ(element.status, 400);
  EXPECT_EQ(Json::parse(element.body.toStdString())["message"],
            "Invalid date format in scheduledDates: (a list). Use ISO8601 format (e.g., \"2025-01-15T09:00:00Z\")");
  const auto longId = post("/api/v1/training/sessions/schedule",
                           R"({"templateId":")" + QByteArray(100'000, 'i') + R"(","scheduledDate":"2025-01-15"})");
  EXPECT_EQ(longId.status, 404);
  EXPECT_LT(longId.body.size(), 1'000);
}

// Many dates: a year's worth is written in one change of the planned-sessions file, off the
// caller's thread; more in one request are refused before anything is written.
TEST_F(HostileClients, ManyDatesAreOneWriteWithinABound) {
  std::atomic<int> pushes{0};
  std::atomic<bool> onTestThread{false};
  QThread* testThread = QThread::currentThread();
  planned_->subscribePlannedSessions([&](const std::vector<planning::PlannedTrainingSession>&) {
    ++pushes;
    if (QThread::currentThread() == testThread) onTestThread = true;
  });
  start();
  auto datesBody = [](int count) {
    QByteArray dates;
    for (int i = 0; i < count; ++i) {
      if (i) dates += ',';
      dates += '"' + QDate(2025, 1, 1).addDays(i).toString(Qt::ISODate).toLatin1() + "T07:00:00Z\"";
    }
    return R"({"templateId":"t","validateTemplate":false,"scheduledDates":[)" + dates + "]}";
  };
  const auto tooMany = post("/api/v1/training/sessions/schedule", datesBody(kMaxScheduledDates + 1));
  EXPECT_EQ(tooMany.status, 400);
  EXPECT_EQ(Json::parse(tooMany.body.toStdString())["message"],
            "Too many dates in \"scheduledDates\": at most 366 per request");
  EXPECT_EQ(pushes, 0);

  const auto year = post("/api/v1/training/sessions/schedule", datesBody(kMaxScheduledDates));
  ASSERT_EQ(year.status, 200) << year.body.left(300).toStdString();
  EXPECT_EQ(Json::parse(year.body.toStdString())["sessionsCreated"], kMaxScheduledDates);
  EXPECT_EQ(pushes, 1);
  EXPECT_FALSE(onTestThread);
  EXPECT_EQ(planned_->getPlannedSessions().size(), static_cast<std::size_t>(kMaxScheduledDates));
}

}  // namespace
}  // namespace vadavuv::local_http_api
