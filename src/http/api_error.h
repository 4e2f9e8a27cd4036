#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

#include "http/http_types.h"
#include "utils/json.h"

namespace vadavuv::http {

class HttpClientError;

// The error value of the backend's provider proxies. Thrown by the syncs and inspected by the
// dispatcher.
class ApiError : public std::exception {
 public:
  ApiError(QString errorCode, QString message, std::optional<Json> details = std::nullopt,
           std::optional<int> httpStatus = std::nullopt);

  const QString& errorCode() const { return errorCode_; }
  const QString& message() const { return message_; }
  const std::optional<Json>& details() const { return details_; }
  std::optional<int> httpStatus() const { return httpStatus_; }

  // All four keys; absent values as null.
  Json toJson() const;
  // Reads "errorCode", "message" and "details" (not "httpStatus"); throws std::runtime_error on
  // a value of the wrong type.
  static ApiError fromJson(const Json& map);
  // A copy with the new status, or the old one when none is given.
  ApiError copyWith(std::optional<int> httpStatus = std::nullopt) const;

  // "ApiError(<errorCode>): <message>"
  QString toString() const;
  const char* what() const noexcept override { return what_.c_str(); }

  bool operator==(const ApiError& other) const;

 private:
  QString errorCode_;
  QString message_;
  std::optional<Json> details_;
  std::optional<int> httpStatus_;
  std::string what_;
};

// A failed backend answer as an ApiError; `answer` is absent when the request got none.
ApiError parseApiError(const std::optional<HttpResponse>& answer);
// The client's error (5xx answers carry their answer; transport failures none).
ApiError parseApiError(const HttpClientError& error);

// The code a provider proxy's failed status stands for in the provider syncs: 400 "badRequest",
// 401 "integrationUnauthorized", 403 "integrationForbidden", 404 "resourceNotFound", 429
// "rateLimitExceeded", 500/502/503/504 "providerApiError", any other "proxyError".
QString proxyErrorCodeForStatus(int status);

// A failure's text for the log: a client error as its parsed ApiError's JSON, another exception
// as its message.
QString errorTextForLog(const std::exception_ptr& error);

// The user's text for an error code; `serviceName` replaces <service>.
QString getUserFriendlyMessage(const QString& errorCode, const QString& serviceName);

// Yes for the codes the user must act on (connect, reconnect, grant permissions).
bool needsUserAction(const ApiError& error);
// The error to end a provider run with when the user must act on it (needsUserAction); null
// otherwise.
std::exception_ptr userActionRefusal(const ApiError& error);

}  // namespace vadavuv::http
