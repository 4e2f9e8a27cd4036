#pragma once

#include "local_http_api/api_limits.h"
#include "local_http_api/api_message.h"
#include "utils/json.h"
#include "utils/json_reader.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vadavuv::local_http_api {

struct LocalHttpApiServices;
struct ApiError;
class SignInGuard;

struct ApiCredentials {
  QString username;
  QString password;
};

// Who may call: the credentials, the web origins the user allows besides the server's own
// ("http://localhost:<port>", "http://127.0.0.1:<port>"), and the count of failed sign-ins
// (none: a guard of the layers' own on the steady clock).
struct ApiAccess {
  ApiCredentials credentials;
  QStringList allowedOrigins{};
  std::shared_ptr<SignInGuard> signIns;
};

using ApiHandler = std::function<ApiResponse(ApiRequest&)>;

// The layered handler, outermost first: logging, error translation, the Host check, the Origin
// check, pre-flight, CORS, security headers, Basic authentication, JSON validation, the planning
// routes' one thread, the router.
// `port` is what the Host header and the server's own origins name.
ApiHandler buildApiHandler(const ApiAccess& access, int port, std::shared_ptr<const LocalHttpApiServices> services);

// How a body is read as JSON: the project's bounded reader (64 levels) within the body limit.
JsonLimits bodyJsonLimits(const ApiRequest& request);

// The answer of a refusal the layers never see (a header block too large, no room for another
// connection): the error's JSON with its status.
ApiResponse refusalResponse(const ApiError& error);

// Equal texts, compared in a time that does not depend on where they differ.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

}  // namespace vadavuv::local_http_api
