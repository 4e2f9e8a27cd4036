#pragma once

#include "local_http_api/api_limits.h"
#include "local_http_api/api_pipeline.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace vadavuv::local_http_api {

class BoundedHttpTransport;

struct LocalHttpApiConfig {
  int port = 19001;
  std::optional<QString> username;
  std::optional<QString> password;
  // Web origins ("http://host:port") whose pages may call besides the server's own.
  QStringList allowedOrigins{};
  ApiLimits limits;
};

// The local HTTP API on 127.0.0.1. Requests run through the layers on the transport's worker
// threads, never on this object's thread: a slow route or client holds up neither the window
// nor the other clients.
class LocalHttpApiServer : public QObject {
  Q_OBJECT

 public:
  LocalHttpApiServer(LocalHttpApiConfig config, std::shared_ptr<const LocalHttpApiServices> services,
                     QObject* parent = nullptr);
  ~LocalHttpApiServer() override;

  // Why the server may not start with this configuration; none when it may. It never runs
  // without a user name and a non-empty password.
  static std::optional<QString> refusalReason(const LocalHttpApiConfig& config);

  // Binds 127.0.0.1 on the port (0: any free one). Throws std::runtime_error when refused or
  // when the port cannot be bound; a second call does nothing.
  void start();
  bool isRunning() const { return running_; }
  int port() const { return boundPort_; }

  // Connections open now (tests).
  int openConnections() const;

 Q_SIGNALS:
  void runningChanged(bool running);

 private:
  LocalHttpApiConfig config_;
  std::shared_ptr<const LocalHttpApiServices> services_;
  std::unique_ptr<BoundedHttpTransport> transport_;
  bool running_ = false;
  int boundPort_ = 0;
};

}  // namespace vadavuv::local_http_api
