#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

#include "utils/json.h"
#include "utils/json_reader.h"
#include "utils/result.h"

namespace vadavuv::http {

class CancelToken;

// Header name and value pairs in the order they were sent or received.
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One request to the maker's backend. `path` is relative to the client's base address and may
// carry its own query; `query` pairs are appended percent-encoded.
struct HttpRequest {
  QByteArray method = "GET";
  QString path;
  QList<QPair<QString, QString>> query;
  QByteArray body;
  HttpHeaders headers;
  // Sent without the bearer token.
  bool skipAuth = false;
  // Cut the request when the answer grows past this many bytes (bounded memory).
  qint64 maxBodyBytes = 64LL * 1024 * 1024;
  // Ends the request early (quit, a closed page); null: cannot be cancelled.
  std::shared_ptr<CancelToken> cancel;

  static HttpRequest get(QString path);
  static HttpRequest del(QString path);
  // A JSON body with "Content-Type: application/json".
  static HttpRequest post(QString path, const Json& body);
  static HttpRequest put(QString path, const Json& body);
  HttpRequest& withQuery(const QString& name, const QString& value);
};

// An answer with a status below 500 (every one of them reaches the caller as an answer).
struct HttpResponse {
  int status = 0;
  QByteArray body;
  HttpHeaders headers;  // names as the server wrote them
  QUrl url;             // the full address that was asked

  bool isSuccessful() const { return status >= 200 && status < 300; }
  // The first header of that name, compared without case.
  std::optional<QByteArray> header(const QByteArray& name) const;
  // The body as JSON, read within the stored-document bounds (64 levels, 64 MiB); nothing when
  // it is empty, not JSON or past the bounds.
  std::optional<Json> jsonBody() const;
  // The same, with the reason when the body is refused (its `message`: "nested deeper than 64
  // levels"; an empty body is a syntax error).
  Result<Json, JsonReadError> readJsonBody() const;
};

}  // namespace vadavuv::http
