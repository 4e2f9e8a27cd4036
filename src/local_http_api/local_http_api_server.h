#pragma once

#include "local_http_api/api_pipeline.h"

#include <QAbstractHttpServer>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace vadavuv::local_http_api {

struct LocalHttpApiConfig {
  int port = 19001;
  std::optional<QString> username;
  std::optional<QString> password;
};

// The local HTTP API on 127.0.0.1. Requests are copied out and handled on a worker pool (the
// planning routes, whose stores notify the window, on this object's thread); the answer goes
// back through the responder kept for the request.
class LocalHttpApiServer : public QAbstractHttpServer {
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

  // Requests answered so far (tests wait on it).
  int answered() const { return answered_; }

 Q_SIGNALS:
  void runningChanged(bool running);

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  LocalHttpApiConfig config_;
  std::shared_ptr<const LocalHttpApiServices> services_;
  ApiHandler handler_;
  QThreadPool pool_;
  bool running_ = false;
  int boundPort_ = 0;
  int answered_ = 0;
};

}  // namespace vadavuv::local_http_api
