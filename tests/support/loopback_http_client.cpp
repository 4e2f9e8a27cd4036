/*
 * Builds HTTP/1.1 requests as bytes, sends them over a plain socket to loopback and parses what
 * comes back, with no HTTP library between. Bytes gather in one buffer as the socket's signals
 * arrive, and the whole buffer is parsed anew at each check until it holds a complete answer.
 * Whether the peer has closed matters as much as the bytes, since closing can end a body.
 */
#include "support/loopback_http_client.h"

#include "support/event_driving.h"

#include <QTcpSocket>

namespace vadavuv::test {

std::optional<QByteArray> RawHttpReply::header(const QByteArray& name) const {
  for (const auto& [k, v] : headers)
    if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
  return std::nullopt;
}

namespace {

// The answer once it is complete: its headers and as many body bytes as Content-Length says.
std::optional<RawHttpReply> parse(const QByteArray& data, bool closed) {
  const qsizetype end = data.indexOf("\r\n\r\n");
  if (end < 0) return std::nullopt;
  RawHttpReply reply;
  const QList<QByteArray> lines = data.left(end).split('\n');
  const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
  // "HTTP/1.1 404 Not Found" gives 404; a status line without a second word gives 0, the same as
  // no answer.
  reply.status = status.value(1).toInt();
  std::optional<qsizetype> length;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon < 0) continue;
    const QByteArray key = lines[i].left(colon).trimmed();
    const QByteArray value = lines[i].mid(colon + 1).trimmed();
    reply.headers.append({key, value});
    if (key.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
  }
  reply.body = data.mid(end + 4);
  // With Content-Length 10 and 4 bytes read, the answer is incomplete while the connection is
  // open; once closed, it is returned with those 4 bytes.
  if (length && reply.body.size() < *length && !closed) return std::nullopt;
  if (!length && !closed) return std::nullopt;
  if (length) reply.body.truncate(*length);
  return reply;
}

}  // namespace

RawHttpReply sendRawHttp(quint16 port, const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  QByteArray data;
  bool closed = false;
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { data += socket.readAll(); });
  QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
  QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
  std::optional<RawHttpReply> reply;
  const bool answered = pumpUntil([&] {
    reply = parse(data, closed || socket.state() == QAbstractSocket::UnconnectedState);
    // A peer that closes without sending a byte ends the wait too, and the caller gets status 0.
    return reply.has_value() || (closed && data.isEmpty());
  });
  if (!answered || !reply) return {};
  return *reply;
}

QByteArray httpRequest(const QByteArray& method, const QByteArray& target, quint16 port,
                       const std::optional<QPair<QByteArray, QByteArray>>& credentials, const QByteArray& body,
                       const QByteArray& contentType) {
  QByteArray r = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
  if (credentials) r += "Authorization: Basic " + (credentials->first + ':' + credentials->second).toBase64() + "\r\n";
  if (method == "POST") {
    if (!contentType.isEmpty()) r += "Content-Type: " + contentType + "\r\n";
    // Written for an empty body as well, as "Content-Length: 0".
    r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  }
  r += "Connection: close\r\n\r\n" + body;
  return r;
}

}  // namespace vadavuv::test
