/*
 * Opens a path, decides from the descriptor whether it is a regular file, and reads it within a
 * bound. A failed open still returns an object, with no descriptor and a refusal that says why.
 * The object owns the descriptor until it is moved from or released, and its destructor closes
 * what remains.
 */
#include "utils/regular_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vadavuv {

RegularFile RegularFile::open(const QString& path, bool followLinks) {
  RegularFile file;
  const QByteArray native = QFile::encodeName(path);
  // O_NONBLOCK matters only for the open; it is cleared once the file proves regular, so whoever
  // takes the descriptor gets ordinary reads.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    const int error = errno;
    // With O_NOFOLLOW, ELOOP means the path itself is a link. When links are followed it means too
    // many of them, which counts as unreadable.
    if (error == ENOENT) file.refusal_ = Refusal::missing;
    else if (error == ELOOP && !followLinks) file.refusal_ = Refusal::link;
    else file.refusal_ = Refusal::unreadable;
    file.systemError_ = QString::fromLocal8Bit(std::strerror(error));
    return file;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    file.refusal_ = Refusal::unreadable;
    file.systemError_ = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return file;
  }
  if (!S_ISREG(status.st_mode)) {
    file.refusal_ = Refusal::notRegular;
    ::close(fd);
    return file;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd_ = fd;
  file.size_ = static_cast<qint64>(status.st_size);
  return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(other.fd_), size_(other.size_), refusal_(other.refusal_), systemError_(std::move(other.systemError_)) {
  // Without this both objects would close the same number, which might by then belong to another
  // file.
  other.fd_ = -1;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<QByteArray> RegularFile::readAll(qint64 maxBytes, bool* tooLarge, QString* error) {
  if (tooLarge) *tooLarge = false;
  if (fd_ < 0) return std::nullopt;
  if (size_ > maxBytes) {
    if (tooLarge) *tooLarge = true;
    return std::nullopt;
  }
  constexpr qint64 kGrowth = 64 * 1024;
  // One byte past the size: the read that finds the end goes there, so a file that kept its size
  // is never moved into a larger buffer (for a long ride a megabyte copied into fresh pages).
  QByteArray bytes(static_cast<qsizetype>(size_ + 1), Qt::Uninitialized);
  qint64 filled = 0;
  for (;;) {
    // One byte past the bound tells a file that grew past it.
    if (filled == bytes.size()) {
      if (filled > maxBytes) break;
      // A file of 100 bytes with a bound of 1000 starts with a 101-byte buffer. If it grows and
      // fills that, the buffer goes to 1001, and filling those too proves it is past the bound.
      bytes.resize(static_cast<qsizetype>(std::min(filled + kGrowth, maxBytes + 1)));
    }
    const ssize_t got = ::read(fd_, bytes.data() + filled, static_cast<std::size_t>(bytes.size() - filled));
    // A signal interrupted the read before any byte came, so it is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
      return std::nullopt;
    }
    if (got == 0) break;
    filled += got;
  }
  if (filled > maxBytes) {
    if (tooLarge) *tooLarge = true;
    return std::nullopt;
  }
  bytes.truncate(static_cast<qsizetype>(filled));
  return bytes;
}

// The caller must close the returned descriptor; the destructor no longer will.
int RegularFile::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace vadavuv
