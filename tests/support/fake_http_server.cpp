/*
 * Serves HTTP over Qt sockets, driven by the event loop of the thread it lives in. Bytes collect
 * in a buffer per socket until a whole request is there; it is then recorded, matched to a handler
 * and answered as the response's flags say. A socket whose answer is not over goes to `held_` or
 * `open_`, from which the release, send and close calls take the oldest. A disconnect removes the
 * socket from these containers before it is deleted. `NeverConnectingPort` stands apart and uses
 * plain POSIX sockets.
 */
#include "support/fake_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace vadavuv::test {

FakeHttpServer::FakeHttpServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer() = default;

// Port 0 lets the system choose a free port, so `port()` and `baseUrl()` are useful only after
// this has succeeded.
bool FakeHttpServer::start() { return server_->listen(QHostAddress::LocalHost, 0); }

quint16 FakeHttpServer::port() const { return server_->serverPort(); }

QUrl FakeHttpServer::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }

void FakeHttpServer::route(const QString& path, Handler handler) { routes_[path] = std::move(handler); }

void FakeHttpServer::route(const QString& path, FakeHttpResponse response) {
  routes_[path] = [response](const FakeHttpRequest&) { return response; };
}

void FakeHttpServer::routePrefix(const QString& prefix, Handler handler) { prefixRoutes_[prefix] = std::move(handler); }

void FakeHttpServer::routeSequence(const QString& path, std::vector<FakeHttpResponse> answers) {
  auto script = std::make_shared<std::vector<FakeHttpResponse>>(std::move(answers));
  // Shared, because handlers are copied for each request: a counter held by value would start
  // again at 0 in every copy.
  auto next = std::make_shared<size_t>(0);
  routes_[path] = [script, next](const FakeHttpRequest&) {
    if (script->empty()) return FakeHttpResponse{};
    // Three answers are given as 0, 1, 2, 2 and so on. An empty list gives a default 200 with an
    // empty body.
    const size_t index = std::min(*next, script->size() - 1);
    ++*next;
    return (*script)[index];
  };
}

bool FakeHttpServer::releaseHeld(const FakeHttpResponse& response) {
  while (!held_.empty()) {
    QTcpSocket* socket = held_.front();
    held_.erase(held_.begin());
    // A client may have given up while it was held; such a socket is dropped and the next one
    // tried, so true means an answer was written to a connected one.
    if (socket->state() != QAbstractSocket::ConnectedState) continue;
    FakeHttpResponse answer = response;
    answer.hold = false;
    writeAnswer(socket, answer);
    return true;
  }
  return false;
}

bool FakeHttpServer::sendMore(const QByteArray& bytes) {
  if (open_.empty()) return false;
  QTcpSocket* socket = open_.front();
  socket->write(bytes);
  // Pushes the bytes out now instead of at the next turn of the event loop, so the client can
  // receive this piece by itself.
  socket->flush();
  return true;
}

bool FakeHttpServer::closeOpen() {
  if (open_.empty()) return false;
  QTcpSocket* socket = open_.front();
  // Taken off the list first, so the next call reaches the following connection even while this
  // one is still sending its last bytes.
  open_.erase(open_.begin());
  socket->disconnectFromHost();
  return true;
}

bool FakeHttpServer::authorized(const FakeHttpRequest& request) const {
  const QByteArray header = request.headers.value("authorization");
  if (authorizer_) return authorizer_(header);
  return header == QByteArray("Bearer ") + kFakeAccessToken;
}

bool FakeHttpServer::resetOpen() {
  if (open_.empty()) return false;
  QTcpSocket* socket = open_.front();
  open_.erase(open_.begin());
  socket->flush();
  // No lingering: the close sends a reset instead of an orderly end.
  linger off{1, 0};
  ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &off, sizeof off);
  // `abort` closes the descriptor and discards unsent data, so the flush and the socket option
  // above have to come before it.
  socket->abort();
  return true;
}

std::vector<FakeHttpRequest> FakeHttpServer::requestsTo(const QString& path) const {
  std::vector<FakeHttpRequest> out;
  for (const auto& r : requests_) {
    if (r.path.section(QLatin1Char('?'), 0, 0) == path) out.push_back(r);
  }
  return out;
}

void FakeHttpServer::onNewConnection() {
  // One signal can stand for several waiting connections, so the queue is emptied each time.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      // The lists hold plain pointers, so the socket must leave all of them before it is deleted.
      // The deletion is deferred because the socket is still emitting this signal.
      buffers_.remove(socket);
      held_.erase(std::remove(held_.begin(), held_.end(), socket), held_.end());
      open_.erase(std::remove(open_.begin(), open_.end(), socket), open_.end());
      socket->deleteLater();
    });
  }
}

void FakeHttpServer::onReadyRead(QTcpSocket* socket) {
  QByteArray& buffer = buffers_[socket];
  buffer += socket->readAll();
  // A read may bring part of a request or several at once: the loop takes whole ones and returns
  // with the remainder kept in the buffer.
  for (;;) {
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    FakeHttpRequest request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = QString::fromUtf8(first.value(1));
    qsizetype contentLength = 0;
    for (int i = 1; i < lines.size(); ++i) {
      const int colon = lines[i].indexOf(':');
      if (colon <= 0) continue;
      const QByteArray name = lines[i].left(colon).trimmed().toLower();
      const QByteArray value = lines[i].mid(colon + 1).trimmed();
      request.headers.insert(name, value);
      if (name == "content-length") contentLength = value.toLongLong();
    }
    // The 4 is the blank line after the headers. With `headerEnd` 100 and a length of 20, 124
    // bytes are needed; until then the headers are parsed again on each read.
    if (buffer.size() < headerEnd + 4 + contentLength) return;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    buffer.remove(0, headerEnd + 4 + contentLength);
    requests_.push_back(request);

    const QString path = request.path.section(QLatin1Char('?'), 0, 0);
    FakeHttpResponse response;
    // A copy: a handler may add routes.
    Handler handler = routes_.value(path);
    if (!handler) {
      // Starting at -1 lets even an empty prefix match. With `/api/` and `/api/agentic/` both
      // registered, `/api/agentic/x` goes to the second.
      qsizetype longest = -1;
      for (auto p = prefixRoutes_.begin(); p != prefixRoutes_.end(); ++p) {
        if (path.startsWith(p.key()) && p.key().size() > longest) {
          longest = p.key().size();
          handler = *p;
        }
      }
    }
    if (!handler) {
      response.status = 404;
      response.body = R"({"error":"not found"})";
    } else {
      response = handler(request);
    }
    Q_EMIT requestReceived(path);
    if (response.hang) return;
    if (response.hold) {
      held_.push_back(socket);
      return;
    }
    if (response.dropConnection) {
      // `abort` emits `disconnected` at once, which removes the entry `buffer` refers to, so the
      // loop must not go round again.
      socket->abort();
      return;
    }
    writeAnswer(socket, response);
    if (response.stayOpen || response.untilClose) {
      open_.push_back(socket);
      return;
    }
    if (response.closeAfterAnswer) return;
  }
}

void FakeHttpServer::writeAnswer(QTcpSocket* socket, const FakeHttpResponse& response) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Fake\r\n";
  out += "Content-Type: " + response.contentType + "\r\n";
  if (!response.untilClose) {
    // Announcing 100 for a 10-byte body leaves the client waiting for 90 more, which `sendMore`
    // can supply or a close can cut off.
    out += "Content-Length: " + QByteArray::number(response.contentLength.value_or(response.body.size())) + "\r\n";
  }
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  out += response.closeAfterAnswer || response.untilClose ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  out += response.body;
  socket->write(out);
  if (response.closeAfterAnswer) socket->disconnectFromHost();  // after the written bytes have gone out
}

// Any failure on the way returns with `port_` still 0, so `isReady()` is false; the destructor
// closes whatever was opened.
NeverConnectingPort::NeverConnectingPort() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listenFd_, 0) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  // Backlog 0 holds one completed connection; two fillers make sure the queue is full.
  for (int i = 0; i < 2; ++i) {
    // Non-blocking, because a connect that finds the queue full would otherwise hold up the
    // constructor. The fillers stay open until the destructor so that the queue stays full.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0) continue;
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    fillers_.push_back(fd);
  }
  // `getsockname` has replaced the requested port 0 with the one the kernel chose, in network byte
  // order.
  port_ = ntohs(address.sin_port);
}

NeverConnectingPort::~NeverConnectingPort() {
  for (int fd : fillers_) ::close(fd);
  if (listenFd_ >= 0) ::close(listenFd_);
}

QUrl NeverConnectingPort::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)); }

}  // namespace vadavuv::test
