#include "support/fake_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace vadavuv::test {

FakeHttpServer::FakeHttpServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::start() { return server_->listen(QHostAddress::LocalHost, 0); }

quint16 FakeHttpServer::port() const { return server_->serverPort(); }

QUrl FakeHttpServer::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }

void FakeHttpServer::route(const QString& path, Handler handler) { routes_[path] = std::move(handler); }

void FakeHttpServer::route(const QString& path, FakeHttpResponse response) {
  routes_[path] = [response](const FakeHttpRequest&) { return response; };
}

std::vector<FakeHttpRequest> FakeHttpServer::requestsTo(const QString& path) const {
  std::vector<FakeHttpRequest> out;
  for (const auto& r : requests_) {
    if (r.path.section(QLatin1Char('?'), 0, 0) == path) out.push_back(r);
  }
  return out;
}

void FakeHttpServer::onNewConnection() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      buffers_.remove(socket);
      socket->deleteLater();
    });
  }
}

void FakeHttpServer::onReadyRead(QTcpSocket* socket) {
  QByteArray& buffer = buffers_[socket];
  buffer += socket->readAll();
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
    if (buffer.size() < headerEnd + 4 + contentLength) return;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    buffer.remove(0, headerEnd + 4 + contentLength);
    requests_.push_back(request);

    const QString path = request.path.section(QLatin1Char('?'), 0, 0);
    FakeHttpResponse response;
    auto it = routes_.find(path);
    if (it == routes_.end()) {
      response.status = 404;
      response.body = R"({"error":"not found"})";
    } else {
      response = (*it)(request);
    }
    Q_EMIT requestReceived(path);
    if (response.hang) return;
    if (response.dropConnection) {
      socket->abort();
      return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Fake\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.contentLength.value_or(response.body.size())) + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += response.closeAfterAnswer ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    out += response.body;
    socket->write(out);
    if (response.closeAfterAnswer) {
      socket->disconnectFromHost();  // after the written bytes have gone out
      return;
    }
  }
}

}  // namespace vadavuv::test
