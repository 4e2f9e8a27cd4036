#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

#include "http/http_types.h"

namespace vadavuv::http {

// A request that got no usable answer: no connection, a time-out, a cut, or a status of 500
// and above (then `response` holds that answer).
class HttpClientError : public std::runtime_error {
 public:
  enum class Kind {
    invalidUrl,
    noConnection,     // refused, host unknown, connection dropped without an answer
    connectTimeout,   // the connection was not made within the connect time
    transferTimeout,  // no progress within the transfer time
    sendTimeout,      // the transfer time ran out before the request's body was out
    badCertificate,   // the secure connection failed: a certificate refused or no TLS at all
    serverError,      // status 500 or above
    tooLarge,         // the answer passed the request's size cap
    cancelled,
  };

  HttpClientError(Kind kind, const QString& message, std::optional<HttpResponse> response = std::nullopt);

  Kind kind() const { return kind_; }
  QString message() const { return QString::fromStdString(what()); }
  const std::optional<HttpResponse>& response() const { return response_; }
  // The service could not be reached or failed on its side: no answer, a time-out or 5xx.
  bool isUnreachable() const;

 private:
  Kind kind_;
  std::optional<HttpResponse> response_;
};

}  // namespace vadavuv::http
