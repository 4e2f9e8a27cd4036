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

  const std::vector<FakeHttpRequest>& requests() const { return requests_; }
  std::vector<FakeHttpRequest> requestsTo(const QString& path) const;

 Q_SIGNALS:
  void requestReceived(const QString& path);

 private:
  void onNewConnection();
  void onReadyRead(QTcpSocket* socket);

  QTcpServer* server_;
  QMap<QString, Handler> routes_;
  QMap<QTcpSocket*, QByteArray> buffers_;
  std::vector<FakeHttpRequest> requests_;
};

}  // namespace vadavuv::test
