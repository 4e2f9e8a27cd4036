#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vadavuv {

// A read-only descriptor of a file that is a regular file, checked on the descriptor itself so
// that a name swapped after the check is never read. Opened without blocking: a FIFO would hold
// the reader until some writer came, a device would never end.
class RegularFile {
 public:
  enum class Refusal { none, missing, link, notRegular, unreadable };

  // `followLinks` false refuses a link itself (Refusal::link).
  static RegularFile open(const QString& path, bool followLinks);

  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&&) = delete;
  RegularFile(const RegularFile&) = delete;
  ~RegularFile();

  bool isOpen() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }
  // Hands the descriptor over (to a QFile with AutoCloseHandle, say).
  int release();
  qint64 size() const { return size_; }
  Refusal refusal() const { return refusal_; }
  // Reads the rest of the file, `maxBytes` at the most, with room for the size it has rather than
  // for the bound. Nothing when it holds more (also by growing while read; `tooLarge` then says
  // so) or a read fails (`error` then holds the system's words).
  std::optional<QByteArray> readAll(qint64 maxBytes, bool* tooLarge = nullptr, QString* error = nullptr);
  // The system's words for an unreadable file.
  const QString& systemError() const { return systemError_; }

 private:
  RegularFile() = default;
  int fd_ = -1;
  qint64 size_ = 0;
  Refusal refusal_ = Refusal::none;
  QString systemError_;
};

}  // namespace vadavuv
