#include "http/http_client_error.h"

namespace vadavuv::http {

HttpClientError::HttpClientError(Kind kind, const QString& message, std::optional<HttpResponse> response)
    : std::runtime_error(message.toStdString()), kind_(kind), response_(std::move(response)) {}

bool HttpClientError::isUnreachable() const {
  switch (kind_) {
    case Kind::noConnection:
    case Kind::connectTimeout:
    case Kind::transferTimeout:
    case Kind::sendTimeout:
    case Kind::badCertificate:
    case Kind::serverError:
      return true;
    case Kind::invalidUrl:
    case Kind::tooLarge:
    case Kind::cancelled:
      return false;
  }
  return false;
}

}  // namespace vadavuv::http
