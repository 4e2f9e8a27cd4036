// Clients that send too much, too slowly or too often, against the running server over real
// loopback sockets: each is refused within its bound, and /health keeps answering.
#include "local_http_api/api_limits.h"
#include "local_http_api/api_request_log.h"
#include "local_http_api/local_http_api_server.h"
#include "local_http_api/local_http_api_services.h"
#include "local_http_api/sign_in_guard.h"

#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "support/loopback_http_client.h"
#include "vadavuv_logger/log_manager.h"

#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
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
  int fd() const { return fd_; }

  // One whole answer on a connection that stays open: its head and the body its length names.
  std::optional<std::string> readAnswer() {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
    while (std::chrono::steady_clock::now() < end) {
      if (const auto head = out.find("\r\n\r\n"); head != std::string::npos) {
        const auto length = out.find("Content-Length: ");
        const std::size_t body = length < head ? std::stoul(out.substr(length + 16)) : 0;
        if (out.size() >= head + 4 + body) return out;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return std::nullopt;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return std::nullopt;
  }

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

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

int portOf(int fd, bool peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  const int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                      : ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return rc == 0 && address.sin_family == AF_INET ? ntohs(address.sin_port) : -1;
}

// The server's end of a loopback connection, among this process's own descriptors: the socket on
// the server's port whose peer is the client's end.
int serverEndOf(const RawClient& client, int serverPort) {
  const int clientPort = portOf(client.fd(), false);
  DIR* fds = ::opendir("/proc/self/fd");
  if (!fds) return -1;
  int found = -1;
  while (const dirent* e = ::readdir(fds)) {
    const int fd = std::atoi(e->d_name);
    if (fd > 2 && fd != client.fd() && portOf(fd, false) == serverPort && portOf(fd, true) == clientPort) found = fd;
  }
  ::closedir(fds);
  return found;
}

// What the process logs while it lives; the workers write from their own threads.
class LogCapture {
 public:
  LogCapture() {
    LogManager::setConsoleSink([this](const QString& text) {
      std::lock_guard lock(mutex_);
      lines_ << text;
    });
  }
  ~LogCapture() { LogManager::setConsoleSink(nullptr); }
  int linesWith(const QString& part) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(lines_.filter(part).size());
  }

 private:
  std::mutex mutex_;
  QStringList lines_;
};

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
    config.allowedOrigins = allowedOrigins_;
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
  QStringList allowedOrigins_;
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
  LogCapture console;
  start();
  RawClient idle(port_);
  RawClient slowHeaders(port_);
  RawClient slowBody(port_);
  ASSERT_TRUE(idle.connected() && slowHeaders.connected() && slowBody.connected());
  slowHeaders.send(head("GET", "/health", true, "X-Slow: 1\r\n"));
  slowBody.send(head("POST", "/api/v1/training/templates", true,
                     "Content-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"title\":"));
  ASSERT_TRUE(eventually([&] { return server_->openConnections() == 3; }));
  // The slow body's headers are read before the clock moves: on a loaded machine its worker may
  // come to them late, and the idle deadline would then close it too.
  ASSERT_TRUE(eventually([&] { return console.linesWith(QStringLiteral(": POST /api/v1/training/templates")) == 1; }));
  // While they are held, other clients are served.
  EXPECT_EQ(health().status, 200);
  ASSERT_TRUE(eventually([&] { return server_->openConnections() == 3; }));
  EXPECT_FALSE(idle.closedByServer());

  advance(limits_.idleTimeout + 1s);
  ASSERT_TRUE(eventually([&] { return server_->openConnections() == 1; }));
  EXPECT_TRUE(idle.readToClose());
  EXPECT_TRUE(slowHeaders.readToClose());
  EXPECT_FALSE(slowBody.closedByServer());

  // Past the body's own deadline however late its read began.
  advance(limits_.bodyDeadline + 1s);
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


// A guesser, however many clients it uses, gets five tries and then locks sign-ins for a time that
// doubles at each further failure; while locked the right password is refused too, and the log
// holds one line for each lock, not one for each guess.
TEST_F(HostileClients, RepeatedWrongPasswordsLockSignInsAndAreLoggedTogether) {
  LogCapture log;
  start();
  auto signIn = [this](const QByteArray& password) {
    return sendRawHttp(port_, httpRequest("GET", "/health", port_, QPair<QByteArray, QByteArray>("me", password)));
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(signIn("guess" + QByteArray::number(i)).status, 401) << i;
  EXPECT_EQ(signIn("pw").status, 200) << "five failures do not lock";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(signIn("guess" + QByteArray::number(i)).status, 401) << i;
  const auto locked = signIn("pw");
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.header("retry-after"), QByteArray("1"));
  EXPECT_EQ(Json::parse(locked.body.toStdString())["message"], "Too many failed sign-ins; try again in 1 s");

  // Clients of their own at once, on plain sockets.
  std::vector<std::thread> guessers;
  std::atomic<int> refused{0};
  for (int t = 0; t < 4; ++t)
    guessers.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        RawClient client(port_);
        const QByteArray guess = "me:g" + QByteArray::number(t * 100 + i);
        client.send("GET /health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\nAuthorization: Basic " +
                    guess.toBase64().toStdString() + "\r\nConnection: close\r\n\r\n");
        if (const auto answer = client.readToClose(); answer && statusOf(*answer) == 429) ++refused;
      }
    });
  for (auto& g : guessers) g.join();
  EXPECT_EQ(refused, 100);
  EXPECT_EQ(log.linesWith("Invalid credentials for user"), 10);
  EXPECT_EQ(log.linesWith("failed sign-ins in a row; sign-ins refused for 1 s"), 1);

  advance(1s);
  EXPECT_EQ(signIn("wrong").status, 401);
  EXPECT_EQ(log.linesWith("101 sign-ins refused while sign-ins were locked"), 1);
  EXPECT_EQ(log.linesWith("7 failed sign-ins in a row; sign-ins refused for 2 s"), 1);
  advance(1s);
  EXPECT_EQ(signIn("pw").status, 429) << "the second lock is twice as long";
  advance(1s);
  EXPECT_EQ(signIn("pw").status, 200);
  EXPECT_EQ(log.linesWith("Invalid credentials for user"), 10);
  // The right password ends the count: five more tries before the next lock.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(signIn("again" + QByteArray::number(i)).status, 401) << i;
  EXPECT_EQ(signIn("pw").status, 200);
}

// A page of another site reaches the loopback port too: its browser names its origin, and a
// foreign one is refused, its pre-flight included, unless the user allows it. Programs that send
// no origin are served as before.
TEST_F(HostileClients, APageOfAnotherSiteIsRefusedUnlessTheUserAllowsIt) {
  allowedOrigins_ = {QStringLiteral("http://127.0.0.1:5173/")};
  start();
  const std::string own = "http://localhost:" + std::to_string(port_);
  const std::string preflight = "Access-Control-Request-Method: GET\r\nAccess-Control-Request-Headers: authorization\r\n";
  struct Case {
    const char* name;
    std::string request;
    int status;
    std::string allowOrigin;  // empty: none
  } cases[] = {
      {"a foreign page's pre-flight", head("OPTIONS", "/health", false, "Origin: http://evil.example\r\n" + preflight + "\r\n"), 403, ""},
      {"a foreign page's guess", head("GET", "/health", true, "Origin: http://evil.example\r\n\r\n"), 403, ""},
      {"a sandboxed page", head("GET", "/health", true, "Origin: null\r\n\r\n"), 403, ""},
      {"the server's own page", head("GET", "/health", true, "Origin: " + own + "\r\n\r\n"), 200, own},
      {"an allowed page's pre-flight", head("OPTIONS", "/health", false, "Origin: http://127.0.0.1:5173\r\n" + preflight + "\r\n"),
       200, "http://127.0.0.1:5173"},
      {"an allowed page", head("GET", "/health", true, "Origin: http://127.0.0.1:5173\r\n\r\n"), 200, "http://127.0.0.1:5173"},
      {"a program", head("GET", "/health", true, "\r\n"), 200, ""},
  };
  for (const auto& c : cases) {
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    client.send(c.request);
    const auto answer = client.readAnswer();
    ASSERT_TRUE(answer) << c.name;
    EXPECT_EQ(statusOf(*answer), c.status) << c.name << "\n" << *answer;
    const auto at = answer->find("Access-Control-Allow-Origin: ");
    const std::string allowOrigin = at == std::string::npos ? "" : answer->substr(at + 29, answer->find("\r\n", at) - at - 29);
    EXPECT_EQ(allowOrigin, c.allowOrigin) << c.name;
  }
}

// A GET (or HEAD) that declares a body: the body is never read as the next request, and the
// connection ends after the one answer.
TEST_F(HostileClients, ABodyOfAGetIsNeverReadAsTheNextRequest) {
  start();
  const std::string smuggled = head("GET", "/api/v1/training/sessions", true, "\r\n");
  for (const char* method : {"GET", "HEAD"}) {
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    client.send(head(method, "/health", true, "Content-Length: " + std::to_string(smuggled.size()) + "\r\n\r\n") + smuggled);
    const auto answer = client.readToClose();
    ASSERT_TRUE(answer) << method;
    EXPECT_EQ(statusOf(*answer), 200) << method << "\n" << *answer;
    EXPECT_EQ(countOf(*answer, "HTTP/1.1 "), 1) << method << "\n" << *answer;
  }
  EXPECT_EQ(health().status, 200);
}

// A body whose end the headers do not say in one way only is answered 400 and the connection
// closed, so nothing of it is read as a request.
TEST_F(HostileClients, AnUnclearBodyLengthIsAnsweredAndClosed) {
  start();
  const std::string json = "Content-Type: application/json\r\n";
  const std::string lengths[] = {
      "Content-Length: abc\r\n",
      "Content-Length: -1\r\n",
      "Content-Length: 2, 2\r\n",
      "Content-Length: 99999999999999999999999\r\n",
      "Content-Length:\r\n",
      "Content-Length: 2\r\nContent-Length: 40\r\n",
      "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n",
  };
  for (const auto& length : lengths) {
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    client.send(head("POST", "/api/v1/training/templates", true, json + length + "\r\n") + "{}" + head("GET", "/health", true, "\r\n"));
    const auto answer = client.readToClose();
    ASSERT_TRUE(answer) << length << ": no answer and no close";
    EXPECT_EQ(statusOf(*answer), 400) << length << *answer;
    EXPECT_EQ(bodyOf(*answer).value("message", ""), "Invalid Content-Length or Transfer-Encoding header") << length;
    EXPECT_EQ(countOf(*answer, "HTTP/1.1 "), 1) << length << *answer;
  }
  EXPECT_EQ(health().status, 200);
}

// An answer goes out in two writes; with Nagle's wait the second waits for the client's delayed
// acknowledgement of the first (40 ms a request on a kept-alive connection). The server's end of
// each connection sends at once.
TEST_F(HostileClients, AKeptAliveConnectionIsAnsweredWithoutWaitingForTheClient) {
  start();
  RawClient client(port_);
  ASSERT_TRUE(client.connected());
  for (int i = 0; i < 3; ++i) {
    client.send(head("GET", "/health", true, "\r\n"));
    const auto answer = client.readAnswer();
    ASSERT_TRUE(answer) << i;
    EXPECT_EQ(statusOf(*answer), 200) << i;
  }
  const int server = serverEndOf(client, port_);
  ASSERT_GE(server, 0) << "the server's end of the connection is not among this process's sockets";
  int noDelay = 0;
  socklen_t size = sizeof noDelay;
  ASSERT_EQ(::getsockopt(server, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
  EXPECT_NE(noDelay, 0);
}

// A chunked body, whatever the case of its coding's name, is read as the body: its bytes (here
// a whole request) are never served as the next request on the connection.
TEST_F(HostileClients, AChunkedBodyInAnyCaseIsReadAsTheBody) {
  start();
  const std::string smuggled = head("GET", "/api/v1/training/templates", true, "\r\n");
  char size[16];
  std::snprintf(size, sizeof size, "%zx", smuggled.size());
  const std::string chunks = std::string(size) + "\r\n" + smuggled + "\r\n0\r\n\r\n";
  for (const char* coding : {"chunked", "Chunked", "CHUNKED"}) {
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    client.send(head("POST", "/api/v1/training/templates", true,
                     std::string("Content-Type: application/json\r\nTransfer-Encoding: ") + coding + "\r\n\r\n") +
                chunks + head("GET", "/health", true, "Connection: close\r\n\r\n"));
    const auto answer = client.readToClose();
    ASSERT_TRUE(answer) << coding;
    EXPECT_EQ(statusOf(*answer), 400) << coding << "\n" << *answer;
    EXPECT_EQ(bodyOf(answer->substr(0, answer->find("HTTP/1.1 ", 1))).value("message", ""), "Invalid JSON format") << coding;
    EXPECT_EQ(countOf(*answer, "HTTP/1.1 "), 2) << coding << "\n" << *answer;
    EXPECT_EQ(countOf(*answer, "HTTP/1.1 200"), 1) << coding << "\n" << *answer;
  }
}

// A transfer coding the server cannot read, or a head whose lines end in a bare LF, is answered
// once with the API's error and the connection closed at once: nothing after the head is read as
// a request, and no client is left waiting for the body's end.
TEST_F(HostileClients, AnUnreadableHeadIsAnsweredOnceAndClosed) {
  start();
  const std::string post = "POST /api/v1/training/templates HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                           "\r\nAuthorization: Basic " + QByteArray("me:pw").toBase64().toStdString() +
                           "\r\nContent-Type: application/json\r\n";
  const std::string body = "5\r\n{}   \r\n0\r\n\r\n" + head("GET", "/api/v1/training/templates", true, "\r\n");
  struct Case {
    const char* name;
    std::string request;
    int status;
    const char* message;
  } cases[] = {
      {"deflate", post + "Transfer-Encoding: deflate\r\n\r\n" + body, 501,
       "Transfer-Encoding \"deflate\" is not supported; only chunked is"},
      {"gzip, chunked", post + "Transfer-Encoding: gzip, chunked\r\n\r\n" + body, 501,
       "Transfer-Encoding \"gzip, chunked\" is not supported; only chunked is"},
      {"chunked;foo", post + "Transfer-Encoding: chunked;foo\r\n\r\n" + body, 501,
       "Transfer-Encoding \"chunked;foo\" is not supported; only chunked is"},
      {"xchunked", post + "Transfer-Encoding: xchunked\r\n\r\n" + body, 501,
       "Transfer-Encoding \"xchunked\" is not supported; only chunked is"},
      {"two codings", post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" + body, 400,
       "Invalid Content-Length or Transfer-Encoding header"},
      {"bare LF lines", "GET /health HTTP/1.1\nHost: 127.0.0.1\n\n" + head("GET", "/health", true, "\r\n"), 400,
       "Request lines must end with CR LF"},
      {"a bare LF blank line", head("GET", "/health", true, "\n") + head("GET", "/health", true, "\r\n"), 400,
       "Request lines must end with CR LF"},
      {"one bare LF header", head("GET", "/health", true, "Accept: */*\n\r\n") + head("GET", "/health", true, "\r\n"), 400,
       "Request lines must end with CR LF"},
  };
  for (const auto& c : cases) {
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    client.send(c.request);
    const auto answer = client.readToClose();
    ASSERT_TRUE(answer) << c.name << ": no answer and no close";
    EXPECT_EQ(statusOf(*answer), c.status) << c.name << "\n" << *answer;
    EXPECT_EQ(bodyOf(*answer).value("message", ""), c.message) << c.name << "\n" << *answer;
    EXPECT_EQ(countOf(*answer, "HTTP/1.1 "), 1) << c.name << "\n" << *answer;
    EXPECT_NE(QByteArray::fromStdString(*answer).toLower().indexOf("content-type: application/json"), -1) << c.name << "\n" << *answer;
  }
  EXPECT_TRUE(templates_->getTemplates().empty());
  EXPECT_EQ(health().status, 200);
}

// A client that waits for 100 Continue is told to send its body only once its credentials and
// its length have passed; otherwise it gets the final answer instead, without a 100 before it.
TEST_F(HostileClients, ContinueComesOnlyAfterTheCredentialsAndTheLength) {
  start();
  const std::string wrong = "Authorization: Basic " + QByteArray("me:nope").toBase64().toStdString() + "\r\n";
  const std::string expect = "Content-Type: application/json\r\nExpect: 100-continue\r\n";
  struct Case {
    const char* name;
    std::string head;
    int status;
  } cases[] = {
      {"no credentials", head("POST", "/api/v1/training/templates", false, expect + "Content-Length: 2\r\n\r\n"), 401},
      {"wrong credentials", head("POST", "/api/v1/training/templates", false, wrong + expect + "Content-Length: 2\r\n\r\n"), 401},
      {"too long", head("POST", "/api/v1/training/templates", true, expect + "Content-Length: 5000000\r\n\r\n"), 413},
      {"not JSON", head("POST", "/api/v1/training/templates", true,
                        "Content-Type: text/plain\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n"),
       400},
  };
  for (const auto& c : cases) {
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    client.send(c.head);
    const auto answer = client.readAnswer();
    ASSERT_TRUE(answer) << c.name;
    EXPECT_EQ(statusOf(*answer), c.status) << c.name << "\n" << *answer;
    EXPECT_EQ(answer->find("100 Continue"), std::string::npos) << c.name << "\n" << *answer;
  }
  RawClient client(port_);
  ASSERT_TRUE(client.connected());
  const std::string body = R"({"title":"Easy run"})";
  client.send(head("POST", "/api/v1/training/templates", true, expect + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
  const auto go = client.readAnswer();
  ASSERT_TRUE(go);
  EXPECT_EQ(*go, "HTTP/1.1 100 Continue\r\n\r\n");
  client.send(body);
  const auto answer = client.readAnswer();
  ASSERT_TRUE(answer);
  EXPECT_NE(statusOf(*answer), 100) << *answer;
  EXPECT_EQ(answer->find("100 Continue"), std::string::npos) << *answer;
}

// A flood of requests refused before their credentials could be read costs the log a few lines a
// minute, and a line that tells how many more there were.
TEST_F(HostileClients, RefusalsFloodingInAreLoggedInAggregate) {
  LogCapture log;
  start();
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(sendRawHttp(port_, head("GET", "/health", false, "Authorization: Basic !!!notbase64\r\nConnection: close\r\n\r\n").c_str())
                  .status,
              401)
        << i;
    RawClient bare(port_);
    bare.send("GET /health HTTP/1.1\nHost: 127.0.0.1\n\n");
    EXPECT_TRUE(bare.readToClose()) << i;
  }
  EXPECT_EQ(log.linesWith("Invalid base64 encoding in Authorization header"), 5);
  EXPECT_EQ(log.linesWith("lines do not end in CR LF"), 5);
  advance(60s);
  EXPECT_EQ(sendRawHttp(port_, head("GET", "/health", false, "Authorization: Basic !!!notbase64\r\nConnection: close\r\n\r\n").c_str())
                .status,
            401);
  EXPECT_EQ(log.linesWith("HTTP API: 55 more refusals in the minute since the first of: HTTP API: Invalid base64 encoding in "
                          "Authorization header"),
            1);
  EXPECT_EQ(log.linesWith("Invalid base64 encoding in Authorization header"), 7);
  server_.reset();  // what is still counted is told when the server ends
  EXPECT_EQ(log.linesWith("55 more refusals in the minute since the first of: HTTP API: a request whose lines do not end in CR LF"),
            1);
}

// Another local user's guesses lock that user out, never the owner: the owner's right password is
// answered while the guesser is refused, and guesses far apart never add up to a lock.
TEST_F(HostileClients, AnotherUsersGuessesNeverLockTheOwnerOut) {
  constexpr std::uint32_t kOwner = 1000;
  constexpr std::uint32_t kNobody = 65534;
  std::mutex mutex;
  std::set<int> guesserPorts;
  limits_.callerUid = [&](int, int clientPort) -> std::optional<std::uint32_t> {
    std::lock_guard lock(mutex);
    return guesserPorts.count(clientPort) ? kNobody : kOwner;
  };
  start();
  auto guess = [&](int i) {
    RawClient client(port_);
    {
      std::lock_guard lock(mutex);
      guesserPorts.insert(portOf(client.fd(), false));
    }
    client.send("GET /health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\nAuthorization: Basic " +
                ("me:g" + QByteArray::number(i)).toBase64().toStdString() + "\r\nConnection: close\r\n\r\n");
    const auto answer = client.readToClose();
    return answer ? statusOf(*answer) : 0;
  };
  auto owner = [&] { return health().status; };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(guess(i), 401) << i;
  for (int i = 5; i < 40; ++i) {
    EXPECT_EQ(guess(i), i == 5 ? 401 : 429) << i;
    EXPECT_EQ(owner(), 200) << "the owner was refused after guess " << i;
  }
  // The guesser's lock runs out; one guess every five minutes after it never locks again.
  advance(300s);
  for (int i = 0; i < 12; ++i) {
    advance(300s);
    EXPECT_EQ(guess(100 + i), 401) << i;
  }
  EXPECT_EQ(owner(), 200);
}

// The caller's user id comes from the kernel's table of TCP sockets: the client's end of a
// loopback connection this process made is this process's user's.
TEST(LoopbackClientUid, IsTheUserOwningTheClientsSocket) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  const int serverPort = portOf(listener, false);
  RawClient client(static_cast<quint16>(serverPort));
  ASSERT_TRUE(client.connected());
  const int accepted = ::accept(listener, nullptr, nullptr);
  const int clientPort = portOf(client.fd(), false);
  EXPECT_EQ(loopbackClientUid(serverPort, clientPort), std::optional<std::uint32_t>(::getuid()));
  EXPECT_EQ(loopbackClientUid(serverPort, 1), std::nullopt);
  ::close(accepted);
  ::close(listener);
}

}  // namespace
}  // namespace vadavuv::local_http_api
