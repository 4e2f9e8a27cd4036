#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace vadavuv::test {

struct FakeHttpRequest {
  QByteArray method;
  QString path;  // with the query, as sent
  QMap<QByteArray, QByteArray> headers;  // lower-case names
  QByteArray body;
};

struct FakeHttpResponse {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json";
  // Never answer (the client's time-out must end the request).
  bool hang = false;
  // Close the connection without any answer.
  bool dropConnection = false;
  // Extra response headers, such as Location for a redirect.
  QList<QPair<QByteArray, QByteArray>> headers = {};
  // Content-Length to announce instead of the body's size (a server that sends fewer bytes
  // than it announces).
  std::optional<qsizetype> contentLength = std::nullopt;
  // Close the connection once the answer is written (with a longer announced length, a server
  // that stops early).
  bool closeAfterAnswer = false;
  // Keep the request unanswered until the test calls releaseHeld (a slow server whose timing the
  // test decides, such as a refresh that other requests must wait for).
  bool hold = false;
  // Keep the connection open once the answer is written (announce a longer body with
  // contentLength), so the test sends the rest with sendMore: a body that trickles.
  bool stayOpen = false;
  // An answer without Content-Length that lasts until the connection closes (a server-sent event
  // stream): the connection stays open for sendMore until closeOpen.
  bool untilClose = false;
};

// A minimal HTTP/1.1 server on 127.0.0.1 with a free port, answering by route. Requests are
// recorded so tests can check what a client sent (headers such as Authorization included).
class FakeHttpServer : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<FakeHttpResponse(const FakeHttpRequest&)>;

  explicit FakeHttpServer(QObject* parent = nullptr);
  ~FakeHttpServer() override;

  // Listens on 127.0.0.1 and port 0; false when that fails.
  bool start();
  quint16 port() const;
  // "http://127.0.0.1:<port>"
  QUrl baseUrl() const;

  // Exact path match (without the query); unknown paths answer 404.
  void route(const QString& path, Handler handler);
  void route(const QString& path, FakeHttpResponse response);
  // Every path that starts with `prefix`, when no exact route matches; the longest prefix wins.
  void routePrefix(const QString& prefix, Handler handler);
  // Answers in turn, one per request; the last one keeps answering.
  void routeSequence(const QString& path, std::vector<FakeHttpResponse> answers);

  // The check of "Authorization" on the routes only a signed-in user may call. The fake backend
  // puts its sessions' check here, so routes that other fakes add on its server share it; without
  // one only "Bearer " + kFakeAccessToken passes.
  using Authorizer = std::function<bool(const QByteArray& authorization)>;
  static constexpr const char* kFakeAccessToken = "fake-access-token";
  void setAuthorizer(Authorizer authorizer) { authorizer_ = std::move(authorizer); }
  bool authorized(const FakeHttpRequest& request) const;

  // Requests answered with `hold`, oldest first.
  int heldCount() const { return static_cast<int>(held_.size()); }
  // Answers the oldest held request (false when none is held).
  bool releaseHeld(const FakeHttpResponse& response);

  // Connections left open by `stayOpen`.
  int openCount() const { return static_cast<int>(open_.size()); }
  // Writes more of the answer on the oldest of them (false when none is open).
  bool sendMore(const QByteArray& bytes);
  // Closes the oldest of them (the end of an answer that lasts until close).
  bool closeOpen();
  // Resets the oldest of them (a connection that breaks: the peer gets a reset, not an end).
  bool resetOpen();

  const std::vector<FakeHttpRequest>& requests() const { return requests_; }
  std::vector<FakeHttpRequest> requestsTo(const QString& path) const;

 Q_SIGNALS:
  void requestReceived(const QString& path);

 private:
  void onNewConnection();
  void onReadyRead(QTcpSocket* socket);
  void writeAnswer(QTcpSocket* socket, const FakeHttpResponse& response);

  QTcpServer* server_;
  QMap<QString, Handler> routes_;
  QMap<QString, Handler> prefixRoutes_;
  std::vector<QTcpSocket*> held_;
  std::vector<QTcpSocket*> open_;
  QMap<QTcpSocket*, QByteArray> buffers_;
  std::vector<FakeHttpRequest> requests_;
  Authorizer authorizer_;
};

// A loopback port whose connections are never completed: its one-place accept queue is kept full,
// so the kernel drops further connection attempts and a client's connect runs into its own timer.
class NeverConnectingPort {
 public:
  NeverConnectingPort();
  ~NeverConnectingPort();
  NeverConnectingPort(const NeverConnectingPort&) = delete;
  NeverConnectingPort& operator=(const NeverConnectingPort&) = delete;

  bool isReady() const { return port_ != 0; }
  QUrl baseUrl() const;

 private:
  int listenFd_ = -1;
  std::vector<int> fillers_;
  quint16 port_ = 0;
};

}  // namespace vadavuv::test
