// User scripts and the local API: resident memory after 100 one-megabyte template POSTs on fresh
// connections, the owner's requests refused while another user guesses, the peak the scripts of
// 64 parallel runs hold against their shared budget, how far past its deadline (and past a stop)
// a loop of each heavy call runs, the help page's hr_tss over 5,000 session maps, a 42-day EWMA
// date script over ten years of days, an endless loop with a 1 s time-out, GET /api/v1/query
// answering a year of daily rows over loopback (engine stubbed), and the same query against the
// real engine on a store of 2,000 sessions, and 2,000 small template GETs. Prints the figures and
// peak memory.
#include "spread_sessions.h"

#include "core/query_row.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_domain_reader.h"
#include "features/training/data/training_services.h"
#include "integrations/available_integrations.h"
#include "features/custom_scripting/evaluator/lua_custom_script_evaluator.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "scripting/lua_sandbox.h"
#include "local_http_api/local_http_api_server.h"
#include "local_http_api/local_http_api_services.h"
#include "utils/date_time.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace vadavuv;

namespace {

// The API on a free port with the credentials the bench's requests send.
local_http_api::LocalHttpApiConfig benchConfig() {
  local_http_api::LocalHttpApiConfig config;
  // Port 0 lets the system pick a free port, so the benches read the real one from server.port()
  // after start(); several servers can then be open at once without clashing.
  config.port = 0;
  config.username = QStringLiteral("me");
  config.password = QStringLiteral("pw");
  return config;
}

// VmHWM is the highest resident size the process has reached so far. It does not fall when memory
// is given back, so a figure printed late in the run also covers the peaks of the benches before
// it. "?" stands for a status file that can't be opened or has no such line.
QString peakMemory() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return QString::fromLatin1(line.mid(6).trimmed());
  return QStringLiteral("?");
}

// The target is exclusive: 80 ms against a target of 80 prints OVER. The mark is only text; it
// does not change the exit code.
void report(const char* what, qint64 ms, qint64 target) {
  std::printf("%-58s %6lld ms  (target < %lld ms)%s\n", what, static_cast<long long>(ms), static_cast<long long>(target),
              ms < target ? "" : "  OVER");
}

// Sends one GET with the owner's credentials and waits in a local event loop, so the calling
// thread goes on handling its own events meanwhile. Returns headers and body as received; after a
// time-out that is whatever has come so far, perhaps nothing, so callers check the status line
// themselves.
QByteArray get(quint16 port, const QByteArray& target) {
  QTcpSocket socket;
  QByteArray data;
  QEventLoop loop;
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
    data += socket.readAll();
    // Whole once the body holds what Content-Length says.
    const qsizetype end = data.indexOf("\r\n\r\n");
    // Runs again on each chunk, over all the data so far. Lower-casing works on a copy and moves
    // no byte, so the position found there holds in `data` too, however the server writes the
    // header's name.
    const qsizetype at = data.toLower().indexOf("content-length:");
    if (end < 0 || at < 0) return;
    // 15 is the length of "content-length:". From "Content-Length: 42" the cut takes " 42" up to
    // the line's end, and trimming leaves 42.
    const qsizetype length = data.mid(at + 15, data.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
    // The 4 is the blank line's "\r\n\r\n". With 100 bytes of headers before it and a length of
    // 42, the loop ends once 146 bytes are there: 146 - 100 - 4 = 42.
    if (data.size() - end - 4 >= length) loop.quit();
  });
  // The way out for an answer without Content-Length: the request asks for the connection to be
  // closed, and the closing ends the wait.
  QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  // Written before the connection is up; the socket buffers the bytes and sends them once it is
  // connected.
  socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
               "\r\nAuthorization: Basic " + QByteArray("me:pw").toBase64() + "\r\nConnection: close\r\n\r\n");
  // The last way out, for a server that never answers or a connection that never comes up. The
  // loop is the timer's receiver, so a timer still pending when the function returns has nothing
  // left to call.
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  return data;
}

// A loopback connection that only holds a descriptor of the server, sending `bytes` if any.
int hostileConnection(quint16 port, const char* bytes) {
  // The descriptor goes to the caller, who must close it; main collects them in `hostile` and
  // closes them after the last round. It is returned whether or not the connection succeeded.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // With a null `bytes` the connection stays silent. MSG_NOSIGNAL turns a write to a closed
  // connection into an error return instead of a SIGPIPE that would end the bench.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && bytes)
    (void)::send(fd, bytes, std::strlen(bytes), MSG_NOSIGNAL);
  return fd;
}

// 2,000 sessions over five years up to mid-December 2025, one a day or so, without samples.
constexpr int kStoredSessions = 2000;
// Noon UTC on 15 December 2025. The year query in main ends on that day, so the two have to be
// moved together or the query would miss part of the stored year.
constexpr qint64 kStoreEndSeconds = 1765800000;
// 157,680,000 seconds; shared among 2,000 sessions that is one about every 21.9 hours.
constexpr qint64 kStoreSpanSeconds = 5LL * 365 * 86400;


// Compares the unrounded figure but prints whole megabytes: 299.6 against 300 shows as 300 without
// OVER.
void reportMb(const char* what, double mb, double target) {
  std::printf("%-58s %6.0f MB  (target < %.0f MB)%s\n", what, mb, target, mb < target ? "" : "  OVER");
}

// One request on a fresh blocking connection (no event loop: any thread may call it); the answer's
// status, 0 when none came. `clientPort` is told the client's port before the request goes.
int rawStatus(quint16 port, const std::string& request, const std::function<void(int)>& clientPort = {}) {
  // Reads until the server closes the connection, so the request has to carry "Connection: close",
  // as rawRequest's do; otherwise recv would wait on a connection kept open.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // The local port exists only once connect has succeeded, so a failed connection never calls
    // back. benchGuesser relies on hearing the port before the first byte is sent, to mark the
    // connection as another user's.
    if (clientPort) {
      sockaddr_in local{};
      socklen_t length = sizeof local;
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
      clientPort(ntohs(local.sin_port));
    }
    std::size_t sent = 0;
    // send may take only part of a one-megabyte body, hence the loop from `sent` on. An error ends
    // the sending but not the function: an answer the server gave before reading everything is
    // still read below.
    while (sent < request.size()) {
      const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    char buffer[4096];
    // recv gives 0 when the server has closed and a negative number on an error; both end the
    // reading.
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // "HTTP/1.1 " is nine characters, so the three after it are the status: "HTTP/1.1 404 Not Found"
  // gives 404. Text that starts in another way counts as no answer.
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

// `credentials` is the plain "user:password" pair, encoded here for Basic authentication. An empty
// body leaves out both content headers, which is what the GETs use.
std::string rawRequest(quint16 port, const char* method, const char* target, const std::string& credentials,
                       const std::string& body = {}) {
  std::string r = std::string(method) + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                  "\r\nAuthorization: Basic " + QByteArray::fromStdString(credentials).toBase64().toStdString() +
                  "\r\nConnection: close\r\n";
  if (!body.empty()) r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  return r + "\r\n" + body;
}

// 100 template POSTs of one megabyte each (its steps, or its description), each on a fresh
// connection (curl in a loop); the figure with the template store still open, and closed.
void benchPostMemory(bool steps) {
  // Declared outside the inner block so that the directory outlives the server and the store. The
  // block's end destroys both, and the last figure is taken after that.
  QTemporaryDir dir;
  double after = 0;
  {
  auto services = std::make_shared<local_http_api::LocalHttpApiServices>();
  auto templates = std::make_shared<planning::FileTrainingSessionTemplateRepository>(dir.path());
  // Reading and saving share one repository object, so the use case writes to the same store the
  // service lists from.
  services->templates = templates;
  services->saveTemplate = std::make_shared<planning::SaveTrainingSessionTemplateUseCase>(templates);
  local_http_api::LocalHttpApiConfig config = benchConfig();
  local_http_api::LocalHttpApiServer server(config, services);
  server.start();
  const auto port = static_cast<quint16>(server.port());
  // The baseline is taken with the server already running but before the body is built, so the
  // body's own megabyte is part of the later figure.
  const double before = processStatusKb("VmRSS:") / 1024.0;
  std::string body;
  if (steps) {
    std::string list;
    // The 200 bytes leave room for the JSON around the list. A step with its comma is 84 bytes, so
    // the list ends below 999,900 and the whole body stays under 1,000,000 bytes, with about
    // 11,900 steps.
    while (list.size() < 1000 * 1000 - 200) {
      if (!list.empty()) list += ',';
      list += R"({"length":{"unit":"second","value":600},"name":"an easy run between the hard ones"})";
    }
    body = R"({"title":"Long","workoutType":"run","structure":[)" + list + "]}";
  } else {
    // The same size as a single string: one large allocation instead of the thousands of small
    // objects the steps make.
    body = R"({"title":"Long","workoutType":"run","structure":[{"length":{"unit":"second","value":600}}],"description":")" +
           std::string(1000 * 1000 - 200, 'd') + "\"}";
  }
  int saved = 0;
  int refused = 0;
  QElapsedTimer t;
  t.start();
  // The same template is posted each time, so the stored file can grow by about a megabyte per
  // accepted POST. Any status but 200 counts as refused, also the 0 of a request that got no
  // answer.
  for (int i = 0; i < 100; ++i) {
    const int status = rawStatus(port, rawRequest(port, "POST", "/api/v1/training/templates", "me:pw", body));
    if (status == 200) ++saved;
    else ++refused;
  }
  const qint64 ms = t.elapsed();
  after = processStatusKb("VmRSS:") / 1024.0;
  reportMb(steps ? "resident after 100 1 MB POSTs (steps), fresh connections" : "resident after 100 1 MB POSTs (description), fresh connections",
           after, 300);
  std::printf("  %d saved, %d refused (the file's read limit), %lld ms; resident before %.0f MB, peak %s\n", saved, refused,
              static_cast<long long>(ms), before, qPrintable(peakMemory()));
  }
  // Called after the block's destructors and before the reading: pages that the allocator has
  // freed but still keeps would otherwise count as resident.
  returnFreedMemory();
  std::printf("  resident once the server and the template store (its cache of the file) are closed: %.0f MB\n",
              processStatusKb("VmRSS:") / 1024.0);
}

// The usual small requests of the planning routes, which run on the thread that hands its memory
// back after each: 2,000 GETs of a short template list, each on a fresh connection.
void benchSmallPlanningRequests() {
  QTemporaryDir dir;
  auto services = std::make_shared<local_http_api::LocalHttpApiServices>();
  auto templates = std::make_shared<planning::FileTrainingSessionTemplateRepository>(dir.path());
  services->templates = templates;
  services->saveTemplate = std::make_shared<planning::SaveTrainingSessionTemplateUseCase>(templates);
  local_http_api::LocalHttpApiServer server(benchConfig(), services);
  server.start();
  const auto port = static_cast<quint16>(server.port());
  const std::string small = R"({"title":"Easy","workoutType":"run","structure":[{"length":{"unit":"second","value":600}}]})";
  // The answers are dropped, so a failed save would not show here; the printed label takes it that
  // all five templates are stored.
  for (int i = 0; i < 5; ++i) (void)rawStatus(port, rawRequest(port, "POST", "/api/v1/training/templates", "me:pw", small));
  // Built once, outside the clock. Each timed round is then connect, send, read to the end and
  // close.
  const std::string list = rawRequest(port, "GET", "/api/v1/training/templates", "me:pw");
  int ok = 0;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < 2000; ++i) ok += rawStatus(port, list) == 200 ? 1 : 0;
  const qint64 ms = t.elapsed();
  // Milliseconds for all requests turned into microseconds for one: 900 ms in all is 900 * 1000 /
  // 2000 = 450 us. There is no target, so no OVER either.
  std::printf("%-58s %6.0f us  (%d of 2,000 answered 200, %lld ms in all)\n", "GET of 5 templates, fresh connections, each",
              ms * 1000.0 / 2000, ok, static_cast<long long>(ms));
}

// 16 threads of another user guessing while the owner signs in with the right password.
void benchGuesser() {
  // Guards `guessers`, which the guessing threads change while the server's callback reads it.
  // Both are declared before the server because the callback refers to them for as long as the
  // server lives.
  std::mutex mutex;
  std::set<int> guessers;
  local_http_api::LocalHttpApiConfig config = benchConfig();
  // All clients live in this one process, so their real user would be the same. The callback tells
  // them apart by client port instead: a port listed in `guessers` belongs to user 65534, any
  // other to user 1000, the owner.
  config.limits.callerUid = [&](int, int clientPort) -> std::optional<std::uint32_t> {
    std::lock_guard lock(mutex);
    return guessers.count(clientPort) ? 65534u : 1000u;
  };
  local_http_api::LocalHttpApiServer server(config, std::make_shared<local_http_api::LocalHttpApiServices>());
  server.start();
  const auto port = static_cast<quint16>(server.port());
  std::atomic<bool> done{false};
  std::atomic<int> guesses{0};
  std::vector<std::thread> threads;
  for (int g = 0; g < 16; ++g)
    threads.emplace_back([&, g] {
      for (int i = 0; !done; ++i) {
        int used = 0;
        // A different password for each guess: thread 3 sends "guess300006" on its seventh round.
        // The threads' ranges stay apart while each makes fewer than 100,000 guesses.
        rawStatus(port, rawRequest(port, "GET", "/health", "me:guess" + std::to_string(g * 100000 + i)), [&](int p) {
          std::lock_guard lock(mutex);
          guessers.insert(p);
          used = p;
        });
        // The port may serve the owner's next connection.
        std::lock_guard lock(mutex);
        // Taken out only after rawStatus has closed the connection. If that never connected,
        // `used` is still 0 and nothing is erased.
        guessers.erase(used);
        ++guesses;
      }
    });
  int refused = 0;
  std::map<int, int> statuses;
  // The printed label spells out 173 as text, so the two have to be changed together.
  constexpr int kOwnerRequests = 173;
  for (int i = 0; i < kOwnerRequests; ++i) {
    const int status = rawStatus(port, rawRequest(port, "GET", "/health", "me:pw"));
    if (status != 200) ++refused;
    ++statuses[status];
  }
  // Set after the owner's last request, so the guessing goes on through all of them. The threads
  // use this function's locals and the server, so they must be joined before those go.
  done = true;
  for (auto& th : threads) th.join();
  std::printf("%-58s %6d     (target 0)%s\n", "owner's requests refused of 173 while 16 threads guess", refused, refused == 0 ? "" : "  OVER");
  std::printf("  %d guesses meanwhile; the owner's answers:", guesses.load());
  for (const auto& [status, n] : statuses) std::printf(" %d x %d", n, status);
  std::printf("\n");
}

// 64 runs at once, each holding 50 MiB, against the scripts' shared budget.
void benchScriptBudget() {
  scripting::ScriptCall call;
  // Each run keeps 50 strings of 1 MiB, every one with its index appended so that it is a string
  // of its own. All 64 together ask for 3,200 MiB.
  call.chunks = {{QStringLiteral("script"),
                  QStringLiteral("function f() local t = {} for i = 1, 50 do t[i] = ('x'):rep(1 << 20) .. i end return #t end")}};
  call.function = QStringLiteral("f");
  call.withLogCallback = false;
  std::atomic<bool> done{false};
  std::atomic<std::size_t> peak{0};
  std::thread sampler([&] {
    while (!done) {
      // Only this thread writes `peak`, so a plain load and store is enough. It looks about once a
      // millisecond; a peak shorter than that can pass between two looks.
      peak = std::max(peak.load(), scripting::scriptBytesHeld());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // A run that fails for a reason other than the budget is in neither counter, so a sum below 64
  // means that some ended in another way.
  std::atomic<int> ran{0};
  std::atomic<int> refused{0};
  const double before = processStatusKb("VmHWM:") / 1024.0;
  std::vector<std::thread> runs;
  for (int i = 0; i < 64; ++i)
    runs.emplace_back([&] {
      const auto r = scripting::runScript(call);
      if (r.ok()) ++ran;
      else if (r.error == scripting::budgetText()) ++refused;
    });
  for (auto& r : runs) r.join();
  // The sampler is stopped only after all runs have been joined, so it watches until the last one
  // has ended.
  done = true;
  sampler.join();
  // The shift turns bytes into whole MiB and drops the rest. Holding exactly the budget is
  // allowed, hence <= here where the time targets use <.
  const double budget = static_cast<double>(scripting::scriptBytesBudget() >> 20);
  const double held = static_cast<double>(peak.load() >> 20);
  std::printf("%-58s %6.0f MB  (target <= %.0f MB, the budget)%s\n", "peak held by 64 parallel runs of 50 MiB each", held, budget,
              held <= budget ? "" : "  OVER");
  std::printf("  %d ran, %d refused by the budget; process peak %.0f MB before, %s after\n", ran.load(), refused.load(), before,
              qPrintable(peakMemory()));
}

// How far past its 1 s deadline a loop of each heavy call on a 40 MiB text runs, and how long a
// stop takes to end it.
void benchDeadlines() {
  // `name` is what gets printed; `call` is Lua source pasted into the loop below, and may use the
  // `s`, `t` and `needle` defined there.
  struct Heavy {
    const char* name;
    const char* call;
  } calls[] = {
      {"s:upper()", "local u = s:upper()"},
      {"s:lower()", "local u = s:lower()"},
      {"s:reverse()", "local u = s:reverse()"},
      {"s:sub(2)", "local u = s:sub(2)"},
      {"s .. s", "local u = s .. s"},
      {"table.concat({s, s})", "local u = table.concat(t)"},
      {"string.format('%s', s)", "local u = string.format('%s', s)"},
      {"string.rep('x', 40 MiB)", "local u = ('x'):rep(40 * 1024 * 1024)"},
      {"s:find(1 MiB needle, 1, true)", "local u = s:find(needle, 1, true)"},
      {"s:split(needle)", "local u = s:split(needle)"},
      {"s:replace(needle, 'z')", "local u = s:replace(needle, 'z')"},
      {"utf8.len(s)", "local u = utf8.len(s)"},
      {"s:byte(1, 100000)", "local u = s:byte(1, 100000)"},
  };
  for (const auto& h : calls) {
    scripting::ScriptCall call;
    // The needle is made of 'y' and the text of 'x', so a search finds no match and has to go
    // through the text. `t` holds the same string twice, which in Lua is two references and not a
    // second 40 MiB. arg() replaces only %1; the '%s' in the format call stays as it is.
    call.chunks = {{QStringLiteral("script"),
                    QStringLiteral("function f() local s = ('x'):rep(40 * 1024 * 1024) local t = {s, s}"
                                   " local needle = ('y'):rep(1024 * 1024) while true do %1 end end")
                        .arg(QString::fromUtf8(h.call))}};
    call.function = QStringLiteral("f");
    call.withLogCallback = false;
    scripting::ScriptLimits limits;
    limits.timeout = std::chrono::seconds(1);
    limits.memoryBytes = std::size_t{256} << 20;
    QElapsedTimer t;
    t.start();
    const auto r = scripting::runScript(call, limits);
    // The 1000 is the time-out above in milliseconds; the two belong together. A run back after
    // 1,037 ms is 37 ms late, with the set-up and clean-up of the run included.
    const qint64 over = t.elapsed() - 1000;
    const QByteArray what = QByteArray("past the deadline, loop of ") + h.name;
    report(what.constData(), std::max<qint64>(0, over), 100);
    // A run that ended early, for instance at the memory limit, would show as 0 ms late and look
    // good, so its real reason is printed.
    if (r.failure != scripting::ScriptFailure::timedOut) std::printf("  ended otherwise: %s\n", qPrintable(r.error));
  }
  // A stop while s:upper() loops.
  std::atomic<bool> stop{false};
  scripting::ScriptCall call;
  call.chunks = {{QStringLiteral("script"),
                  QStringLiteral("function f() local s = ('x'):rep(40 * 1024 * 1024) while true do local u = s:upper() end end")}};
  call.function = QStringLiteral("f");
  call.withLogCallback = false;
  scripting::ScriptLimits limits;
  // Far longer than the bench waits, so that only the flag can end this run. `limits` points at
  // `stop`, which therefore has to live until the runner is joined.
  limits.timeout = std::chrono::seconds(600);
  limits.cancelled = &stop;
  QElapsedTimer t;
  std::thread runner([&] { (void)scripting::runScript(call, limits); });
  // Time for the script to build its text and get into the loop. The clock starts after the wait,
  // just before the flag is set.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  t.start();
  stop = true;
  runner.join();
  report("a stop while s:upper() loops on 40 MiB, ended after", t.elapsed(), 1000);
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  // Swallows the console log so that the output holds only the figures.
  LogManager::setConsoleSink([](const QString&) {});
  benchPostMemory(false);
  benchPostMemory(true);
  benchGuesser();
  benchScriptBudget();
  benchDeadlines();
  custom_scripting::LuaCustomScriptEvaluator evaluator;

  metrics::CustomVadavuvScript hrTss;
  // In each script here the name is also that of the Lua function it defines; renaming one means
  // renaming the other.
  hrTss.name = QStringLiteral("hr_tss");
  hrTss.usedMetrics = {QStringLiteral("garmin.training.duration"), QStringLiteral("garmin.training.hr_average")};
  // The first session has 1,800 s at an average of 120: 120 / 155 = 0.774 is in the lowest band,
  // times 0.64 gives 0.495, and 0.5 h * 0.495^2 * 100 is about 12.3.
  hrTss.script = QStringLiteral(
      "function hr_tss(session)\n"
      "  local duration = session['garmin.training.duration']\n"
      "  local average = session['garmin.training.hr_average']\n"
      "  local factor = average / 155.0\n"
      "  if factor <= 0.82 then factor = factor * 0.64\n"
      "  elseif factor <= 0.89 then factor = factor * 0.76\n"
      "  elseif factor <= 0.94 then factor = factor * 0.84\n"
      "  else factor = factor * 0.92 end\n"
      "  return {['custom.hr_tss'] = duration / 3600 * factor ^ 2 * 100}\n"
      "end");
  // Averages run from 120 to 179, which reaches all four bands: up to 127, up to 137, up to 145
  // and above.
  std::vector<Json> sessions;
  for (int i = 0; i < 5000; ++i)
    sessions.push_back(Json{{"garmin.training.duration", 1800 + i % 3600}, {"garmin.training.hr_average", 120.0 + i % 60}});
  QElapsedTimer t;
  t.start();
  const auto scored = evaluator.evaluate(hrTss, sessions, {});
  report("hr_tss over 5,000 session maps", t.elapsed(), 500);
  // A script that fails at once would give a fine time, so the first error is printed under the
  // figure.
  if (!scored.errors.isEmpty()) std::printf("  errors: %s\n", qPrintable(scored.errors.first()));

  metrics::CustomVadavuvScript ewma;
  ewma.name = QStringLiteral("fitness");
  ewma.scriptType = metrics::ScriptType::date;
  // alpha is 2 / (42 + 1). Each day builds on the one before, so the days must come in order: from
  // 50, a first day of 40 gives 50 - 10 * 2 / 43, about 49.5.
  ewma.script = QStringLiteral(
      "function fitness(days)\n"
      "  local out, running, alpha = {}, 50.0, 2.0 / 43.0\n"
      "  for i, day in ipairs(days) do\n"
      "    running = alpha * (day['custom.hr_tss'] or 0.0) + (1.0 - alpha) * running\n"
      "    out[i] = {date = day.date, ['custom.fitness'] = running}\n"
      "  end\n"
      "  return out\n"
      "end");
  std::vector<Json> days;
  for (int i = 0; i < 3650; ++i) {
    Json day = Json::object();
    day["date"] = core::dateTimeValue(DateTime::localMidnight(2015, 1, 1).plusSeconds(qint64{i} * 86400));
    day["custom.hr_tss"] = 40.0 + i % 70;
    days.push_back(std::move(day));
  }
  t.restart();
  const auto fitness = evaluator.evaluateScriptWithHistoricalData(ewma, days);
  report("42-day EWMA date script over ten years of days", t.elapsed(), 50);
  if (!fitness.errors.isEmpty()) std::printf("  errors: %s\n", qPrintable(fitness.errors.first()));

  metrics::CustomVadavuvScript endless;
  endless.name = QStringLiteral("endless");
  endless.executionTimeoutSeconds = 1;
  endless.script = QStringLiteral("function endless(s) while true do end end");
  t.restart();
  const auto stopped = evaluator.evaluateSingle(endless, Json::object());
  // The one-second time-out plus 50 ms to come back. The time-out is the expected end here, so no
  // error is printed.
  report("endless loop with a 1 s time-out, back after", t.elapsed(), 1050);

  // A result map of n keys, converted and merged into the input: linear, so four times the keys
  // take about four times as long.
  metrics::CustomVadavuvScript wide;
  wide.name = QStringLiteral("wide");
  wide.script = QStringLiteral("function wide(s) local t = {} for i = 1, s.n do t['k' .. i] = i end return t end");
  for (const int n : {10'000, 20'000, 40'000}) {
    t.restart();
    const auto keyed = evaluator.evaluateSingle(wide, Json{{"n", n}});
    const QByteArray what = QByteArray::number(n) + "-key result map, converted and merged";
    // The target grows with the keys: 50, 100 and 200 ms.
    report(what.constData(), t.elapsed(), 50 * n / 10'000);
    if (!keyed.errors.isEmpty()) std::printf("  errors: %s\n", qPrintable(keyed.errors.first()));
  }

  auto services = std::make_shared<local_http_api::LocalHttpApiServices>();
  // Makes 365 rows from the start of the range whatever its end: for 2024, a leap year, the last
  // is 30 December. The figure then covers the route, the JSON and the loopback, with next to no
  // query work.
  services->query = [](const QStringList& names, const DateTimeRange& range, const core::MetricQueryOptions&) {
    core::MetricQueryResult r;
    const DateTime start = DateTime::fromQDateTime(range.start);
    for (int i = 0; i < 365; ++i) {
      Json row = Json::object();
      row["date"] = core::dateTimeValue(start.plusSeconds(qint64{i} * 86400));
      for (const QString& n : names) row[n.toStdString()] = 1000.0 + i;
      r.rows.push_back(std::move(row));
    }
    return r;
  };
  local_http_api::LocalHttpApiConfig config = benchConfig();
  local_http_api::LocalHttpApiServer server(config, services);
  server.start();
  const auto port = static_cast<quint16>(server.port());
  t.restart();
  const QByteArray answer =
      get(port, "/api/v1/query?variables=training.distance,training.duration,training.tss&start=2024-01-01&end=2024-12-31");
  report("GET /api/v1/query, a year of daily rows (engine stubbed)", t.elapsed(), 80);
  if (!answer.startsWith("HTTP/1.1 200")) std::printf("  answer: %s\n", answer.left(200).constData());

  // The same route against the real engine, as the application wires it, on a stored year.
  QTemporaryDir dir;
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("bench.sqlite")));
  auto duckdb = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench-duckdb.duckdb"));
  duckdb->initialize();
  training::TrainingServices training;
  training.analytical = duckdb;
  const auto save = training::saveTrainingSession(*database, training);
  // The saving is not timed; it only prepares the store for the queries below.
  for (int i = 0; i < kStoredSessions; ++i) save(spreadSession(i, kStoredSessions, kStoreEndSeconds, kStoreSpanSeconds), {});
  auto engine = std::make_shared<core::VadavuvMetricQuery>(
      std::vector<std::shared_ptr<core::DomainReader>>{std::make_shared<training::TrainingDomainReader>(*database, training)},
      nullptr);
  auto real = std::make_shared<local_http_api::LocalHttpApiServices>();
  // The lambda holds a share of the engine, and the one below a share of the database, so both
  // live as long as the services do.
  real->query = [engine](const QStringList& names, const DateTimeRange& range, const core::MetricQueryOptions& options) {
    return engine->query(names, range, options);
  };
  real->integrationsWithData = [database] { return integrations::getIntegrationsBasedOnDbData(*database); };
  local_http_api::LocalHttpApiServer realServer(config, real);
  realServer.start();
  const auto realPort = static_cast<quint16>(realServer.port());
  // 365 days with both ends counted, the last being the day on which the stored sessions end.
  const QByteArray yearQuery =
      "/api/v1/query?variables=training.distance,training.duration,training.hr_average&start=2024-12-16&end=2025-12-15"
      "&rollupType=sum&rollupTimeframe=day";
  (void)get(realPort, yearQuery);  // the engine's first query prepares its statements
  std::vector<qint64> runs;
  QByteArray realAnswer;
  for (int i = 0; i < 5; ++i) {
    t.restart();
    realAnswer = get(realPort, yearQuery);
    runs.push_back(t.elapsed());
  }
  // Sorted so that the middle of the five is the median and the last the worst; one slow run then
  // does not decide the figure.
  std::sort(runs.begin(), runs.end());
  report("GET /api/v1/query, real engine, 2,000 sessions, by day", runs[runs.size() / 2], 200);
  if (!realAnswer.startsWith("HTTP/1.1 200")) std::printf("  answer: %s\n", realAnswer.left(200).constData());
  else {
    // Prints from the key to the next comma, which shows whether the engine found any data behind
    // a 200.
    const qsizetype at = realAnswer.indexOf("\"dataPoints\":");
    std::printf("  median of 5, worst %lld ms; %s\n", static_cast<long long>(runs.back()),
                at < 0 ? "no dataPoints" : realAnswer.mid(at, realAnswer.indexOf(',', at) - at).constData());
  }

  // /health while 600 idle and 300 slow-header clients come and hold what they can.
  std::vector<int> hostile;
  qint64 worstHealth = 0;
  int healthy = 0;
  for (int round = 0; round < 10; ++round) {
    // A third of the 90 send a request line and headers but not the blank line that would end
    // them, so their request is never complete; the rest send nothing. Ten rounds make 300 and
    // 600.
    for (int i = 0; i < 90; ++i)
      hostile.push_back(hostileConnection(realPort, i % 3 == 0 ? "GET /health HTTP/1.1\r\nX-Slow: 1\r\n" : nullptr));
    // Asked after each round, so the pile grows from 90 to 900 connections while the worst time is
    // kept.
    t.restart();
    if (get(realPort, "/health").startsWith("HTTP/1.1 200")) ++healthy;
    worstHealth = std::max(worstHealth, t.elapsed());
  }
  // Read before the clients close theirs, since afterwards the number would no longer show what
  // the server had held.
  const int held = realServer.openConnections();
  for (const int fd : hostile) ::close(fd);
  report("GET /health among 900 hostile connections, worst of 10", worstHealth, 1000);
  std::printf("  %d of 10 answered 200; the server held %d connections at the end\n", healthy, held);
  benchSmallPlanningRequests();
  std::printf("peak memory: %s\n", qPrintable(peakMemory()));
  return 0;
}
