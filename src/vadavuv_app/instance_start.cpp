/*
 * Decides whether this process becomes the owner of an application folder or hands its request to
 * the process that already is. startInstance loops over InstanceLock::take: a held lock leads to
 * listening on the channel, a lock held elsewhere leads to a hand-over, and a failed lock ends the
 * start or moves it once to the fallback path. The lock must come before the channel, because
 * holding it is what entitles a process to take over a name left there. The lock lasts as long as
 * its descriptor stays open, so the returned InstanceStart has to be kept for the whole run.
 */
#include "vadavuv_app/instance_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

QString systemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Separates errors that another place for the lock may cure from those it reports as they are.
// EROFS from open or ENOLCK from flock lets startInstance try the fallback path; ELOOP, a link at
// the path, does not.
bool fileSystemRefusal(int error) {
  return error == EROFS || error == EACCES || error == EPERM || error == ENOLCK || error == ENOTSUP || error == EOPNOTSUPP;
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::take(const QString& path) {
  // The state begins as failed, so an early return below needs to set only the reason.
  std::unique_ptr<InstanceLock> lock(new InstanceLock);
  lock->path_ = path;
  const QByteArray native = QFile::encodeName(path);
  // Never through a link, never waiting on a pipe put in its place.
  const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) {
    // Copied at once, since building the messages below may change errno.
    const int error = errno;
    lock->refusedByFileSystem_ = fileSystemRefusal(error);
    lock->error_ = error == ELOOP ? QStringLiteral("the lock file %1 is a link").arg(path)
                                  : QStringLiteral("the lock file %1 cannot be opened (%2)").arg(path, systemWords(error));
    return lock;
  }
  lock->fd_ = fd;
  struct stat status {};
  // O_NONBLOCK lets a pipe or device open without waiting, so the kind of file is checked here on
  // the open descriptor, where the path can no longer be swapped. This failure leaves
  // refusedByFileSystem_ false, so no fallback is tried.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    lock->error_ = QStringLiteral("the lock file %1 is not a regular file").arg(path);
    return lock;
  }
  for (;;) {
    // LOCK_NB makes a lock held by another process return EWOULDBLOCK instead of blocking. Only a
    // signal (EINTR) repeats the call; any other error leaves the loop with errno intact for the
    // lines below.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock->state_ = State::held;
      return lock;
    }
    if (errno == EINTR) continue;
    break;
  }
  const int error = errno;
  if (error == EWOULDBLOCK) {
    lock->state_ = State::heldElsewhere;
  } else {
    lock->refusedByFileSystem_ = fileSystemRefusal(error);
    lock->error_ = QStringLiteral("the lock file %1 cannot be locked (%2)").arg(path, systemWords(error));
  }
  return lock;
}

InstanceLock::~InstanceLock() {
  // Closing the descriptor releases the lock. The file itself stays on disk, so later starts lock
  // the same file.
  if (fd_ >= 0) ::close(fd_);
}

// For "/mnt/disk/data" the result is "/mnt/disk/data/instance.lock" if that folder exists or can
// be made inside an existing "/mnt/disk". If "/mnt/disk" is missing, or making the folder fails,
// it is the channel name with ".lock" added.
QString instanceLockPath(const QString& applicationDirectory, const QString& channelName) {
  const QString folder = QDir::cleanPath(QDir(applicationDirectory).absolutePath());
  const QString parent = QFileInfo(folder).absolutePath();
  if (QFileInfo(folder).isDir() || (QFileInfo(parent).isDir() && QDir().mkpath(folder))) {
    return QDir(folder).filePath(QStringLiteral("instance.lock"));
  }
  return channelName + QStringLiteral(".lock");
}

InstanceStart startInstance(const QString& lockPath, const QString& channelName, const InstanceRequest& request,
                            const InstanceStartOptions& options) {
  InstanceStart start;
  // A steady clock, so changing the system time neither shortens nor stretches the wait.
  const auto until = std::chrono::steady_clock::now() + options.waitForOwner;
  QString path = lockPath;
  for (;;) {
    start.lock = InstanceLock::take(path);
    // The path comparison allows this switch only once: a refusal at the fallback path too falls
    // through to cannotStart. Later rounds stay on the fallback path.
    if (start.lock->state() == InstanceLock::State::failed && start.lock->refusedByFileSystem() &&
        !options.fallbackLockPath.isEmpty() && path != options.fallbackLockPath) {
      getLogger().warning(QStringLiteral("The lock file goes beside the channel"), start.lock->error());
      path = options.fallbackLockPath;
      continue;
    }
    if (start.lock->state() == InstanceLock::State::failed) {
      start.role = InstanceStart::Role::cannotStart;
      start.error = start.lock->error();
      start.lock.reset();
      return start;
    }
    if (start.lock->state() == InstanceLock::State::held) {
      // Only the holder listens, so a name left on the channel is a dead process's.
      start.channel = std::make_unique<InstanceChannel>(channelName);
      if (!start.channel->listen()) {
        start.role = InstanceStart::Role::cannotStart;
        start.error = QStringLiteral("the channel between Vadavuv windows could not be opened (%1)")
                          .arg(start.channel->errorText());
        // The channel goes before the lock, so this process has let go of it by the time another
        // start can take the lock.
        start.channel.reset();
        start.lock.reset();
        return start;
      }
      start.role = InstanceStart::Role::owner;
      return start;
    }
    // This drops only our own descriptor; the owner's lock is untouched. The next round opens the
    // file afresh and can become the owner if the holder has ended.
    start.lock.reset();
    switch (handOverToFirstInstance(channelName, request, options.handOverTimeoutMs)) {
      case HandOverOutcome::delivered: start.role = InstanceStart::Role::handedOver; return start;
      case HandOverOutcome::refused: start.role = InstanceStart::Role::refused; return start;
      case HandOverOutcome::untrusted: start.role = InstanceStart::Role::untrusted; return start;
      case HandOverOutcome::noAnswer: start.role = InstanceStart::Role::noAnswer; return start;
      // Leaves the switch only, not the loop: this is the one outcome that is tried again.
      case HandOverOutcome::nobodyListening: break;
    }
    // The holder took the lock a moment ago and listens next, or it has just ended: look again.
    if (std::chrono::steady_clock::now() >= until) {
      getLogger().warning(QStringLiteral("The Vadavuv holding this folder's lock does not listen"), path);
      start.role = InstanceStart::Role::noAnswer;
      return start;
    }
    QThread::msleep(20);
  }
}

}  // namespace vadavuv::app
