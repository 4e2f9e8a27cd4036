#include "vadavuv_app/instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

// A request is one line of JSON; nothing a peer sends needs more.
constexpr qint64 kInstanceRequestMaxBytes = 1024 * 1024;

QByteArray encodedInstanceRequest(const InstanceRequest& request) {
  Json message = Json::object();
  if (request.kind == InstanceRequest::Kind::activate) {
    message["request"] = "activate";
  } else if (request.kind == InstanceRequest::Kind::deepLink) {
    message["request"] = "link";
    message["link"] = request.link.toStdString();
  } else {
    message["request"] = "window";
    message["arguments"] = request.windowArguments;
  }
  return QByteArray::fromStdString(message.dump()) + '\n';
}

std::optional<InstanceRequest> decodedInstanceRequest(const QByteArray& line) {
  auto read = readJson(std::string_view(line.constData(), static_cast<std::size_t>(line.size())),
                       JsonLimits{64, static_cast<std::size_t>(kInstanceRequestMaxBytes)});
  if (read.isFailure() || !read.value().is_object()) return std::nullopt;
  const Json& message = read.value();
  const auto kind = message.find("request");
  if (kind == message.end() || !kind->is_string()) return std::nullopt;
  InstanceRequest request;
  if (*kind == "activate") return request;
  if (*kind == "link") {
    const auto link = message.find("link");
    if (link == message.end() || !link->is_string()) return std::nullopt;
    const QString text = QString::fromStdString(link->get<std::string>());
    // Only the application's own scheme, of a sane length.
    if (!text.startsWith(QLatin1String("vadavuv://")) || text.size() > 4096) return std::nullopt;
    request.kind = InstanceRequest::Kind::deepLink;
    request.link = text;
    return request;
  }
  if (*kind != "window") return std::nullopt;
  request.kind = InstanceRequest::Kind::openWindow;
  if (auto arguments = message.find("arguments"); arguments != message.end() && arguments->is_object()) {
    request.windowArguments = *arguments;
  }
  return request;
}

}  // namespace

QString instanceServerName(const QString& applicationDirectory) {
  const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME", QStringLiteral("user")));
  const QByteArray folder =
      QCryptographicHash::hash(QDir(applicationDirectory).absolutePath().toUtf8(), QCryptographicHash::Sha256).toHex();
  return QStringLiteral("vadavuv-%1-%2").arg(user, QString::fromLatin1(folder.left(16)));
}

InstanceChannel::InstanceChannel(QString serverName, QObject* parent)
    : QObject(parent), name_(std::move(serverName)), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnection);
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen() {
  if (server_->listen(name_)) return true;
  // Left behind by a process that died: nobody answers on it.
  QLocalServer::removeServer(name_);
  if (server_->listen(name_)) return true;
  error_ = server_->errorString();
  getLogger().warning(QStringLiteral("Could not open the channel for later starts"), error_);
  return false;
}

void InstanceChannel::acceptConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kInstanceRequestMaxBytes) socket->abort();
        return;
      }
      const QByteArray line = socket->readLine(kInstanceRequestMaxBytes).trimmed();
      const std::optional<InstanceRequest> request = decodedInstanceRequest(line);
      socket->write(request ? "ok\n" : "refused\n");
      socket->flush();
      socket->disconnectFromServer();
      if (request) {
        Q_EMIT requested(*request);
      } else {
        getLogger().warning(QStringLiteral("A later start sent a request that could not be read"));
      }
    });
  }
}

HandOverOutcome handOverToFirstInstance(const QString& serverName, const InstanceRequest& request, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(timeoutMs)) return HandOverOutcome::nobodyListening;
  socket.write(encodedInstanceRequest(request));
  if (!socket.waitForBytesWritten(timeoutMs)) return HandOverOutcome::noAnswer;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(timeoutMs)) return HandOverOutcome::noAnswer;
  }
  return socket.readLine().trimmed() == "ok" ? HandOverOutcome::delivered : HandOverOutcome::noAnswer;
}

}  // namespace vadavuv::app
