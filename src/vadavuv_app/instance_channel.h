#pragma once

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

#include "utils/json.h"
#include "utils/result.h"

class QLocalServer;
class QLocalSocket;

namespace vadavuv::app {

// The analytical file admits one process, so one Vadavuv runs per user and application folder:
// a later start hands what it was asked for to the first one and ends.

// The private folder of the user's channels: `runtimeDirectory` ($XDG_RUNTIME_DIR) when it is a
// folder of this user that nobody else may enter, else "<fallbackBase>/vadavuv-<uid>", made with
// mode 0700 and checked (a folder, not a link, this user's, closed to others). A failure says why.
Result<QString, QString> privateChannelFolder(const QString& runtimeDirectory, const QString& fallbackBase);

// The channel's full name (a socket in the private folder) for the application folder. Without a
// runtime folder the private folder is made in the user's own home ("~/.cache"), where nobody
// else can make it first.
Result<QString, QString> instanceServerName(const QString& applicationDirectory);

// The longest "vadavuv://" link the first instance takes from a later start.
inline constexpr int kInstanceLinkMaxLength = 4096;

// What a later start asks of the first instance.
struct InstanceRequest {
  enum class Kind { activate, openWindow, deepLink };
  Kind kind = Kind::activate;
  // deepLink: the "vadavuv://" link the later start was given (a browser's OAuth return).
  QString link;
  // openWindow: the JSON argument of "multi_window" (an object, possibly empty).
  Json windowArguments = Json::object();
};

// How many windows later starts may open: at most one a `windowInterval`, and none while
// `maxOpenWindows` of them are open.
struct InstanceWindowLimits {
  std::chrono::milliseconds windowInterval{1000};
  int maxOpenWindows = 8;
  // The windows opened for later starts that are still open.
  std::function<int()> openWindows = [] { return 0; };
  // A monotonic clock; tests set their own.
  std::function<std::chrono::milliseconds()> now;
};

// The first instance's end: answers every request it can read and announces it. A connection
// from a process of another user is closed before anything is read.
class InstanceChannel : public QObject {
  Q_OBJECT

 public:
  explicit InstanceChannel(QString serverName, QObject* parent = nullptr);
  ~InstanceChannel() override;

  // Starts listening (a channel left by a process that died is taken over); false with
  // errorText() when the name cannot be taken.
  bool listen();
  QString errorText() const { return error_; }

  void setWindowLimits(InstanceWindowLimits limits);
  // The user whose processes are served (this process's by default).
  void setTrustedUser(uid_t uid) { trustedUser_ = uid; }

 Q_SIGNALS:
  void requested(const vadavuv::app::InstanceRequest& request);

 private:
  void acceptConnection();
  void serve(QLocalSocket* socket);
  bool admitWindow();

  QString name_;
  QLocalServer* server_;
  QString error_;
  uid_t trustedUser_;
  InstanceWindowLimits limits_;
  std::optional<std::chrono::milliseconds> lastWindow_;
};

enum class HandOverOutcome {
  delivered,
  nobodyListening,
  noAnswer,
  // The first instance read the request and declined it (not its kind of link, too many windows).
  refused,
  // The listener is a process of another user: nothing was sent.
  untrusted,
};

// What a later start tells the user when the first instance refused its request.
QString refusedHandOverText(const InstanceRequest& request);

// A later start's end: sends the request to the instance listening on `serverName` and waits for
// its answer (blocking, at most `timeoutMs` per step). Only a listener of `trustedUser` is told
// anything.
HandOverOutcome handOverToFirstInstance(const QString& serverName, const InstanceRequest& request,
                                        int timeoutMs = 5000);
HandOverOutcome handOverToFirstInstance(const QString& serverName, const InstanceRequest& request, int timeoutMs,
                                        uid_t trustedUser);

// The user of the process at the other end of a connected local socket, when the system says.
std::optional<uid_t> peerUser(const QLocalSocket& socket);

}  // namespace vadavuv::app
