#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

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

// Over HTTP with the signed-in user's bearer token. Each request blocks its thread in a local
// event loop until the answer, a failure or the time-out.
class HttpBackendJsonClient : public BackendJsonClient {
 public:
  using TokenProvider = std::function<std::optional<QString>()>;

  explicit HttpBackendJsonClient(QUrl baseUrl, TokenProvider bearerToken = {});
  // Over the build's backend address.
  static std::shared_ptr<HttpBackendJsonClient> fromConfig(TokenProvider bearerToken = {});

  // Milliseconds without progress after which a request fails (120 s unless set).
  void setTimeoutMs(int timeoutMs) { timeoutMs_ = timeoutMs; }
  const QUrl& baseUrl() const { return baseUrl_; }

  BackendResponse send(const QByteArray& method, const QString& path, const QByteArray& body,
                       const BackendHeaders& headers) override;

 private:
  QUrl baseUrl_;
  TokenProvider bearerToken_;
  int timeoutMs_ = 120000;
};

}  // namespace vadavuv::routes
