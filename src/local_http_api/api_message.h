#pragma once

// The request and the answer every layer and route of the API passes on (api_pipeline.cpp
// defines their functions).

#include "local_http_api/api_limits.h"
#include "utils/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace vadavuv::local_http_api {

// How reading a body from the connection ended.
enum class BodyRead { read, tooLarge, broken };

// One request as the layers see it. Its body stays on the connection until a layer asks for it,
// so the layers above the JSON validation (credentials first) refuse a request unread.
struct ApiRequest {
  QByteArray method;  // upper case
  QUrl url;
  QList<QPair<QByteArray, QByteArray>> headers;
  std::map<QString, QString> context;
  // Fills its argument with at most `maxBodyBytes` of body; none: the request has no body.
  std::function<BodyRead(QByteArray&)> readBody;
  std::size_t maxBodyBytes = ApiLimits{}.maxBodyBytes;
  // The user id that owns the client's socket; none when the kernel does not say.
  std::optional<std::uint32_t> callerUid;

  std::optional<QByteArray> header(const QByteArray& name) const;
  QString path() const { return url.path(); }
  // Read on the first call. A declared or sent body past the limit throws the 413 answer, one
  // cut short throws a 400.
  const QByteArray& body() const;

 private:
  mutable std::optional<QByteArray> body_;
};

struct ApiResponse {
  int status = 200;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;

  void setHeader(const QByteArray& name, const QByteArray& value);
  static ApiResponse json(int status, const QByteArray& body);
  static ApiResponse json(int status, const Json& body) { return json(status, QByteArray::fromStdString(body.dump())); }
};

}  // namespace vadavuv::local_http_api
