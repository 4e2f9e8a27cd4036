#include "utils/regular_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vadavuv {

RegularFile RegularFile::open(const QString& path, bool followLinks) {
  RegularFile file;
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    const int error = errno;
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
  other.fd_ = -1;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

int RegularFile::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace vadavuv
