#pragma once

#include <QString>

#include <chrono>
#include <memory>

#include "vadavuv_app/instance_channel.h"

namespace vadavuv::app {

// A lock file held for the whole run: the one process that holds it owns the application
// folder's stores and listens on its channel. Taken without waiting; released when the process
// ends, however it ends.
class InstanceLock {
 public:
  enum class State { held, heldElsewhere, failed };

  static std::unique_ptr<InstanceLock> take(const QString& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State state() const { return state_; }
  // Why the lock could not be taken or asked about (state failed), in words.
  const QString& error() const { return error_; }
  // Failed because the folder's file system takes no lock file there (read-only, no locks), not
  // because of what lies at the path.
  bool refusedByFileSystem() const { return refusedByFileSystem_; }
  const QString& path() const { return path_; }

 private:
  InstanceLock() = default;
  QString path_;
  State state_ = State::failed;
  QString error_;
  bool refusedByFileSystem_ = false;
  int fd_ = -1;
};

// The lock file of an application folder: in the folder itself ("instance.lock"), made with the
// folder when the folder it lies in is there; beside the channel when that folder is gone (a
// chosen drive not mounted, which start-up asks about, is not made again here).
QString instanceLockPath(const QString& applicationDirectory, const QString& channelName);

struct InstanceStartOptions {
  // How long a later start waits for the lock's holder to listen (it listens just after it takes
  // the lock) before it says the running one does not answer.
  std::chrono::milliseconds waitForOwner{10000};
  int handOverTimeoutMs = 5000;
  // Where the lock goes when the folder's file system takes none (a read-only or lockless one).
  QString fallbackLockPath;
};

// What a start became: the owner (it holds the lock and listens), or a later start that handed
// its request over, was refused, or could not.
struct InstanceStart {
  enum class Role { owner, handedOver, refused, untrusted, noAnswer, cannotStart };
  Role role = Role::cannotStart;
  // cannotStart: why, in words.
  QString error;
  std::unique_ptr<InstanceLock> lock;
  std::unique_ptr<InstanceChannel> channel;
};

// The lock first, then the channel: of any number of starts at once exactly one becomes the owner
// and listens; every other one hands its request to it (or says it cannot) and never listens.
InstanceStart startInstance(const QString& lockPath, const QString& channelName, const InstanceRequest& request,
                            const InstanceStartOptions& options = {});

}  // namespace vadavuv::app
