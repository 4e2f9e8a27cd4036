#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vadavuv::test {

struct RawHttpReply {
  int status = 0;  // 0: no answer
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  std::optional<QByteArray> header(const QByteArray& name) const;
};

// Sends one request as written (the test chooses every header, Host included) to 127.0.0.1 and
// serves this thread's events until the whole answer is in.
RawHttpReply sendRawHttp(quint16 port, const QByteArray& request);

// "GET <target> HTTP/1.1" with Host 127.0.0.1:<port>, Basic credentials when given, and a
// closing connection.
QByteArray httpRequest(const QByteArray& method, const QByteArray& target, quint16 port,
                       const std::optional<QPair<QByteArray, QByteArray>>& credentials = std::nullopt,
                       const QByteArray& body = {}, const QByteArray& contentType = "application/json");

}  // namespace vadavuv::test
