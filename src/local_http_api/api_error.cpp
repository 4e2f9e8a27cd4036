/*
 * Builds the API's failure answers: the named factories pair a status with its phrase and go
 * through make(), which adds the time. toJson() turns the result into the answer's body, and
 * toString() gives the one-line text that ApiException hands to its base as what(). A failed write
 * goes through storageFailure(), which picks the status from the reason's text.
 */
#include "local_http_api/api_error.h"

#include "utils/stored_file_writer.h"

#include <QDateTime>

namespace vadavuv::local_http_api {

namespace {

ApiError make(int status, const char* phrase, const QString& message, std::optional<QString> details) {
  ApiError e;
  e.statusCode = status;
  e.error = QString::fromUtf8(phrase);
  e.message = message;
  e.details = std::move(details);
  // Taken when the error is built, not when it is sent, so an ApiError kept for later carries its
  // old time.
  e.timestamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  return e;
}

}  // namespace

ApiError ApiError::badRequest(const QString& m, std::optional<QString> d) { return make(400, "Bad Request", m, std::move(d)); }
ApiError ApiError::unauthorized(const QString& m) { return make(401, "Unauthorized", m, std::nullopt); }
ApiError ApiError::forbidden(const QString& m) { return make(403, "Forbidden", m, std::nullopt); }
ApiError ApiError::notFound(const QString& m, std::optional<QString> d) { return make(404, "Not Found", m, std::move(d)); }
ApiError ApiError::payloadTooLarge(const QString& m) { return make(413, "Payload Too Large", m, std::nullopt); }
ApiError ApiError::tooManyRequests(const QString& m) { return make(429, "Too Many Requests", m, std::nullopt); }
ApiError ApiError::headerFieldsTooLarge(const QString& m) {
  return make(431, "Request Header Fields Too Large", m, std::nullopt);
}
ApiError ApiError::serviceUnavailable(const QString& m) { return make(503, "Service Unavailable", m, std::nullopt); }
ApiError ApiError::notImplemented(const QString& m) { return make(501, "Not Implemented", m, std::nullopt); }
ApiError ApiError::internalServerError(const QString& m, std::optional<QString> d) {
  return make(500, "Internal Server Error", m, std::move(d));
}

ApiError ApiError::storageFailure(const QString& m, const QString& reason) {
  // The reason's wording alone decides the status; either way the client gets it as the details.
  if (namesFullDisk(reason)) return make(507, "Insufficient Storage", m, reason);
  return internalServerError(m, reason);
}

Json ApiError::toJson() const {
  Json j = Json::object();
  j["statusCode"] = statusCode;
  j["error"] = error.toStdString();
  j["message"] = message.toStdString();
  // An unset value leaves the key out altogether, while a set but empty one is still written as
  // "".
  if (details) j["details"] = details->toStdString();
  j["timestamp"] = timestamp.toStdString();
  return j;
}

QString ApiError::toString() const {
  QString s = QStringLiteral("ApiError(%1): %2").arg(statusCode).arg(message);
  if (details) s += QStringLiteral(" - ") + *details;
  return s;
}

}  // namespace vadavuv::local_http_api
