#include "local_http_api/local_http_api_server.h"

#include "vadavuv_logger/log_manager.h"

#include <QFutureWatcher>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace vadavuv::local_http_api {

namespace {

ApiRequest copyRequest(const QHttpServerRequest& request) {
  ApiRequest r;
  switch (request.method()) {
    case QHttpServerRequest::Method::Get: r.method = "GET"; break;
    case QHttpServerRequest::Method::Head: r.method = "HEAD"; break;
    case QHttpServerRequest::Method::Post: r.method = "POST"; break;
    case QHttpServerRequest::Method::Options: r.method = "OPTIONS"; break;
    case QHttpServerRequest::Method::Put: r.method = "PUT"; break;
    case QHttpServerRequest::Method::Delete: r.method = "DELETE"; break;
    case QHttpServerRequest::Method::Patch: r.method = "PATCH"; break;
    default: r.method = "OTHER"; break;
  }
  r.url = request.url();
  r.headers = request.headers();
  r.body = request.body();
  return r;
}

void answer(QHttpServerResponder& responder, const ApiResponse& response) {
  responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
  for (const auto& [k, v] : response.headers) responder.writeHeader(k, v);
  // A HEAD answer tells the length the GET would have had; it is not known here, so none.
  responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
  responder.writeBody(response.body);
}

}  // namespace

LocalHttpApiServer::LocalHttpApiServer(LocalHttpApiConfig config, std::shared_ptr<const LocalHttpApiServices> services,
                                       QObject* parent)
    : QAbstractHttpServer(parent), config_(std::move(config)), services_(std::move(services)) {
  pool_.setMaxThreadCount(2);
}

LocalHttpApiServer::~LocalHttpApiServer() { pool_.waitForDone(); }

std::optional<QString> LocalHttpApiServer::refusalReason(const LocalHttpApiConfig& config) {
  if (!config.username || config.username->isEmpty() || !config.password || config.password->isEmpty())
    return QStringLiteral("the local HTTP API needs a user name and a password; it stays off until both are set");
  if (config.port < 0 || config.port > 65535) return QStringLiteral("the port %1 is not a port").arg(config.port);
  return std::nullopt;
}

void LocalHttpApiServer::start() {
  if (running_) {
    getLogger().warning(QStringLiteral("HTTP API server is already running on port %1").arg(boundPort_));
    return;
  }
  if (const auto reason = refusalReason(config_)) throw std::runtime_error(reason->toStdString());
  const quint16 bound = listen(QHostAddress::LocalHost, static_cast<quint16>(config_.port));
  if (bound == 0) {
    getLogger().error(QStringLiteral("Failed to start HTTP API server on port %1").arg(config_.port));
    throw std::runtime_error(QStringLiteral("port %1 could not be bound").arg(config_.port).toStdString());
  }
  boundPort_ = bound;
  handler_ = buildApiHandler({*config_.username, *config_.password}, boundPort_, services_);
  running_ = true;
  getLogger().info(QStringLiteral("HTTP API server started on http://localhost:%1").arg(boundPort_));
  Q_EMIT runningChanged(true);
}

bool LocalHttpApiServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  if (!handler_) return false;
  auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
  QPointer<QTcpSocket> alive(socket);
  ApiRequest copied = copyRequest(request);
  const ApiHandler handler = handler_;
  // The planning stores tell the window of their changes: their routes stay on this thread.
  if (copied.url.path().startsWith(QLatin1String("/api/v1/training/"))) {
    answer(*responder, handler(copied));
    ++answered_;
    return true;
  }
  auto* watcher = new QFutureWatcher<ApiResponse>(this);
  connect(watcher, &QFutureWatcher<ApiResponse>::finished, this, [this, watcher, responder, alive] {
    if (alive) answer(*responder, watcher->result());
    ++answered_;
    watcher->deleteLater();
  });
  watcher->setFuture(QtConcurrent::run(&pool_, [handler, copied]() mutable { return handler(copied); }));
  return true;
}

void LocalHttpApiServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  auto responder = makeResponder(request, socket);
  answer(responder, ApiResponse::json(404, QByteArray(R"({"error": "Endpoint not found"})")));
}

}  // namespace vadavuv::local_http_api
