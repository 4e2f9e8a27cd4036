#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::local_http_api {

struct LocalHttpApiServices;

// One request as the layers see it: copied out of the server's request, so it can travel to a
// worker thread.
struct ApiRequest {
  QByteArray method;  // upper case
  QUrl url;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  std::map<QString, QString> context;

  std::optional<QByteArray> header(const QByteArray& name) const;
  QString path() const { return url.path(); }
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

// Equal texts, compared in a time that does not depend on where they differ.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

}  // namespace vadavuv::local_http_api
