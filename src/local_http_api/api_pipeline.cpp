/*
 * Turns one request into one answer by passing it inward through nested layers to a router, and
 * the answer back out through the same layers. A layer may answer by itself, throw an ApiException
 * for the error layer to translate, or change the answer on its way back. The request is shared by
 * reference: sign-in leaves the user's name in its context, and its body is read from the
 * connection once and then kept. The order of the layers carries meaning, since the cheap checks
 * and the credentials come before any body is read.
 */
#include "local_http_api/api_pipeline.h"
#include "local_http_api/api_request_log.h"

#include "local_http_api/api_error.h"
#include "local_http_api/routes/routes.h"
#include "local_http_api/serial_worker.h"
#include "local_http_api/sign_in_guard.h"
#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace vadavuv::local_http_api {

namespace {

using Layer = std::function<ApiHandler(ApiHandler)>;

// Serves both ways: the type set on JSON answers and the text a POST's Content-Type must contain.
const QByteArray kJsonType = "application/json";

// Sent as it stands, so a route added to or removed from the router has to be changed here by hand
// too.
const char* kRootDocument = R"({
  "name": "Vadavuv HTTP API",
  "version": "2025.8.0",
  "status": "running",
  "endpoints": {
    "query": "/api/v1/query",
    "metrics": "/api/v1/metrics/{integration}",
    "sport_types": "/api/v1/sport-types",
    "create_template": "/api/v1/training/templates",
    "list_templates": "/api/v1/training/templates",
    "schedule_session": "/api/v1/training/sessions/schedule",
    "list_sessions": "/api/v1/training/sessions"
  },
  "documentation": "GET /api/v1/query with query parameters: variables, start, end, and optional filters/rollup. GET /api/v1/metrics/{integration} to list available metrics for integration (oura, polar, garmin). GET /api/v1/sport-types to list sport types grouped by integration. POST /api/v1/training/templates to create training templates. GET /api/v1/training/templates to list templates. POST /api/v1/training/sessions/schedule to schedule sessions. GET /api/v1/training/sessions to list sessions."
}
      )";

ApiResponse errorResponse(const ApiError& e) { return ApiResponse::json(e.statusCode, e.toJson()); }

QString tooLargeMessage(std::size_t maxBytes) {
  return QStringLiteral("The request body is larger than %1 bytes").arg(maxBytes);
}

// The page's own origin, which the origin check let through; a request without one (a program,
// not a page) is told no origin.
void addCorsHeaders(ApiResponse& r, const ApiRequest& request) {
  if (const auto origin = request.header("origin")) r.setHeader("Access-Control-Allow-Origin", *origin);
  // The answer differs by origin, so a cache must not hand one origin's copy to another.
  r.setHeader("Vary", "Origin");
  r.setHeader("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
  r.setHeader("Access-Control-Allow-Headers", "Origin, Content-Type, Accept, Authorization");
  // In seconds: a browser may reuse a pre-flight's answer for up to a day.
  r.setHeader("Access-Control-Max-Age", "86400");
}

// Being outermost, it logs the status after errors have become answers. Its own catch sees only
// what escapes errorTranslation(), such as a failure while the error answer itself is built.
Layer logging(std::shared_ptr<ApiRequestLog> requestLog) {
  return [requestLog](ApiHandler inner) {
    return [inner, requestLog](ApiRequest& r) {
      QElapsedTimer timer;
      timer.start();
      // Milliseconds since the epoch, used to tie the request line in the log to its response or
      // error line.
      const QString id = QString::number(QDateTime::currentMSecsSinceEpoch());
      // The query string stays out of the log: it is the user's data.
      const QString target = QString::fromLatin1(r.method) + QLatin1Char(' ') + r.url.path();
      getLogger().debug(QStringLiteral("HTTP API Request [%1]: %2").arg(id, target));
      try {
        ApiResponse out = inner(r);
        getLogger().debug(QStringLiteral("HTTP API Response [%1]: %2 (%3ms)").arg(id).arg(out.status).arg(timer.elapsed()));
        if (requestLog)
          requestLog->add(QStringLiteral("%1 %2 %3 (%4ms)")
                              .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), target)
                              .arg(out.status)
                              .arg(timer.elapsed()));
        return out;
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("HTTP API Error [%1]: %2 failed (%3ms)").arg(id, target).arg(timer.elapsed()),
                          QString::fromUtf8(e.what()));
        if (requestLog)
          requestLog->add(QStringLiteral("%1 %2 failed (%3ms)")
                              .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), target)
                              .arg(timer.elapsed()));
        // Logged but not answered here: the caller of the whole handler has to deal with it.
        throw;
      }
    };
  };
}

// The order of the catches matters: ApiException and bad_alloc both derive from std::exception, so
// a general catch placed first would turn a 404 or a 503 into a 500.
Layer errorTranslation() {
  return [](ApiHandler inner) {
    return [inner](ApiRequest& r) {
      try {
        return inner(r);
      } catch (const ApiException& e) {
        // Only the message is logged; the details go to the client in the JSON and not to this
        // line.
        getLogger().warning(QStringLiteral("HTTP API: API Exception - ") + e.error().message);
        return errorResponse(e.error());
      } catch (const std::bad_alloc&) {
        // The answer could not be built now; the process lives on and a later try may succeed.
        getLogger().error(QStringLiteral("HTTP API: not enough memory for %1 %2").arg(QString::fromLatin1(r.method), r.url.path()));
        return errorResponse(ApiError::serviceUnavailable(QStringLiteral("Not enough memory to answer; try again shortly")));
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("HTTP API: Unhandled error in %1 %2").arg(QString::fromLatin1(r.method), r.url.path()),
                          QString::fromUtf8(e.what()));
        return errorResponse(ApiError::internalServerError(QStringLiteral("An internal server error occurred"),
                                                           QString::fromUtf8(e.what())));
      }
    };
  };
}

// Against DNS rebinding: a page of another site that resolves its own name to 127.0.0.1 sends
// its own Host.
Layer hostCheck(int port) {
  const QByteArray p = QByteArray::number(port);
  // With and without the port: for port 8080 both "localhost" and "localhost:8080" pass, but
  // "localhost:9090" does not.
  const QList<QByteArray> allowed{"127.0.0.1", "localhost", "127.0.0.1:" + p, "localhost:" + p};
  return [allowed](ApiHandler inner) {
    return [inner, allowed](ApiRequest& r) {
      const auto host = r.header("host");
      // A request without a Host is refused like one with a foreign Host.
      if (!host || !allowed.contains(host->toLower())) throw ApiException(ApiError::forbidden(QStringLiteral("Host not allowed")));
      return inner(r);
    };
  };
}

// A page of any site can send requests to the loopback port, and its browser names the page's
// origin in them (the page cannot): only the server's own pages and the origins the user allows
// get through, pre-flights included. Programs send no origin and pass.
Layer originCheck(int port, const QStringList& allowedOrigins) {
  const QByteArray p = QByteArray::number(port);
  QList<QByteArray> allowed{"http://127.0.0.1:" + p, "http://localhost:" + p};
  for (const QString& origin : allowedOrigins) {
    // Browsers send an origin in lower case and without a trailing slash, so the user's entries
    // are brought to that form before they are compared. An entry of nothing but spaces or slashes
    // ends up empty and is dropped.
    QByteArray o = origin.trimmed().toUtf8().toLower();
    while (o.endsWith('/')) o.chop(1);
    if (!o.isEmpty()) allowed.append(o);
  }
  return [allowed](ApiHandler inner) {
    return [inner, allowed](ApiRequest& r) {
      const auto origin = r.header("origin");
      if (origin && !allowed.contains(origin->trimmed().toLower()))
        throw ApiException(ApiError::forbidden(QStringLiteral("Origin not allowed")));
      return inner(r);
    };
  };
}

// Has to stand outside basicAuth(), because browsers send pre-flights without credentials and a
// 401 would fail them. It also stands outside cors(), which never sees this answer, so it adds the
// CORS headers itself.
Layer preflight() {
  return [](ApiHandler inner) {
    return [inner](ApiRequest& r) {
      if (r.method != "OPTIONS") return inner(r);
      ApiResponse out;
      out.status = 200;
      addCorsHeaders(out, r);
      return out;
    };
  };
}

// Works on answers that are returned, not on exceptions. basicAuth() returns its 401 and 429
// instead of throwing them, so they get these headers and an allowed page can read them.
Layer cors() {
  return [](ApiHandler inner) {
    return [inner](ApiRequest& r) {
      ApiResponse out = inner(r);
      addCorsHeaders(out, r);
      return out;
    };
  };
}

Layer securityHeaders() {
  return [](ApiHandler inner) {
    return [inner](ApiRequest& r) {
      ApiResponse out = inner(r);
      out.setHeader("x-content-type-options", "nosniff");
      out.setHeader("x-frame-options", "DENY");
      out.setHeader("x-xss-protection", "1; mode=block");
      out.setHeader("referrer-policy", "strict-origin-when-cross-origin");
      return out;
    };
  };
}

// Returned rather than thrown, since errorTranslation() builds its answer from the ApiError alone
// and the www-authenticate header would be lost.
ApiResponse unauthorized(const QString& message) {
  ApiResponse out = errorResponse(ApiError::unauthorized(message));
  out.setHeader("www-authenticate", "Basic realm=\"Vadavuv HTTP API\"");
  return out;
}

// The wait is given twice, in the message for people and in retry-after for programs, both from
// the same whole number of seconds.
ApiResponse tooManySignIns(std::chrono::seconds left) {
  ApiResponse out = errorResponse(
      ApiError::tooManyRequests(QStringLiteral("Too many failed sign-ins; try again in %1 s").arg(left.count())));
  out.setHeader("retry-after", QByteArray::number(static_cast<qlonglong>(left.count())));
  return out;
}

// Guards its own decoding only: what the routes throw passes on unchanged. Credentials are
// compared only while the guard allows it.
Layer basicAuth(const ApiCredentials& credentials, std::shared_ptr<SignInGuard> guard) {
  const QByteArray user = credentials.username.toUtf8();
  const QByteArray password = credentials.password.toUtf8();
  return [user, password, guard](ApiHandler inner) {
    return [inner, user, password, guard](ApiRequest& r) {
      const QString path = r.url.path();
      // The root path skips sign-in, so authenticated_user stays unset there. Every other path
      // that gets this far needs credentials, /health included.
      if (path.isEmpty() || path == QLatin1String("/")) return inner(r);
      const auto header = r.header("authorization");
      // Any local program can send these at will: their warnings are told in aggregate.
      if (!header) {
        guard->refused(QStringLiteral("HTTP API: Missing Authorization header"));
        return unauthorized(QStringLiteral("Missing Authorization header"));
      }
      if (!header->startsWith("Basic ")) {
        guard->refused(QStringLiteral("HTTP API: Invalid Authorization header format"));
        return unauthorized(QStringLiteral("Invalid Authorization header format"));
      }
      // Six is the length of "Basic " with its space. Decoding stops with an error at a bad
      // character instead of skipping it.
      const auto decoded = QByteArray::fromBase64Encoding(header->mid(6), QByteArray::AbortOnBase64DecodingErrors);
      const QString text = decoded ? QString::fromUtf8(decoded.decoded) : QString();
      // Turning the text back into bytes shows whether they were valid UTF-8: a stray byte FF
      // decodes to the replacement character, which encodes as EF BF BD and no longer matches.
      if (!decoded || text.toUtf8() != decoded.decoded) {
        guard->refused(QStringLiteral("HTTP API: Invalid base64 encoding in Authorization header"));
        return unauthorized(QStringLiteral("Invalid credentials encoding"));
      }
      // The first colon divides the two, so a password may hold colons: "user:a:b" gives the user
      // "user" and the password "a:b". A user name cannot contain one.
      const qsizetype colon = decoded.decoded.indexOf(':');
      if (colon < 0) {
        guard->refused(QStringLiteral("HTTP API: Invalid credentials format"));
        return unauthorized(QStringLiteral("Invalid credentials format"));
      }
      // Asked before the comparison, so during a lock even the right password gets the 429 and the
      // answer reveals nothing about it.
      if (const auto locked = guard->lockedFor(r.callerUid)) return tooManySignIns(*locked);
      const QByteArray givenUser = decoded.decoded.left(colon);
      const QByteArray givenPassword = decoded.decoded.mid(colon + 1);
      // Both compared in full, so the answer's time says nothing about either.
      const bool userOk = constantTimeEquals(givenUser, user);
      // Computed even when the user name is wrong; joining the two calls with && would skip this
      // one and make the answer faster.
      const bool passwordOk = constantTimeEquals(givenPassword, password);
      if (!(userOk && passwordOk)) {
        // Called for each mismatch, as the call itself reports the failure to the guard; its
        // result decides only whether this warning is written.
        if (guard->failed(r.callerUid))
          getLogger().warning(QStringLiteral("HTTP API: Invalid credentials for user \"%1\"").arg(QString::fromUtf8(givenUser)));
        return unauthorized(QStringLiteral("Invalid username or password"));
      }
      guard->succeeded(r.callerUid);
      getLogger().debug(QStringLiteral("HTTP API: Authenticated user \"%1\"").arg(QString::fromUtf8(givenUser)));
      // Must be set before the call inward, so that the inner layers and routes can see who signed
      // in.
      r.context[QStringLiteral("authenticated_user")] = QString::fromUtf8(givenUser);
      return inner(r);
    };
  };
}

// A gate only: the parsed value is dropped, and inner code that needs the body gets the same bytes
// from body() without another read of the connection.
Layer jsonValidation() {
  return [](ApiHandler inner) {
    return [inner](ApiRequest& r) {
      if (r.method != "POST") return inner(r);
      const auto type = r.header("content-type");
      // A substring test, so "application/json; charset=utf-8" passes as well.
      if (!type || !type->contains(kJsonType))
        throw ApiException(ApiError::badRequest(QStringLiteral("Content-Type must be application/json for POST requests")));
      // The first read of the body in this chain, reached only after sign-in on every path but the
      // root. It may throw the 413 or 400 itself.
      const QByteArray& body = r.body();
      // An empty body is let through, leaving the route to decide whether it needs one.
      if (!body.isEmpty()) {
        const auto read = readJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())), bodyJsonLimits(r));
        if (read.isFailure())
          throw ApiException(ApiError::badRequest(QStringLiteral("Invalid JSON format"), QString::fromStdString(read.error().message)));
      }
      return inner(r);
    };
  };
}

// The planning routes read, change and write their files whole: they run one at a time on one
// thread, whose memory is handed back after each, rather than side by side on the pool.
Layer planningInOnePlace() {
  // Made once per built handler and shared by all copies of the layer; a worker made per request
  // would no longer keep the planning routes in one line.
  auto worker = std::make_shared<SerialWorker>();
  return [worker](ApiHandler inner) {
    return [inner, worker](ApiRequest& r) {
      if (!r.url.path().startsWith(QLatin1String("/api/v1/training/"))) return inner(r);
      ApiResponse out;
      // The job borrows `out` and `r` from this stack frame, so run() must not return before the
      // job has ended.
      worker->run([&] {
        out = inner(r);
        // A large body read, or a large answer (the files it was read from were large).
        constexpr qsizetype kLarge = 256 * 1024;
        // A missing or unreadable Content-Length counts as 0, so a request sent in chunks is
        // judged by the size of its answer alone. A size of exactly 262144 bytes already counts as
        // large.
        return r.header("Content-Length").value_or(QByteArray()).toLongLong() >= kLarge || out.body.size() >= kLarge;
      });
      return out;
    };
  };
}

// Tries the routes in order and takes the first match. `services` must not be null for the routes
// that dereference it; the metrics, health and root routes do not.
ApiHandler router(std::shared_ptr<const LocalHttpApiServices> services) {
  return [services](ApiRequest& r) {
    // HEAD takes the same route as GET and does the same work; only its body is dropped at the
    // end.
    const bool get = r.method == "GET" || r.method == "HEAD";
    const bool post = r.method == "POST";
    const QString path = r.url.path();
    ApiResponse out;
    bool matched = true;
    // Takes exactly one path segment: "/api/v1/metrics/oura" captures "oura", while a missing name
    // or a further slash does not match.
    static const QRegularExpression metricsPath(QStringLiteral("^/api/v1/metrics/([^/]+)$"));
    if (get && path == QLatin1String("/api/v1/query")) out = handleQuery(r, *services);
    else if (const auto m = metricsPath.match(path); get && m.hasMatch()) out = handleMetrics(m.captured(1));
    else if (get && path == QLatin1String("/api/v1/sport-types")) out = handleSportTypes(*services);
    else if (post && path == QLatin1String("/api/v1/training/templates")) out = handleCreateTemplate(r, *services);
    else if (get && path == QLatin1String("/api/v1/training/templates")) out = handleListTemplates(*services);
    else if (post && path == QLatin1String("/api/v1/training/sessions/schedule")) out = handleScheduleSession(r, *services);
    else if (get && path == QLatin1String("/api/v1/training/sessions")) out = handleListSessions(*services);
    else if (get && path == QLatin1String("/health")) out = ApiResponse::json(200, QByteArray(R"({"status": "ok"})"));
    else if (get && (path.isEmpty() || path == QLatin1String("/"))) out = ApiResponse::json(200, QByteArray(kRootDocument));
    else matched = false;
    // A known path with the wrong method ends here too, as a 404. This body is a fixed text
    // without the fields that ApiError writes.
    if (!matched) out = ApiResponse::json(404, QByteArray(R"({"error": "Endpoint not found"})"));
    if (r.method == "HEAD") out.body.clear();
    return out;
  };
}

}  // namespace

// The reader gets the same byte limit as body(), so a body that was accepted there is not refused
// here for its size.
JsonLimits bodyJsonLimits(const ApiRequest& request) {
  JsonLimits limits;
  limits.maxBytes = request.maxBodyBytes;
  return limits;
}

const QByteArray& ApiRequest::body() const {
  // The connection can give its bytes only once, so later calls return the kept copy. It is stored
  // only after a successful read; a throw leaves nothing kept.
  if (body_) return *body_;
  // The declared length first: a body that cannot fit is refused without reading a byte of it.
  if (const auto declared = header("content-length")) {
    bool ok = false;
    const qulonglong length = declared->trimmed().toULongLong(&ok);
    // With a limit of 1048576, a declared 1048576 passes and 1048577 is refused. A length that is
    // no number is passed over here and left to the reading itself.
    if (ok && length > maxBodyBytes) throw ApiException(ApiError::payloadTooLarge(tooLargeMessage(maxBodyBytes)));
  }
  QByteArray read;
  // Without a readBody function the body is empty, and that empty body is kept like any other.
  switch (readBody ? readBody(read) : BodyRead::read) {
    case BodyRead::read: break;
    case BodyRead::tooLarge: throw ApiException(ApiError::payloadTooLarge(tooLargeMessage(maxBodyBytes)));
    case BodyRead::broken: throw ApiException(ApiError::badRequest(QStringLiteral("The request body could not be read")));
  }
  body_ = std::move(read);
  return *body_;
}

ApiResponse refusalResponse(const ApiError& error) { return errorResponse(error); }

std::optional<QByteArray> ApiRequest::header(const QByteArray& name) const {
  // Names match in any case, and the first of several equal headers wins.
  for (const auto& [k, v] : headers)
    if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
  return std::nullopt;
}

// Replaces the first header of that name in any case, keeping its place and spelling, so layers
// can set the same header without sending it twice.
void ApiResponse::setHeader(const QByteArray& name, const QByteArray& value) {
  for (auto& [k, v] : headers) {
    if (k.compare(name, Qt::CaseInsensitive) == 0) {
      v = value;
      return;
    }
  }
  headers.append({name, value});
}

ApiResponse ApiResponse::json(int status, const QByteArray& body) {
  ApiResponse r;
  r.status = status;
  r.body = body;
  r.setHeader("content-type", kJsonType);
  return r;
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
  const qsizetype n = std::max(a.size(), b.size());
  // The lengths must count as well: missing bytes read as 0 below, so "a" and "a" followed by a
  // zero byte would otherwise be equal. Here their sizes 1 and 2 give 1 ^ 2 = 3, which is never
  // cleared.
  unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
    const unsigned y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
    // Differences are gathered without leaving the loop early, so the number of rounds depends on
    // the longer length alone.
    diff |= x ^ y;
  }
  return diff == 0;
}

ApiHandler buildApiHandler(const ApiAccess& access, int port, std::shared_ptr<const LocalHttpApiServices> services) {
  // A guard passed in can be shared by several handlers, which then count failures together;
  // otherwise each built handler starts with one of its own.
  auto guard = access.signIns ? access.signIns : std::make_shared<SignInGuard>();
  // Reads `services` for its log before the router takes the pointer over below; moved first, it
  // would be null here and requests would go unlogged.
  const std::vector<Layer> layers{logging(services ? services->requestLog : nullptr),
                                  errorTranslation(),
                                  hostCheck(port),
                                  originCheck(port, access.allowedOrigins),
                                  preflight(),
                                  cors(),
                                  securityHeaders(),
                                  basicAuth(access.credentials, std::move(guard)),
                                  jsonValidation(),
                                  planningInOnePlace()};
  ApiHandler handler = router(std::move(services));
  // Wraps from the inside out: planningInOnePlace() goes round the router first and logging() goes
  // on last, so the list above reads in the order a request meets the layers.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) handler = (*it)(handler);
  return handler;
}

}  // namespace vadavuv::local_http_api
