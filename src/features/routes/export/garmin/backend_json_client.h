#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <stdexcept>

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::routes {

struct BackendResponse {
  int status = 0;
  QByteArray body;
};

// A request to the maker's backend that got no usable answer: a time-out, a connection failure
// or a status of 500 and above.
class BackendRequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using BackendHeaders = QList<QPair<QByteArray, QByteArray>>;

// The backend's JSON interface as the course export uses it. Every status below 500 is returned
// to the caller, whatever it is. Blocking: callers run it off the UI thread.
class BackendJsonClient {
 public:
  virtual ~BackendJsonClient() = default;
  // `path` is relative to the backend's base address.
  virtual BackendResponse send(const QByteArray& method, const QString& path, const QByteArray& body,
                               const BackendHeaders& headers) = 0;
};

// Over the process's backend client (bearer token, refresh on 401, retries, request log).
// Blocking: each request runs a local event loop on the calling thread.
class HttpBackendJsonClient : public BackendJsonClient {
 public:
  explicit HttpBackendJsonClient(std::shared_ptr<http::BackendClient> client);

  BackendResponse send(const QByteArray& method, const QString& path, const QByteArray& body,
                       const BackendHeaders& headers) override;

 private:
  std::shared_ptr<http::BackendClient> client_;
};

}  // namespace vadavuv::routes
