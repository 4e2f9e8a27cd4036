#pragma once

#include "utils/result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace vadavuv {

// The one way a stored file is replaced: the whole text goes to a new file beside it, every
// write's error is checked, the file is synced, renamed over the old one and the folder synced.
// Whatever fails, the old file stays byte for byte and the error says why in the system's words
// ("No space left on device"). Never written onto a device, a pipe, a socket or a folder, nor
// through a link to one: those are refused by name and left as they are. A link to a regular
// file is written through (the user's linked dotfiles), the link kept. What a write cut short by
// a kill left beside the file is removed by the next write of that file.
class StoredFileWriter {
 public:
  explicit StoredFileWriter(QString path);
  ~StoredFileWriter();  // discards what was not committed
  StoredFileWriter(const StoredFileWriter&) = delete;
  StoredFileWriter& operator=(const StoredFileWriter&) = delete;

  // Checks what the name holds and makes the new file beside it. False with error() on refusal.
  bool open();
  bool write(const char* data, qint64 size);
  bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
  // Syncs, renames over the old file and syncs the folder.
  bool commit();
  // Drops the new file; the old one stays.
  void discard();

  const QString& error() const { return error_; }
  // Whether the failure was a full disk (then the caller may say so as such).
  bool diskFull() const { return diskFull_; }

 private:
  bool fail(int systemError);
  bool fail(const QString& why);
  // The new file is no longer this writer's (renamed or removed).
  void forget();

  QString path_;
  QString target_;
  QString temporary_;
  int fd_ = -1;
  bool failed_ = false;
  bool diskFull_ = false;
  QString error_;
};

// `bytes` as the whole new content of `path`; the failure is StoredFileWriter's reason.
Result<void, QString> writeStoredFile(const QString& path, const QByteArray& bytes);

// Whether a failure's words name a full disk ("No space left on device"), which a caller
// answers as such (HTTP 507) rather than as any other fault.
bool namesFullDisk(const QString& text);

// Why `path` could not be replaced as a stored file (a device, a pipe, a folder, a link to one),
// or nothing when it can: a file that does not exist yet, a regular file or a link to one.
std::optional<QString> storedFileRefusal(const QString& path);

// The steps of a write a test can make fail.
enum class StoredFileStep { write, syncFile, rename, syncFolder };
// For tests: a system error (errno) for the step of the write of `path`, 0 for none. ENOSPC at
// the write step makes the write go to /dev/full, so that the system itself refuses it.
using StoredFileFault = std::function<int(const QString& path, StoredFileStep step)>;
void setStoredFileFault(StoredFileFault fault);

}  // namespace vadavuv
