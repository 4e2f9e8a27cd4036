/*
 * Lets a later start of the application hand its request over a local socket to the instance
 * already running for the same application folder. The first instance listens on the name from
 * instanceServerName; a later start connects with handOverToFirstInstance, sends one line of JSON
 * and waits for a line saying "ok" or "refused". Each end checks which user the other process
 * belongs to before it reads or sends a request. An accepted request leaves the channel through
 * the requested signal, and acting on it is up to whoever is connected.
 */
#include "vadavuv_app/instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// The counterpart of encodedInstanceRequest; a new kind has to be added to both. Input that does
// not parse, has no known kind or lacks its link gives nothing, which serve answers with
// "refused".
std::optional<InstanceRequest> decodedInstanceRequest(const QByteArray& line) {
  auto read = readJson(std::string_view(line.constData(), static_cast<std::size_t>(line.size())),
                       JsonLimits{64, static_cast<std::size_t>(kInstanceRequestMaxBytes)});
  if (read.isFailure() || !read.value().is_object()) return std::nullopt;
  const Json& message = read.value();
  const auto kind = message.find("request");
  if (kind == message.end() || !kind->is_string()) return std::nullopt;
  InstanceRequest request;
  // Returned as constructed, so this relies on activate being the default kind.
  if (*kind == "activate") return request;
  if (*kind == "link") {
    const auto link = message.find("link");
    if (link == message.end() || !link->is_string()) return std::nullopt;
    const QString text = QString::fromStdString(link->get<std::string>());
    // Only the application's own scheme, of a sane length.
    if (!text.startsWith(QLatin1String("vadavuv://")) || text.size() > kInstanceLinkMaxLength) return std::nullopt;
    request.kind = InstanceRequest::Kind::deepLink;
    request.link = text;
    return request;
  }
  if (*kind != "window") return std::nullopt;
  request.kind = InstanceRequest::Kind::openWindow;
  // Missing arguments, or ones that are not an object, do not refuse the window; windowArguments
  // then keeps its default.
  if (auto arguments = message.find("arguments"); arguments != message.end() && arguments->is_object()) {
    request.windowArguments = *arguments;
  }
  return request;
}

// Why the folder cannot hold the channel, or nothing when it is a folder (not a link) of this
// user that nobody else may enter.
std::optional<QString> privateFolderProblem(const QString& path) {
  // lstat examines a link itself, so a link to a suitable folder fails the folder test below
  // instead of passing as its target.
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
    return QStringLiteral("%1 cannot be read (%2)").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (!S_ISDIR(info.st_mode)) return QStringLiteral("%1 is not a folder").arg(path);
  if (info.st_uid != ::getuid()) return QStringLiteral("%1 belongs to another user").arg(path);
  // The mask covers the group's and others' bits: 0700 leaves 0 and passes, 0755 leaves 055 and is
  // refused.
  if ((info.st_mode & 077) != 0) return QStringLiteral("%1 is open to other users").arg(path);
  return std::nullopt;
}

// A steady clock, so setting the system time neither shortens nor stretches the interval between
// windows.
std::chrono::milliseconds steadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

// The runtime folder is taken as it is or passed over with a warning; its mode is never changed.
// Only the fallback under fallbackBase is created and, where needed, closed to others.
Result<QString, QString> privateChannelFolder(const QString& runtimeDirectory, const QString& fallbackBase) {
  if (!runtimeDirectory.isEmpty() && QDir::isAbsolutePath(runtimeDirectory)) {
    const auto problem = privateFolderProblem(runtimeDirectory);
    if (!problem) return Success{QDir::cleanPath(runtimeDirectory)};
    getLogger().warning(QStringLiteral("The runtime folder does not serve for the channel of later starts"), *problem);
  }
  const QString folder = QDir::cleanPath(fallbackBase + QStringLiteral("/vadavuv-%1").arg(::getuid()));
  QDir().mkpath(fallbackBase);
  const QByteArray path = QFile::encodeName(folder);
  // An existing entry is the normal case after the first run; whether it will do is decided by the
  // checks below. The umask can only take bits away from 0700.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
    return Failure{QStringLiteral("%1 cannot be made (%2)").arg(folder, QString::fromLocal8Bit(std::strerror(errno)))};
  }
  struct stat info {};
  // A folder of this user that is open to others was made by this user: it is closed, not refused.
  if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
      (info.st_mode & 077) != 0) {
    ::chmod(path.constData(), 0700);
  }
  // Decides on what is really there after mkdir and chmod: a link, another user's folder or a
  // chmod without effect ends as a failure here.
  if (const auto problem = privateFolderProblem(folder)) return Failure{*problem};
  return Success{folder};
}

Result<QString, QString> instanceServerName(const QString& applicationDirectory) {
  // Not the shared temporary folder: another user could make the fallback there first.
  auto folder = privateChannelFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::homePath() + QStringLiteral("/.cache"));
  if (folder.isFailure()) return Failure{folder.error()};
  // The hash gives each application folder its own name of fixed length without separators.
  // Sixteen hex digits keep the whole path short, as Linux limits a socket's path to about 108
  // bytes.
  const QByteArray hash =
      QCryptographicHash::hash(QDir(applicationDirectory).absolutePath().toUtf8(), QCryptographicHash::Sha256).toHex();
  return Success{folder.value() + QStringLiteral("/vadavuv-") + QString::fromLatin1(hash.left(16))};
}

// The answer on the wire is just "refused", so the likely reason is worked out here from the
// request itself.
QString refusedHandOverText(const InstanceRequest& request) {
  switch (request.kind) {
    case InstanceRequest::Kind::openWindow:
      return QStringLiteral("The Vadavuv running for this folder refused to open another window: it opens at most one "
                            "a second and a few at a time. Close a window or wait a moment, and try again.");
    case InstanceRequest::Kind::deepLink:
      // Mirrors the scheme and length tests of decodedInstanceRequest; the two have to change
      // together.
      if (request.link.startsWith(QLatin1String("vadavuv://")) && request.link.size() > kInstanceLinkMaxLength) {
        return QStringLiteral("The Vadavuv running for this folder refused the link this start was given: it is too "
                              "long (%1 characters, at most %2).")
            .arg(request.link.size())
            .arg(kInstanceLinkMaxLength);
      }
      return QStringLiteral("The Vadavuv running for this folder refused the link this start was given: it is not "
                            "one of Vadavuv's own links.");
    case InstanceRequest::Kind::activate:
      break;
  }
  return QStringLiteral("The Vadavuv running for this folder refused this start's request.");
}

// The kernel supplies these credentials, not the peer, so the other process cannot claim a
// different user. Nothing is returned when the socket has no descriptor or the query fails, and
// both callers treat that as the wrong user.
std::optional<uid_t> peerUser(const QLocalSocket& socket) {
  const qintptr descriptor = socket.socketDescriptor();
  if (descriptor < 0) return std::nullopt;
  struct ucred credentials {};
  socklen_t length = sizeof(credentials);
  if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
    return std::nullopt;
  }
  return credentials.uid;
}

InstanceChannel::InstanceChannel(QString serverName, QObject* parent)
    : QObject(parent), name_(std::move(serverName)), server_(new QLocalServer(this)), trustedUser_(::getuid()) {
  // Limits the socket file to this user; it has to be set before listen() to take effect.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnection);
}

InstanceChannel::~InstanceChannel() = default;

void InstanceChannel::setWindowLimits(InstanceWindowLimits limits) { limits_ = std::move(limits); }

// The caller should first have found nobody answering on the name, because the second try removes
// it whoever holds it.
bool InstanceChannel::listen() {
  if (server_->listen(name_)) return true;
  // Left behind by a process that died: nobody answers on it.
  QLocalServer::removeServer(name_);
  if (server_->listen(name_)) return true;
  error_ = server_->errorString();
  getLogger().warning(QStringLiteral("Could not open the channel for later starts"), error_);
  return false;
}

// Says whether one more window may open now, and records the time only when it may, so refused
// attempts do not prolong the wait. With an interval of 1000 ms and a window admitted at 5000, a
// request at 5600 is refused and one at 6000 admitted. Without an openWindows callback the number
// of windows is not limited.
bool InstanceChannel::admitWindow() {
  if (limits_.openWindows && limits_.openWindows() >= limits_.maxOpenWindows) return false;
  const std::chrono::milliseconds now = limits_.now ? limits_.now() : steadyNow();
  if (lastWindow_ && now - *lastWindow_ < limits_.windowInterval) return false;
  lastWindow_ = now;
  return true;
}

void InstanceChannel::acceptConnection() {
  // Takes all pending connections, so none is left waiting for the next signal.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Checked before a byte is read: only this user's processes hand anything over.
    const std::optional<uid_t> peer = peerUser(*socket);
    if (!peer || *peer != trustedUser_) {
      getLogger().warning(QStringLiteral("Refused a connection on the channel of later starts from another user (%1)")
                              .arg(peer ? QString::number(*peer) : QStringLiteral("unknown")));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
  }
}

// Runs on each readyRead, as a request may arrive in pieces: without a complete line it returns
// and waits for more, unless over 1 MiB has piled up, which drops the connection.
void InstanceChannel::serve(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() > kInstanceRequestMaxBytes) socket->abort();
    return;
  }
  const QByteArray line = socket->readLine(kInstanceRequestMaxBytes).trimmed();
  std::optional<InstanceRequest> request = decodedInstanceRequest(line);
  // admitWindow comes last in the condition below because it records the time; links and
  // activations do not count against the window limits.
  if (!request) {
    getLogger().warning(QStringLiteral("A later start sent a request that could not be read"));
  } else if (request->kind == InstanceRequest::Kind::openWindow && !admitWindow()) {
    getLogger().warning(QStringLiteral("Refused a later start's window: at most one a second and %1 open at a time")
                            .arg(limits_.maxOpenWindows));
    request.reset();
  }
  // Answered before the signal is emitted, so the later start does not wait for whatever the
  // signal's receivers do. disconnectFromServer still lets pending bytes go out before it closes.
  socket->write(request ? "ok\n" : "refused\n");
  socket->flush();
  socket->disconnectFromServer();
  if (request) Q_EMIT requested(*request);
}

HandOverOutcome handOverToFirstInstance(const QString& serverName, const InstanceRequest& request, int timeoutMs) {
  return handOverToFirstInstance(serverName, request, timeoutMs, ::getuid());
}

// Blocks the caller. The timeout applies to each wait separately, so with 1000 ms the connecting,
// writing and answering can together take over three seconds. A connection that fails for whatever
// reason counts as nobodyListening.
HandOverOutcome handOverToFirstInstance(const QString& serverName, const InstanceRequest& request, int timeoutMs,
                                        uid_t trustedUser) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(timeoutMs)) return HandOverOutcome::nobodyListening;
  // A link may carry a sign-in code: nothing goes to a listener of another user.
  const std::optional<uid_t> peer = peerUser(socket);
  if (!peer || *peer != trustedUser) {
    socket.abort();
    return HandOverOutcome::untrusted;
  }
  socket.write(encodedInstanceRequest(request));
  // From here on the request may have arrived, so noAnswer does not prove that the first instance
  // ignored it.
  if (!socket.waitForBytesWritten(timeoutMs)) return HandOverOutcome::noAnswer;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(timeoutMs)) return HandOverOutcome::noAnswer;
  }
  const QByteArray answer = socket.readLine(64).trimmed();
  if (answer == "ok") return HandOverOutcome::delivered;
  if (answer == "refused") return HandOverOutcome::refused;
  return HandOverOutcome::noAnswer;
}

}  // namespace vadavuv::app

#include "moc_instance_channel.cpp"
