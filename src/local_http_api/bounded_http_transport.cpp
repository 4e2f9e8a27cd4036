#include "local_http_api/bounded_http_transport.h"

#include "local_http_api/api_error.h"
#include "local_http_api/refusal_log.h"
#include "local_http_api/sign_in_guard.h"
#include "utils/process_memory.h"
#include "vadavuv_logger/log_manager.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace vadavuv::local_http_api {

// Named, not anonymous: the transport's own (named) state holds these.
namespace transport {

using Clock = std::chrono::steady_clock;

// Where a connection is in its request; each phase but the handler's own work has a deadline.
enum class Phase { idle, head, body, handling, writing };

struct Connection {
  int fd = -1;
  std::uint64_t order = 0;  // admission order: the stalest is closed first
  Phase phase = Phase::idle;
  Clock::time_point since;
  std::atomic<bool> cut{false};  // shut down by a deadline, for a newer connection or at the stop
  // A body was refused or left on the wire: nothing after it can be read as a request.
  bool closeAfter = false;
  // The client waits for 100 Continue before it sends the body.
  bool continueOwed = false;
  // What the library has taken from the wire in the phase (the worker's own counters).
  std::size_t headBytes = 0;
  std::size_t bodyBytes = 0;
  // The request read or answered a large body: its worker's freed memory is handed back.
  bool large = false;
  // Who the client is, looked up at its first request.
  std::optional<std::optional<std::uint32_t>> callerUid;
};

// Requests one connection may carry; the library's Keep-Alive header names it.
}  // namespace transport

namespace {

using transport::Clock;
using transport::Connection;
using transport::Phase;

constexpr std::size_t kMaxRequestsPerConnection = 100;
// An answer this large is streamed from the handler's bytes, and a request that read or wrote
// this much hands its worker's freed memory back when it ends.
constexpr std::size_t kStreamedFrom = 256 * 1024;
// Handshakes done and waiting for the accepting thread, which takes them in microseconds.
constexpr int kBacklog = 512;
// What chunk lines and trailers may add to a body within the limit.
constexpr std::size_t kFramingAllowance = 64 * 1024;
// A refused connection is drained this much before the close, so the client reads the answer
// rather than a reset.
constexpr std::size_t kLingerBytes = 256 * 1024;
constexpr int kLingerPolls = 10;
constexpr int kLingerPollMs = 100;

thread_local Connection* tlsConnection = nullptr;
// Set on the accepting thread while a connection for which there is no room is answered.
thread_local bool tlsRefuse = false;

bool evictable(Phase p) { return p == Phase::idle || p == Phase::head || p == Phase::body; }

void sendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// A refusal written straight to the connection, before or instead of any request.
std::string wire(const ApiError& error) {
  const ApiResponse r = refusalResponse(error);
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + ' ' + error.error.toStdString() + "\r\n";
  for (const auto& [k, v] : r.headers) out += k.toStdString() + ": " + v.toStdString() + "\r\n";
  out += "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n";
  out += r.body.toStdString();
  return out;
}

void lingeringClose(int fd) {
  ::shutdown(fd, SHUT_WR);
  char scratch[4096];
  std::size_t drained = 0;
  for (int i = 0; i < kLingerPolls && drained < kLingerBytes; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kLingerPollMs) <= 0) continue;
    const ssize_t n = ::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
    if (n <= 0) break;
    drained += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

bool isDigits(std::string_view text) {
  return !text.empty() && text.size() <= 19 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool namedAs(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':') return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return false;
  return true;
}

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
}

// What a header block says of where its body ends, or why that is unclear.
enum class Framing { sound, unclear, unknownCoding, bareLineFeed };

// A whole header block (up to its last line's LF) says where its body ends in one way only:
// every Content-Length a plain number and all the same, at most one Transfer-Encoding and that
// one "chunked", never both. Else the body's end is a guess, and what a guess leaves on the wire
// would be read as the next request.
Framing framingOf(std::string_view head, std::string& coding) {
  std::optional<std::string_view> length;
  int transferEncodings = 0;
  for (std::size_t at = head.find('\n'); at != std::string_view::npos && at + 1 < head.size();) {
    const std::size_t end = head.find('\n', at + 1);
    const std::string_view line = head.substr(at + 1, (end == std::string_view::npos ? head.size() : end) - at - 1);
    at = end;
    if (namedAs(line, "transfer-encoding")) {
      ++transferEncodings;
      const std::string_view value = trimmed(line.substr(18));
      if (!sameLetters(value, "chunked")) {
        coding.assign(value.substr(0, 64));
        return Framing::unknownCoding;
      }
    }
    if (!namedAs(line, "content-length")) continue;
    const std::string_view value = trimmed(line.substr(15));
    if (!isDigits(value) || (length && *length != value)) return Framing::unclear;
    length = value;
  }
  if (transferEncodings > 1) return Framing::unclear;
  return length && transferEncodings > 0 ? Framing::unclear : Framing::sound;
}

void addressOf(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                      : ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  if (rc != 0 || address.ss_family != AF_INET) return;
  const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(in->sin_port);
}

}  // namespace

struct BoundedHttpTransport::Impl {
  // The library's server with our own connection loop: its parser, router and writer serve the
  // requests; the connection's reads, writes, deadlines and close are ours.
  class Server : public httplib::Server {
   public:
    explicit Server(Impl& owner) : owner_(owner) {}
    bool serveOneRequest(httplib::Stream& stream, bool last, bool& closed) {
      return process_request(stream, last, closed, nullptr);
    }
    // The library listens with a backlog of 5: a burst of connections beyond it has its
    // handshakes dropped and retried a second later, a new client's (a /health check) among
    // them. Linux lets a listening socket widen its backlog by listening again.
    void widenBacklog() { ::listen(svr_sock_, kBacklog); }

   private:
    bool process_and_close_socket(socket_t sock) override {
      owner_.serveConnection(sock);
      return true;
    }
    Impl& owner_;
  };

  // Admits each accepted connection before it takes a worker.
  class Admission : public httplib::TaskQueue {
   public:
    Admission(Impl& owner, std::size_t workers) : owner_(owner), pool_(workers) {}
    void enqueue(std::function<void()> fn) override {
      if (owner_.admit()) {
        pool_.enqueue(std::move(fn));
        return;
      }
      tlsRefuse = true;
      fn();
      tlsRefuse = false;
    }
    void shutdown() override {
      owner_.cutAll();
      pool_.shutdown();
    }

   private:
    Impl& owner_;
    httplib::ThreadPool pool_;
  };

  // One connection's bytes, counted against the limits of the phase they arrive in.
  class Stream final : public httplib::Stream {
   public:
    Stream(Impl& owner, Connection& c) : owner_(owner), c_(c) {}
    bool finished() const { return finished_; }

    bool is_readable() const override { return !finished_; }
    bool is_writable() const override { return !finished_; }

    ssize_t read(char* ptr, size_t size) override {
      if (finished_) return -1;
      if (size == 0) return 0;
      if (begin_ == end_) {
        const ssize_t n = receive();
        if (n <= 0) return n;
        begin_ = 0;
        end_ = static_cast<std::size_t>(n);
      }
      // The first byte of a request, fresh from the wire or left over after the one before.
      if (c_.phase == Phase::idle) {
        owner_.setPhase(c_, Phase::head);
        head_.clear();
        headEnded_ = false;
      }
      const std::size_t n = std::min(size, end_ - begin_);
      if (c_.phase == Phase::head) {
        c_.headBytes += n;
        if (c_.headBytes > owner_.limits.maxHeaderBytes) {
          refuseHead();
          return -1;
        }
        // The header block's end is seen here before the library acts on it.
        if (!headEnded_) {
          const std::size_t added = head_.size();
          const std::size_t from = added < 2 ? 0 : added - 2;
          head_.append(buffer_ + begin_, n);
          // The library skips a header line without its CR and waits on for one that has it.
          for (std::size_t i = added; i < head_.size(); ++i) {
            if (head_[i] == '\n' && (i == 0 || head_[i - 1] != '\r')) {
              refuseFraming(Framing::bareLineFeed, {});
              return -1;
            }
          }
          const std::size_t end = head_.find("\n\r\n", from);
          if (end != std::string::npos) {
            headEnded_ = true;
            std::string coding;
            const Framing framing = framingOf(std::string_view(head_).substr(0, end + 1), coding);
            if (framing != Framing::sound) {
              refuseFraming(framing, coding);
              return -1;
            }
          }
        }
      }
      std::memcpy(ptr, buffer_ + begin_, n);
      begin_ += n;
      if (c_.phase == Phase::body) {
        c_.bodyBytes += n;
        if (c_.bodyBytes > owner_.limits.maxBodyBytes + kFramingAllowance) return -1;
      }
      return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
      if (finished_) return -1;
      // The library says 100 Continue as soon as it has the head; the client then sends a body
      // the credentials and the length were never checked for. It goes out when the handler
      // asks for the body, after those checks, or never.
      if (c_.phase == Phase::head && std::string_view(ptr, size).rfind("HTTP/1.1 100 ", 0) == 0) {
        c_.continueOwed = true;
        return static_cast<ssize_t>(size);
      }
      if (c_.phase != Phase::writing) owner_.setPhase(c_, Phase::writing);
      for (;;) {
        const ssize_t n = ::send(c_.fd, ptr, size, MSG_NOSIGNAL);
        if (n >= 0) return n;
        if (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) && !c_.cut)) continue;
        return -1;
      }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(c_.fd, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(c_.fd, false, ip, port); }
    socket_t socket() const override { return c_.fd; }

   private:
    // Blocks until bytes come or the connection is shut down; the socket's own time-out only
    // wakes the loop to look at the cut flag.
    ssize_t receive() {
      for (;;) {
        const ssize_t n = ::recv(c_.fd, buffer_, sizeof buffer_, 0);
        if (n >= 0) return n;
        if (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) && !c_.cut)) continue;
        return -1;
      }
    }

    void refuseHead() {
      const auto limit = owner_.limits.maxHeaderBytes;
      owner_.refusals.note(QStringLiteral("HTTP API: request headers larger than %1 bytes refused").arg(limit));
      sendAll(c_.fd, wire(ApiError::headerFieldsTooLarge(
                         QStringLiteral("The request line and headers are larger than %1 bytes").arg(limit))));
      finished_ = true;
      c_.closeAfter = true;
    }

    // Answered once, as the API answers, and the connection closed: nothing after the head can
    // be told apart from a next request.
    void refuseFraming(Framing framing, const std::string& coding) {
      switch (framing) {
        case Framing::unknownCoding:
          owner_.refusals.note(QStringLiteral("HTTP API: a request with a transfer coding other than chunked refused"));
          sendAll(c_.fd, wire(ApiError::notImplemented(
                             QStringLiteral("Transfer-Encoding \"%1\" is not supported; only chunked is")
                                 .arg(QString::fromLatin1(coding.data(), static_cast<qsizetype>(coding.size()))))));
          break;
        case Framing::bareLineFeed:
          owner_.refusals.note(QStringLiteral("HTTP API: a request whose lines do not end in CR LF refused"));
          sendAll(c_.fd, wire(ApiError::badRequest(QStringLiteral("Request lines must end with CR LF"))));
          break;
        default:
          owner_.refusals.note(QStringLiteral("HTTP API: a request with an unclear body length refused"));
          sendAll(c_.fd, wire(ApiError::badRequest(QStringLiteral("Invalid Content-Length or Transfer-Encoding header"))));
          break;
      }
      finished_ = true;
      c_.closeAfter = true;
    }

    Impl& owner_;
    Connection& c_;
    std::string head_;  // the request's header block so far, within the header limit
    bool headEnded_ = false;
    char buffer_[4096];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool finished_ = false;
  };

  explicit Impl(ApiLimits l) : limits(std::move(l)), refusals(limits.clock) {}

  Clock::time_point now() const { return limits.clock ? limits.clock() : Clock::now(); }

  void setPhase(Connection& c, Phase phase) {
    std::lock_guard lock(mutex);
    c.phase = phase;
    c.since = now();
    if (phase == Phase::head) {
      c.headBytes = 0;
      c.continueOwed = false;
    }
    if (phase == Phase::body) c.bodyBytes = 0;
  }

  std::optional<std::chrono::milliseconds> deadlineOf(Phase phase) const {
    switch (phase) {
      case Phase::idle: return limits.idleTimeout;
      case Phase::head: return limits.headerDeadline;
      case Phase::body: return limits.bodyDeadline;
      case Phase::writing: return limits.writeDeadline;
      case Phase::handling: return std::nullopt;
    }
    return std::nullopt;
  }

  // Under the lock. The descriptor stays open until its own worker closes it, after taking it
  // out of `open`, so a shutdown here never reaches a reused descriptor.
  void cutLocked(Connection& c) {
    if (c.cut.exchange(true)) return;
    ++cutPending;
    ::shutdown(c.fd, SHUT_RDWR);
  }

  void cutAll() {
    std::lock_guard lock(mutex);
    stopping = true;
    for (auto& [fd, c] : open) cutLocked(*c);
  }

  // Room for one more connection, made by closing the stalest that is not being served; false:
  // every open one is being served.
  bool admit() {
    std::lock_guard lock(mutex);
    if (stopping) return false;
    if (admitted - cutPending >= limits.maxConnections) {
      Connection* stalest = nullptr;
      for (auto& [fd, c] : open) {
        if (c->cut || !evictable(c->phase)) continue;
        if (!stalest || c->order < stalest->order) stalest = c;
      }
      if (!stalest) return false;
      cutLocked(*stalest);
    }
    ++admitted;
    return true;
  }

  void serveConnection(int fd) {
    if (tlsRefuse) {
      sendAll(fd, wire(ApiError::serviceUnavailable(QStringLiteral("Too many open connections; try again shortly"))));
      ::close(fd);
      return;
    }
    Connection c;
    c.fd = fd;
    // An answer goes out in two writes (its head, its body): waiting to gather the second until
    // the first is acknowledged meets the client's delayed acknowledgement, 40 ms a request.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    {
      std::lock_guard lock(mutex);
      if (stopping) {
        --admitted;
        ::close(fd);
        return;
      }
      c.order = nextOrder++;
      c.since = now();
      open[fd] = &c;
    }
    tlsConnection = &c;
    Stream stream(*this, c);
    for (std::size_t served = 0; served < kMaxRequestsPerConnection && !c.cut; ++served) {
      setPhase(c, Phase::idle);
      bool closed = false;
      const bool ok = server->serveOneRequest(stream, served + 1 == kMaxRequestsPerConnection, closed);
      if (c.large || c.bodyBytes >= kStreamedFrom) {
        // A pooled thread keeps what it freed for itself: sixty-four of them kept a gigabyte.
        returnFreedMemory();
        c.large = false;
        c.bodyBytes = 0;
      }
      if (!ok || closed || c.closeAfter || stream.finished()) break;
    }
    tlsConnection = nullptr;
    {
      std::lock_guard lock(mutex);
      open.erase(fd);
      --admitted;
      if (c.cut) --cutPending;
    }
    if (c.closeAfter && !c.cut) lingeringClose(fd);
    else ::close(fd);
  }

  void handle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader) {
    Connection& c = *tlsConnection;
    setPhase(c, Phase::handling);
    ApiRequest r;
    r.method = QByteArray::fromStdString(req.method);
    r.url = QUrl::fromEncoded(QByteArray::fromStdString(req.target));
    for (const auto& [k, v] : req.headers) r.headers.append({QByteArray::fromStdString(k), QByteArray::fromStdString(v)});
    r.maxBodyBytes = limits.maxBodyBytes;
    if (!c.callerUid) {
      std::string ip;
      int serverPort = 0;
      int clientPort = 0;
      addressOf(c.fd, false, ip, serverPort);
      addressOf(c.fd, true, ip, clientPort);
      c.callerUid = limits.callerUid ? limits.callerUid(serverPort, clientPort) : loopbackClientUid(serverPort, clientPort);
    }
    r.callerUid = *c.callerUid;
    // A method the library reads no body for (GET, HEAD, OPTIONS) may still declare one: it is
    // left on the wire, so the connection ends after the answer, never reading it as a request.
    const bool declaresBody =
        req.has_header("Transfer-Encoding") || (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
    bool consumed = reader == nullptr && !declaresBody;
    if (reader) {
      r.readBody = [&](QByteArray& into) {
        // The head's check let no Transfer-Encoding through but chunked, in any case.
        const bool chunked = req.has_header("Transfer-Encoding");
        // Without a length or chunks a request has no body: nothing waits for the client to close.
        if (!req.has_header("Content-Length") && !chunked) {
          consumed = true;
          return BodyRead::read;
        }
        if (req.is_multipart_form_data()) return BodyRead::broken;
        if (c.continueOwed) {
          c.continueOwed = false;
          sendAll(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
        }
        setPhase(c, Phase::body);
        bool over = false;
        const bool ok = (*reader)([&](const char* data, size_t n) {
          if (static_cast<std::size_t>(into.size()) + n > limits.maxBodyBytes) {
            over = true;
            return false;
          }
          into.append(data, static_cast<qsizetype>(n));
          return true;
        });
        setPhase(c, Phase::handling);
        if (over) return BodyRead::tooLarge;
        if (!ok) return BodyRead::broken;
        consumed = true;
        return BodyRead::read;
      };
    }
    ApiResponse out;
    try {
      out = handler(r);
    } catch (const std::bad_alloc&) {
      out = refusalResponse(ApiError::serviceUnavailable(QStringLiteral("Not enough memory to answer; try again shortly")));
    }
    if (!consumed) c.closeAfter = true;
    res.status = out.status;
    for (const auto& [k, v] : out.headers) res.set_header(k.toStdString(), v.toStdString());
    if (c.closeAfter) res.set_header("Connection", "close");
    const auto size = static_cast<std::size_t>(out.body.size());
    if (size < kStreamedFrom) {
      res.body.assign(out.body.constData(), size);
      return;
    }
    // A large answer is written from the handler's own bytes, not from a copy of them.
    std::string type = res.get_header_value("content-type");
    res.headers.erase("content-type");  // the provider sets its own
    res.set_content_provider(size, type.empty() ? std::string("application/json") : type,
                             [body = std::move(out.body), size](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               if (offset >= size) return false;
                               return sink.write(body.constData() + offset, std::min(length, size - offset));
                             });
    c.large = true;
  }

  void watch() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      wake.wait_for(lock, std::chrono::milliseconds(100));
      if (stopping) break;
      const auto t = now();
      for (auto& [fd, c] : open) {
        if (c->cut) continue;
        const auto limit = deadlineOf(c->phase);
        if (limit && t - c->since > *limit) cutLocked(*c);
      }
    }
  }

  ApiLimits limits;
  RefusalLog refusals;
  ApiHandler handler;
  std::unique_ptr<Server> server;
  std::thread listener;
  std::thread watchdog;

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::map<int, Connection*> open;  // by descriptor, while their worker serves them
  int admitted = 0;                 // accepted and not closed yet, queued ones included
  int cutPending = 0;               // of those, shut down and about to close
  std::uint64_t nextOrder = 0;
  bool stopping = false;
};

BoundedHttpTransport::BoundedHttpTransport(ApiLimits limits) : impl_(std::make_unique<Impl>(std::move(limits))) {}

BoundedHttpTransport::~BoundedHttpTransport() { stop(); }

int BoundedHttpTransport::bind(int port) {
  Impl& impl = *impl_;
  if (impl.server) return 0;
  impl.server = std::make_unique<Impl::Server>(impl);
  auto& server = *impl.server;
  const auto workers = static_cast<std::size_t>(std::max(1, impl.limits.maxConnections));
  server.new_task_queue = [&impl, workers] { return new Impl::Admission(impl, workers); };
  // The socket's own time-outs only wake a blocked read or write to look at the cut flag; the
  // deadlines are the watchdog's.
  server.set_read_timeout(1, 0);
  server.set_write_timeout(1, 0);
  server.set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(impl.limits.idleTimeout).count()));
  server.set_keep_alive_max_count(kMaxRequestsPerConnection);
  server.set_payload_max_length(impl.limits.maxBodyBytes);
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(R"({"error":"Internal Server Error"})", "application/json");
  });
  const auto plain = [&impl](const httplib::Request& req, httplib::Response& res) { impl.handle(req, res, nullptr); };
  const auto withBody = [&impl](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    impl.handle(req, res, &reader);
  };
  const std::string any = ".*";
  server.Get(any, plain);
  server.Options(any, plain);
  server.Post(any, withBody);
  server.Put(any, withBody);
  server.Patch(any, withBody);
  server.Delete(any, withBody);

  const std::string host = "127.0.0.1";
  const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    impl.server.reset();
    return 0;
  }
  server.widenBacklog();
  return bound;
}

void BoundedHttpTransport::serve(ApiHandler handler) {
  Impl& impl = *impl_;
  if (!impl.server || impl.listener.joinable()) return;
  impl.handler = std::move(handler);
  auto& server = *impl.server;
  impl.listener = std::thread([&server] { server.listen_after_bind(); });
  impl.watchdog = std::thread([&impl] { impl.watch(); });
  // stop() is heard only once the accepting loop runs.
  for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BoundedHttpTransport::stop() {
  Impl& impl = *impl_;
  impl.cutAll();
  impl.wake.notify_all();
  if (impl.server) impl.server->stop();
  if (impl.listener.joinable()) impl.listener.join();
  if (impl.watchdog.joinable()) impl.watchdog.join();
}

int BoundedHttpTransport::openConnections() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->open.size());
}

}  // namespace vadavuv::local_http_api
