#pragma once

#include "local_http_api/api_limits.h"
#include "utils/json.h"
#include "utils/json_reader.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vadavuv::local_http_api {

struct LocalHttpApiServices;
struct ApiError;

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

struct ApiCredentials {
  QString username;
  QString password;
};

using ApiHandler = std::function<ApiResponse(ApiRequest&)>;

// The layered handler, outermost first: logging, error translation, the Host check, pre-flight,
// CORS, security headers, Basic authentication, JSON validation, the router. `port` is what
// the Host header must name.
ApiHandler buildApiHandler(const ApiCredentials& credentials, int port, std::shared_ptr<const LocalHttpApiServices> services);

// How a body is read as JSON: the project's bounded reader (64 levels) within the body limit.
JsonLimits bodyJsonLimits(const ApiRequest& request);

// The answer of a refusal the layers never see (a header block too large, no room for another
// connection): the error's JSON with its status.
ApiResponse refusalResponse(const ApiError& error);

// Equal texts, compared in a time that does not depend on where they differ.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

}  // namespace vadavuv::local_http_api
