#include "utils/stored_file_writer.h"

#include "utils/storage_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

namespace vadavuv {
namespace {

QMutex& faultMutex() {
  static QMutex mutex;
  return mutex;
}

StoredFileFault& currentFault() {
  static StoredFileFault fault;
  return fault;
}

int injected(const QString& path, StoredFileStep step) {
  QMutexLocker lock(&faultMutex());
  return currentFault() ? currentFault()(path, step) : 0;
}

// The new files being written now, by any writer of this process.
QMutex& pendingMutex() {
  static QMutex mutex;
  return mutex;
}

std::set<QString>& pendingFiles() {
  static std::set<QString> files;
  return files;
}

// Removes what a write cut short by a kill left beside `stem` in `folder`: files of the writer's
// pattern that no writer of this process is writing (one process holds the folder), regular
// files only and only the user's own.
void removeLeftovers(const QString& folder, const QString& stem) {
  const QString prefix = QLatin1Char('.') + stem + QLatin1Char('.');
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  QMutexLocker lock(&pendingMutex());
  for (const QString& name : names) {
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) continue;
    const QString path = QDir(folder).filePath(name);
    struct stat st {};
    if (pendingFiles().count(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_uid == ::getuid()) ::unlink(QFile::encodeName(path).constData());
  }
}

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a pipe (FIFO)");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  return QStringLiteral("not a regular file");
}

// What the name leads to when it may be replaced: itself, or the regular file its link names.
struct Target {
  QString path;
  std::optional<mode_t> mode;  // the old file's, kept by the new one; none for a new file
};

Result<Target, QString> targetOf(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat entry {};
  if (::lstat(native.constData(), &entry) != 0) {
    if (errno == ENOENT) return Success{Target{path, std::nullopt}};
    return Failure{systemText(errno)};
  }
  if (S_ISREG(entry.st_mode)) return Success{Target{path, entry.st_mode & 07777}};
  if (!S_ISLNK(entry.st_mode)) return Failure{QStringLiteral("it is %1, not a file; it is left as it is").arg(kindOf(entry.st_mode))};
  char* resolved = ::realpath(native.constData(), nullptr);
  const QString end = resolved ? QFile::decodeName(resolved) : QFile::symLinkTarget(path);
  std::free(resolved);
  struct stat ended {};
  if (::stat(native.constData(), &ended) != 0)
    return Failure{QStringLiteral("it is a link to %1, which does not exist; it is left as it is").arg(end)};
  if (!S_ISREG(ended.st_mode))
    return Failure{QStringLiteral("it is a link to %1, %2, not a file; it is left as it is").arg(end, kindOf(ended.st_mode))};
  return Success{Target{end, ended.st_mode & 07777}};
}

}  // namespace

StoredFileWriter::StoredFileWriter(QString path) : path_(std::move(path)) {}

StoredFileWriter::~StoredFileWriter() { discard(); }

bool StoredFileWriter::fail(int systemError) {
  diskFull_ = systemError == ENOSPC || systemError == EDQUOT;
  return fail(systemText(systemError));
}

bool StoredFileWriter::fail(const QString& why) {
  if (!failed_) error_ = why;
  failed_ = true;
  discard();
  return false;
}

bool StoredFileWriter::open() {
  discard();
  failed_ = false;
  diskFull_ = false;
  error_.clear();
  if (const auto gone = missingStorageRootOf(path_)) return fail(storageFolderGoneText(*gone));
  auto target = targetOf(path_);
  if (target.isFailure()) return fail(target.error());
  target_ = target.value().path;
  const QFileInfo info(target_);
  // Hidden beside the file, on the same file system, so the rename cannot cross devices; a name
  // near the system's 255-byte bound gets a short one.
  const QString stem = QFile::encodeName(info.fileName()).size() > 200 ? QStringLiteral("stored") : info.fileName();
  removeLeftovers(info.absolutePath(), stem);
  QByteArray pattern = QFile::encodeName(QDir(info.absolutePath()).filePath(QLatin1Char('.') + stem + QStringLiteral(".XXXXXX")));
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // 0600: a new stored file is the user's alone
  if (fd < 0) return fail(errno);
  fd_ = fd;
  temporary_ = QFile::decodeName(pattern);
  {
    QMutexLocker lock(&pendingMutex());
    pendingFiles().insert(temporary_);
  }
  if (target.value().mode && ::fchmod(fd_, *target.value().mode) != 0) return fail(errno);
  if (injected(path_, StoredFileStep::write) == ENOSPC) {
    // The disk is full for this file: the system's own full device refuses the bytes.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
      ::dup2(full, fd_);
      ::close(full);
    }
  }
  return true;
}

bool StoredFileWriter::write(const char* data, qint64 size) {
  if (fd_ < 0) return fail(failed_ ? error_ : QStringLiteral("the file is not open"));
  if (const int error = injected(path_, StoredFileStep::write); error != 0 && error != ENOSPC) return fail(error);
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, static_cast<size_t>(std::min<qint64>(size, 1 << 20)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) return fail(ENOSPC);  // nothing taken and no error: the device is full
    data += n;
    size -= n;
  }
  return true;
}

bool StoredFileWriter::commit() {
  if (fd_ < 0) return fail(failed_ ? error_ : QStringLiteral("the file is not open"));
  if (const int error = injected(path_, StoredFileStep::syncFile)) return fail(error);
  if (::fsync(fd_) != 0) return fail(errno);
  const int fd = fd_;
  fd_ = -1;
  // Some file systems report a failed write only when the file is closed.
  if (::close(fd) != 0 && errno != EINTR) return fail(errno);
  if (const int error = injected(path_, StoredFileStep::rename)) return fail(error);
  if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) return fail(errno);
  forget();
  // The rename is on the disk only once its folder is.
  const QByteArray folder = QFile::encodeName(QFileInfo(target_).absolutePath());
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return fail(errno);
  int error = injected(path_, StoredFileStep::syncFolder);
  if (error == 0 && ::fsync(dir) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  ::close(dir);
  if (error != 0) return fail(error);
  return true;
}

void StoredFileWriter::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
  forget();
}

void StoredFileWriter::forget() {
  if (temporary_.isEmpty()) return;
  QMutexLocker lock(&pendingMutex());
  pendingFiles().erase(temporary_);
  temporary_.clear();
}

Result<void, QString> writeStoredFile(const QString& path, const QByteArray& bytes) {
  StoredFileWriter file(path);
  if (file.open() && file.write(bytes) && file.commit()) return success();
  return Failure{file.error()};
}

bool namesFullDisk(const QString& text) {
  return text.contains(systemText(ENOSPC)) || text.contains(systemText(EDQUOT));
}

std::optional<QString> storedFileRefusal(const QString& path) {
  auto target = targetOf(path);
  if (target.isFailure()) return target.error();
  return std::nullopt;
}

void setStoredFileFault(StoredFileFault fault) {
  QMutexLocker lock(&faultMutex());
  currentFault() = std::move(fault);
}

}  // namespace vadavuv
