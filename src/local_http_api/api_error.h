#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace vadavuv::local_http_api {

// The body of every failure answer.
struct ApiError {
  int statusCode = 500;
  QString error;
  QString message;
  std::optional<QString> details;
  QString timestamp;  // local time, ISO 8601 without a zone

  static ApiError badRequest(const QString& message, std::optional<QString> details = std::nullopt);
  static ApiError unauthorized(const QString& message);
  static ApiError forbidden(const QString& message);
  static ApiError notFound(const QString& message, std::optional<QString> details = std::nullopt);
  static ApiError payloadTooLarge(const QString& message);
  static ApiError tooManyRequests(const QString& message);
  static ApiError headerFieldsTooLarge(const QString& message);
  static ApiError serviceUnavailable(const QString& message);
  static ApiError notImplemented(const QString& message);
  static ApiError internalServerError(const QString& message, std::optional<QString> details = std::nullopt);
  // A write that failed: 507 when the reason is a full disk, 500 with the reason otherwise.
  static ApiError storageFailure(const QString& message, const QString& reason);

  // "statusCode", "error", "message", "details" (when set), "timestamp".
  Json toJson() const;
  QString toString() const;
};

// Routes and layers throw this; the error layer writes it as the answer.
class ApiException : public std::runtime_error {
 public:
  explicit ApiException(ApiError error) : std::runtime_error(error.toString().toStdString()), error_(std::move(error)) {}
  const ApiError& error() const { return error_; }

 private:
  ApiError error_;
};

}  // namespace vadavuv::local_http_api
