/*
 * Turns failed HTTP answers into error values with a code, a message, optional details and a
 * status, and turns codes into texts for the user. An answer's JSON object is read first; a
 * missing or malformed one falls back to a table keyed by status. Callers that need only the code
 * take a lighter path, which treats a conflict differently. User texts come from an installed
 * provider when it has one, otherwise from a built-in English table. That provider is the only
 * mutable state shared here, and it is held in an atomic.
 */
#include "http/api_error.h"

#include "http/api_error_texts.h"
#include "http/proxy_error_code.h"

#include <atomic>
#include <stdexcept>

#include "http/http_client_error.h"
#include "utils/peer_text.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::http {
namespace {

std::string apiErrorWhat(const QString& code, const QString& message) {
  return (QStringLiteral("ApiError(") + code + QStringLiteral("): ") + message).toStdString();
}

// A text field of the error object: absent or null gives the fallback, another kind fails.
QString apiErrorTextField(const Json& map, const char* key, const QString& fallback) {
  // Only absent or null takes the fallback: an empty string is kept as it is. Text from the peer
  // goes through boundedPeerText, while the fallback does not.
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw std::runtime_error(std::string("ApiError: \"") + key + "\" is not text");
  return boundedPeerText(QString::fromStdString(it->get<std::string>()));
}

struct StatusError {
  const char* code;
  const char* message;
};

// A missing status counts as 0 and so lands on the default, as does an unlisted one such as 418.
StatusError apiErrorForStatus(std::optional<int> status) {
  switch (status.value_or(0)) {
    case 400: return {"badRequest", "Bad request to API"};
    case 401: return {"integrationUnauthorized", "Unauthorized - token may be expired"};
    case 403: return {"integrationForbidden", "Forbidden - insufficient permissions"};
    case 404: return {"resourceNotFound", "Resource not found"};
    case 409: return {"versionConflict", "Conflict - the resource was modified by another client"};
    case 429: return {"rateLimitExceeded", "Rate limit exceeded - please try again later"};
    case 500: return {"providerApiError", "Server error - please try again later"};
    case 502:
    case 503:
    case 504: return {"providerApiError", "Service temporarily unavailable"};
    default: return {"proxyError", "An error occurred"};
  }
}

}  // namespace

// The text for what_ is built from the members, since the parameters have been moved from by then;
// what_ must therefore stay declared after errorCode_ and message_.
ApiError::ApiError(QString errorCode, QString message, std::optional<Json> details, std::optional<int> httpStatus)
    : errorCode_(std::move(errorCode)),
      message_(std::move(message)),
      details_(std::move(details)),
      httpStatus_(httpStatus),
      what_(apiErrorWhat(errorCode_, message_)) {}

Json ApiError::toJson() const {
  Json out = Json::object();
  out["errorCode"] = errorCode_.toStdString();
  out["message"] = message_.toStdString();
  // Absent details and status are written as null, so all four keys are present in the output.
  out["details"] = details_ ? *details_ : Json(nullptr);
  out["httpStatus"] = httpStatus_ ? Json(*httpStatus_) : Json(nullptr);
  return out;
}

// Throws when the value or one of its fields has the wrong kind. An httpStatus key is not read, so
// the result has no status until copyWith adds one.
ApiError ApiError::fromJson(const Json& map) {
  if (!map.is_object()) throw std::runtime_error("ApiError: not a JSON object");
  const QString code = apiErrorTextField(map, "errorCode", QStringLiteral("proxyError"));
  const QString message = apiErrorTextField(map, "message", QStringLiteral("An unknown error occurred"));
  std::optional<Json> details;
  if (auto it = map.find("details"); it != map.end() && !it->is_null()) {
    if (!it->is_object()) throw std::runtime_error("ApiError: \"details\" is not an object");
    details = *it;
  }
  return ApiError(code, message, std::move(details));
}

// An empty argument keeps the present status, so this cannot clear it.
ApiError ApiError::copyWith(std::optional<int> httpStatus) const {
  return ApiError(errorCode_, message_, details_, httpStatus ? httpStatus : httpStatus_);
}

QString ApiError::toString() const { return QString::fromStdString(what_); }

// what_ is left out because it derives from the code and message.
bool ApiError::operator==(const ApiError& other) const {
  return errorCode_ == other.errorCode_ && message_ == other.message_ && details_ == other.details_ &&
         httpStatus_ == other.httpStatus_;
}

ApiError parseApiError(const std::optional<HttpResponse>& answer) {
  if (!answer) return ApiError(QStringLiteral("proxyError"), QStringLiteral("No response from server"));
  // Any object is taken here, even one without a code: {} on a 404 gives "proxyError" with status
  // 404, whereas a body that is no object gives "resourceNotFound".
  if (auto body = answer->jsonBody(); body && body->is_object()) {
    try {
      return ApiError::fromJson(*body).copyWith(answer->status);
    } catch (const std::exception& e) {
      // A malformed error body is only logged; control then goes on to the status table, so the
      // caller still gets an error value.
      getLogger().warning(QStringLiteral("Failed to parse API error response"), errorText(e));
    }
  }
  const StatusError byStatus = apiErrorForStatus(answer->status);
  return ApiError(QString::fromLatin1(byStatus.code), QString::fromLatin1(byStatus.message), std::nullopt,
                  answer->status);
}

ApiError parseApiError(const HttpClientError& error) { return parseApiError(error.response()); }

// The pointer must hold an exception, as rethrowing a null one is undefined. An HTTP client error
// is logged as the JSON of its parsed answer, which keeps the code, details and status.
QString errorTextForLog(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpClientError& e) {
    return QString::fromStdString(parseApiError(e).toJson().dump());
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

QString proxyErrorCodeForStatus(int status) {
  // Unlike a parsed answer, a conflict is no code of its own here.
  return status == 409 ? QStringLiteral("proxyError") : QString::fromLatin1(apiErrorForStatus(status).code);
}

QString proxyErrorCodeOf(const HttpResponse& answer) {
  // The proxy names the cause ("integrationNotActive" on a 403) better than the status does.
  if (auto body = answer.jsonBody(); body && body->is_object()) {
    // A code that is absent, empty or not text is passed over without throwing: {"errorCode": 7}
    // on a 429 gives "rateLimitExceeded".
    if (auto code = body->find("errorCode"); code != body->end() && code->is_string() && !code->get<std::string>().empty()) {
      return QString::fromStdString(code->get<std::string>());
    }
  }
  return proxyErrorCodeForStatus(answer.status);
}

namespace {
// Read by the syncs' threads; set once while the application starts.
std::atomic<ProxyErrorTexts> proxyErrorTexts{nullptr};
}  // namespace

void setProxyErrorTexts(ProxyErrorTexts texts) { proxyErrorTexts.store(texts); }

QString getUserFriendlyMessage(const QString& errorCode, const QString& serviceName) {
  // Loaded once into a local, so the pointer tested is the one called even if another thread
  // stores a new one. An empty text from it means the table below decides.
  if (const ProxyErrorTexts texts = proxyErrorTexts.load()) {
    if (QString text = texts(errorCode, serviceName); !text.isEmpty()) return text;
  }
  struct Row {
    const char* code;
    const char* text;
  };
  static const Row rows[] = {
      {"integrationNotActive", "Please connect your <service> account first"},
      {"integrationTokenExpired", "Your <service> connection has expired. Please reconnect."},
      {"integrationUnauthorized", "Your <service> connection has expired. Please reconnect."},
      {"integrationForbidden", "You need to grant additional permissions for <service>"},
      {"rateLimitExceeded", "Too many requests to <service>. Please try again in a few moments."},
      {"providerApiError", "The <service> service is temporarily unavailable. Please try again."},
      {"invalidProxyPath", "Invalid request to <service> API"},
      {"badRequest", "Invalid request to <service> API"},
      {"resourceNotFound", "Resource not found in <service>"},
      {"versionConflict", "An error occurred with <service>"},
      {"proxyError", "An unexpected error occurred. Please try again later."},
  };
  // Stays in use for codes the table does not list.
  QString text = QStringLiteral("An error occurred with <service>");
  for (const Row& row : rows) {
    if (errorCode == QLatin1String(row.code)) {
      text = QString::fromLatin1(row.text);
      break;
    }
  }
  return text.replace(QStringLiteral("<service>"), serviceName);
}

// Decided by code alone, so a 403 without a JSON object counts through "integrationForbidden",
// while such a 401 gives "integrationUnauthorized" and does not.
bool needsUserAction(const ApiError& error) {
  const QString& code = error.errorCode();
  return code == QLatin1String("integrationNotActive") || code == QLatin1String("integrationTokenExpired") ||
         code == QLatin1String("integrationForbidden");
}

// Null means the user has nothing to do; otherwise the pointer holds its own copy of the error,
// which can outlive the argument.
std::exception_ptr userActionRefusal(const ApiError& error) {
  return needsUserAction(error) ? std::make_exception_ptr(error) : nullptr;
}

}  // namespace vadavuv::http
