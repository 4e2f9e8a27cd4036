/*
 * Checks the configuration, binds the port, builds the request layers around the services and
 * hands them to the transport. start() works on a local transport and stores it only once it is
 * serving, so a refusal or a failed bind leaves the server not running and start() can be called
 * again.
 */
#include "local_http_api/local_http_api_server.h"

#include "local_http_api/bounded_http_transport.h"
#include "local_http_api/sign_in_guard.h"
#include "vadavuv_logger/log_manager.h"

#include <stdexcept>

namespace vadavuv::local_http_api {

LocalHttpApiServer::LocalHttpApiServer(LocalHttpApiConfig config, std::shared_ptr<const LocalHttpApiServices> services,
                                       QObject* parent)
    : QObject(parent), config_(std::move(config)), services_(std::move(services)) {}

// Defaulted here because the header only forward-declares BoundedHttpTransport. transport_ is
// declared after services_, so it goes first and joins its threads before this object's hold on
// the services ends.
LocalHttpApiServer::~LocalHttpApiServer() = default;

std::optional<QString> LocalHttpApiServer::refusalReason(const LocalHttpApiConfig& config) {
  // start() dereferences both optionals relying on this check.
  if (!config.username || config.username->isEmpty() || !config.password || config.password->isEmpty())
    return QStringLiteral("the local HTTP API needs a user name and a password; it stays off until both are set");
  // 0 passes: bind() then picks a free port, and boundPort_ holds the real one.
  if (config.port < 0 || config.port > 65535) return QStringLiteral("the port %1 is not a port").arg(config.port);
  return std::nullopt;
}

void LocalHttpApiServer::start() {
  if (running_) {
    getLogger().warning(QStringLiteral("HTTP API server is already running on port %1").arg(boundPort_));
    return;
  }
  if (const auto reason = refusalReason(config_)) throw std::runtime_error(reason->toStdString());
  auto transport = std::make_unique<BoundedHttpTransport>(config_.limits);
  const int bound = transport->bind(config_.port);
  if (bound == 0) {
    getLogger().error(QStringLiteral("Failed to start HTTP API server on port %1").arg(config_.port));
    throw std::runtime_error(QStringLiteral("port %1 could not be bound").arg(config_.port).toStdString());
  }
  boundPort_ = bound;
  // The Host check needs the bound port, so the layers are built between the bind and the serve.
  ApiAccess access{{*config_.username, *config_.password}, config_.allowedOrigins,
                   std::make_shared<SignInGuard>(config_.limits.clock)};
  transport->serve(buildApiHandler(access, boundPort_, services_));
  transport_ = std::move(transport);
  running_ = true;
  getLogger().info(QStringLiteral("HTTP API server started on http://localhost:%1").arg(boundPort_));
  // Emitted last, so a directly connected slot already sees isRunning() true and the bound port.
  Q_EMIT runningChanged(true);
}

int LocalHttpApiServer::openConnections() const { return transport_ ? transport_->openConnections() : 0; }

}  // namespace vadavuv::local_http_api

#include "moc_local_http_api_server.cpp"
