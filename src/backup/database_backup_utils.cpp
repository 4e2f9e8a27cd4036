/*
 * Makes the copies a backup consists of and provides the file operations around them: checksums,
 * bounded copies, replacement of files, folder handling and checks that a database opens. New
 * content is mostly written under a temporary name beside the target, flushed, and then renamed
 * over it, so a reader finds the old file or the new one. Functions that must succeed throw with a
 * readable reason, while checks and optional steps report through their result. Files and folders
 * are examined without following a link at the path itself.
 */
#include "backup/database_backup_utils.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "data/table/sqlite_connection.h"
#include "backup/kill_points.h"
#include "utils/regular_file.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::backup {

namespace {
std::runtime_error failure(const QString& text) { return std::runtime_error(text.toStdString()); }

QString megabytes(qint64 bytes) { return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 2); }
}  // namespace

namespace DatabaseBackupUtils {

// SQLite writes a compacted, consistent copy of the open database itself, so the file need not be
// closed or copied by hand. The caller owns the returned file.
QString createOptimizedBackup(db::Database& database, const QString& folder) {
  if (!QDir().mkpath(folder)) throw failure(QStringLiteral("cannot create the backup folder ") + folder);
  const QString target =
      QDir(folder).filePath(QStringLiteral("vadavuv_backup_%1.sqlite").arg(QDateTime::currentMSecsSinceEpoch()));
  try {
    getLogger().info(QStringLiteral("Creating optimized backup using VACUUM INTO..."));
    // VACUUM INTO refuses a target that already holds data.
    QFile::remove(target);
    QString quoted = target;
    // The path stands inside an SQL string literal, where a single quote is written twice: a
    // folder named it's becomes it''s.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    database.execute(QStringLiteral("VACUUM INTO '") + quoted + QLatin1Char('\''));
    if (!QFileInfo::exists(target)) throw failure(QStringLiteral("VACUUM INTO failed to create backup file"));
    getLogger().info(QStringLiteral("Optimized backup created: ") + megabytes(QFileInfo(target).size()) +
                     QStringLiteral(" MB"));
    return target;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error creating optimized backup"), QString::fromUtf8(e.what()));
    // A failed run may leave a partial file, which must not be taken for a backup. The exception
    // still goes on to the caller.
    QFile::remove(target);
    throw;
  }
}

// The analytical copy is optional: every failure caught here is logged and ends in no value, so
// the backup can go on without it.
std::optional<QString> createDuckDBBackup(duck::DuckDBService* service, const QString& folder) {
  try {
    if (!service || !service->isInitialized() || !service->getConnection()) {
      getLogger().debug(QStringLiteral("DuckDB not initialized, skipping DuckDB backup"));
      return std::nullopt;
    }
    getLogger().info(QStringLiteral("Creating DuckDB backup..."));
    const QString path = service->getDatabasePath();
    if (!QFileInfo::exists(path)) {
      getLogger().warning(QStringLiteral("DuckDB file does not exist at ") + path);
      return std::nullopt;
    }
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(
        QStringLiteral("vadavuv_timeseries_backup_%1.duckdb").arg(QDateTime::currentMSecsSinceEpoch()));
    QFile::remove(target);
    // The checkpoint and the copy form one job: no write lands between them. A checkpoint that
    // meets a busy moment is tried again before the backup goes without the analytical copy.
    bool copied = false;
    // An exception leads to another attempt, and the third one is passed to the outer handler. A
    // copy that merely returns false also uses up an attempt, but ends below with a warning.
    for (int attempt = 1; attempt <= 3 && !copied; ++attempt) {
      try {
        copied = service->executeWithConnection([&](duck::DuckDBConnection& c) {
          // The checkpoint moves the contents of the write-ahead log into the database file, which
          // is the one file copied.
          c.execute(QStringLiteral("CHECKPOINT;"));
          // QFile::copy does not overwrite, so a partial file from an earlier attempt would make
          // this one fail.
          QFile::remove(target);
          return QFileInfo::exists(path) && QFile::copy(path, target);
        });
      } catch (const std::exception& e) {
        if (attempt == 3) throw;
        getLogger().warning(QStringLiteral("DuckDB checkpoint for the backup failed, trying again"), QString::fromUtf8(e.what()));
      }
    }
    if (!copied) {
      getLogger().warning(QStringLiteral("DuckDB file could not be copied from ") + path);
      QFile::remove(target);
      return std::nullopt;
    }
    getLogger().info(QStringLiteral("DuckDB backup created: ") + megabytes(QFileInfo(target).size()) +
                     QStringLiteral(" MB"));
    return target;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error creating DuckDB backup"), QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

}  // namespace DatabaseBackupUtils

namespace FileVerificationUtils {

// Reads 1 MiB at a time, so memory use does not grow with the database. The result is lower-case
// hexadecimal text.
QString sha256(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    getLogger().error(QStringLiteral("Error calculating checksum"), file.errorString());
    throw failure(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  constexpr qint64 chunk = 1024 * 1024;
  while (!file.atEnd()) {
    const QByteArray bytes = file.read(chunk);
    // An empty read can mean the end or a failure. Without the error check a broken read could
    // yield the checksum of a shortened file.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
      getLogger().error(QStringLiteral("Error calculating checksum"), file.errorString());
      throw failure(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
    }
    hash.addData(bytes);
  }
  return QString::fromLatin1(hash.result().toHex());
}

// An empty file fails even when the expected size is zero. Only the size is compared here; equal
// content needs sha256.
bool verifyFileCopy(const QString& path, qint64 expectedSize) {
  const QFileInfo info(path);
  if (!info.exists() || info.size() == 0) return false;
  if (info.size() != expectedSize) {
    getLogger().warning(QStringLiteral("File size mismatch: expected %1, got %2").arg(expectedSize).arg(info.size()));
    return false;
  }
  return true;
}

void syncFileToDisk(const QString& path) {
  QFile file(path);
  // Append mode opens the file for writing without cutting off its content. Failing to open it is
  // logged and does not stop the caller.
  if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
    getLogger().warning(QStringLiteral("Failed to sync file to disk (non-critical): ") + file.errorString());
    return;
  }
  file.flush();
  ::fsync(file.handle());
}

// A rename within one file system replaces the target in a single step. Across file systems it
// fails, so callers keep the temporary file beside the target.
void renameOver(const QString& source, const QString& target) {
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(source.toStdString()), std::filesystem::path(target.toStdString()),
                          error);
  if (error) {
    throw failure(QStringLiteral("cannot move %1 to %2: %3").arg(source, target, QString::fromStdString(error.message())));
  }
}

// The source stays where it is. Until the rename the target keeps its old content, so a failed or
// short copy costs nothing but the temporary file.
void replaceFile(const QString& source, const QString& target) {
  const QString temporary = target + QStringLiteral(".incoming");
  QFile::remove(temporary);
  if (!QFile::copy(source, temporary)) {
    QFile::remove(temporary);
    throw failure(QStringLiteral("cannot copy %1 to %2").arg(source, temporary));
  }
  const qint64 size = QFileInfo(source).size();
  if (QFileInfo(temporary).size() != size) {
    QFile::remove(temporary);
    throw failure(QStringLiteral("the copy of %1 is incomplete").arg(source));
  }
  // The content goes to disk before the name changes; otherwise a power loss could leave the new
  // name on incomplete data.
  syncFileToDisk(temporary);
  passKillPoint(QStringLiteral("incoming"));
  try {
    renameOver(temporary, target);
  } catch (...) {
    QFile::remove(temporary);
    throw;
  }
}

namespace {

// `path` opened when it is a regular file itself; throws with the reason otherwise.
RegularFile openRegular(const QString& path) {
  // Each refusal gets its own wording, because readRegularFile passes the text on to its caller or
  // to the log.
  RegularFile file = RegularFile::open(path, false);
  switch (file.refusal()) {
    case RegularFile::Refusal::none: return file;
    case RegularFile::Refusal::link: throw failure(path + QStringLiteral(" is a link, not a backup file"));
    case RegularFile::Refusal::notRegular: throw failure(path + QStringLiteral(" is not a regular file"));
    case RegularFile::Refusal::missing:
    case RegularFile::Refusal::unreadable: break;
  }
  throw failure(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.systemError());
}

}  // namespace

namespace {

QString systemWords(int error) {
  // Running out of space and exceeding a quota get the same plain message; other errors use the
  // system's words.
  if (error == ENOSPC || error == EDQUOT) return QStringLiteral("the disk is full");
  return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

// Copies exactly expectedBytes or throws. After the target has been opened as a regular file, a
// failure also removes it, so no partial copy remains. The target is written in place, so whatever
// it held before is lost.
void copyRegularFile(const QString& source, const QString& target, std::chrono::milliseconds deadline,
                     qint64 expectedBytes) {
  RegularFile in = openRegular(source);
  const QByteArray native = QFile::encodeName(target);
  // Only a regular file of ours is written (and removed on failure): never a device, FIFO or
  // link found under the name.
  struct stat status {};
  if (::lstat(native.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
    throw failure(QStringLiteral("cannot write ") + target + QStringLiteral(": it is not a regular file"));
  }
  // O_NOFOLLOW refuses a link put there since the check above, and O_NONBLOCK keeps the open from
  // waiting on a FIFO. The mode lets only the owner read a newly created copy.
  const int out = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (out < 0) throw failure(QStringLiteral("cannot write ") + target + QStringLiteral(": ") + systemWords(errno));
  // Asks the opened descriptor rather than the name, since the name may have come to mean
  // something else after the first check.
  if (::fstat(out, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(out);
    throw failure(QStringLiteral("cannot write ") + target + QStringLiteral(": it is not a regular file"));
  }
  // Returns the exception for the caller to throw. The message is built before the call, so errno
  // is read before close and unlink can change it.
  const auto give_up = [&](const QString& why) {
    ::close(out);
    ::unlink(native.constData());
    return failure(why);
  };
  QElapsedTimer clock;
  clock.start();
  QByteArray chunk(1024 * 1024, Qt::Uninitialized);
  qint64 copied = 0;
  for (;;) {
    // One byte past the expected size tells a file still growing from a whole one.
    const qint64 want = std::min<qint64>(chunk.size(), expectedBytes - copied + 1);
    const ssize_t got = ::read(in.descriptor(), chunk.data(), static_cast<std::size_t>(want));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw give_up(QStringLiteral("cannot read ") + source + QStringLiteral(": ") + systemWords(errno));
    if (got == 0) break;
    if (copied + got > expectedBytes) {
      throw give_up(QStringLiteral("%1 grew past the %2 bytes its metadata names while it was copied (is it still being "
                                   "written?)")
                        .arg(source)
                        .arg(expectedBytes));
    }
    // A write may take fewer bytes than offered, so the rest of the chunk is offered again from
    // where it stopped.
    for (qint64 done = 0; done < got;) {
      const ssize_t put = ::write(out, chunk.constData() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      // A write that takes nothing sets no errno, so it is reported as a full disk.
      if (put <= 0) throw give_up(QStringLiteral("cannot write ") + target + QStringLiteral(": ") + systemWords(put < 0 ? errno : ENOSPC));
      done += put;
    }
    copied += got;
    // The time is checked after each chunk, so a single slow read or write can run past the
    // deadline before it is noticed.
    if (clock.elapsed() > deadline.count()) {
      throw give_up(QStringLiteral("copying %1 took longer than %2 s").arg(source).arg(deadline.count() / 1000));
    }
  }
  // A longer source was caught in the loop, so a difference here means that the file ended early.
  if (copied != expectedBytes) {
    throw give_up(QStringLiteral("%1 holds %2 bytes, its metadata says %3").arg(source).arg(copied).arg(expectedBytes));
  }
  // A full disk can be told only at the flush on some file systems.
  if (::fsync(out) != 0 && errno != EINVAL) throw give_up(QStringLiteral("cannot write ") + target + QStringLiteral(": ") + systemWords(errno));
  if (::close(out) != 0) {
    // Saved first, because unlink may overwrite errno. The descriptor is already given up, so
    // give_up must not be used here.
    const int error = errno;
    ::unlink(native.constData());
    throw failure(QStringLiteral("cannot write ") + target + QStringLiteral(": ") + systemWords(error));
  }
}

// Gives the bytes available at the path, or no value when the system cannot tell.
std::optional<qint64> freeSpace(const QString& path) {
  QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  // The folder the file goes to may not be made yet: its nearest existing folder holds it.
  for (;;) {
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(at).constData(), &status) == 0) {
      // f_bavail leaves out blocks reserved for the superuser, and f_frsize is the unit it is
      // counted in: 1000 blocks of 4096 bytes are 4096000 bytes.
      return static_cast<qint64>(status.f_bavail) * static_cast<qint64>(status.f_frsize);
    }
    // A missing part of the path sends the search one folder up. Any other error, such as denied
    // access, would not be answered by the parent.
    if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
    const QString parent = QFileInfo(at).absolutePath();
    // The root is its own parent, so this ends the climb.
    if (parent == at) return std::nullopt;
    at = parent;
  }
}

// Puts the bytes in place as a whole: they are written and flushed under a temporary name, then
// renamed over the path. On failure the previous file remains and the temporary one is removed.
void writeRegularFile(const QString& path, const QByteArray& bytes) {
  const QString temporary = path + QStringLiteral(".incoming");
  const QByteArray native = QFile::encodeName(temporary);
  // A link or file planted under the temporary name goes; the new one is made afresh.
  ::unlink(native.constData());
  // O_EXCL makes the open fail if the name has reappeared since the unlink, so nothing but a newly
  // created file is written.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) throw failure(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // The reason is taken before close and unlink, which may change errno.
      const QString reason = QString::fromLocal8Bit(std::strerror(errno));
      ::close(fd);
      ::unlink(native.constData());
      throw failure(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + reason);
    }
    done += put;
  }
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  if (!flushed) {
    ::unlink(native.constData());
    throw failure(QStringLiteral("cannot write ") + path);
  }
  try {
    renameOver(temporary, path);
  } catch (...) {
    ::unlink(native.constData());
    throw;
  }
}

// lstat looks at the path itself, so a link to a regular file gives false, as does a missing path.
bool isRegularFile(const QString& path) {
  struct stat status {};
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// Does not throw for an unusable file. The reason goes to why when the caller gave one and to the
// log otherwise, so one bad file need not stop the reading of a folder.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* why) {
  try {
    bool tooLarge = false;
    auto bytes = openRegular(path).readAll(maxBytes, &tooLarge);
    if (!bytes) throw failure(path + (tooLarge ? QStringLiteral(" is larger than %1 bytes").arg(maxBytes) : QStringLiteral(" could not be read")));
    return bytes;
  } catch (const std::exception& e) {
    if (why) *why = QString::fromUtf8(e.what());
    else getLogger().warning(QStringLiteral("Skipped a file in the backup folder"), QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

// True means that nothing is left at the path, including when nothing was there. A plain file or
// another user's folder is left alone and gives false.
bool removeOwnFolder(const QString& path, QString* why) {
  const QByteArray native = QFile::encodeName(path);
  struct stat status {};
  if (::lstat(native.constData(), &status) != 0) {
    if (errno == ENOENT) return true;
    if (why) *why = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  // The link itself goes and the folder it points to stays untouched. This must come before the
  // folder test, because lstat does not report a link as a folder.
  if (S_ISLNK(status.st_mode)) {
    if (::unlink(native.constData()) == 0) return true;
    if (why) *why = QStringLiteral("cannot remove the link ") + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  if (!S_ISDIR(status.st_mode)) {
    if (why) *why = path + QStringLiteral(" is not a folder");
    return false;
  }
  if (status.st_uid != ::geteuid()) {
    if (why) *why = path + QStringLiteral(" belongs to another user");
    return false;
  }
  // Links inside are removed as links (QDir does not follow them).
  if (QDir(path).removeRecursively()) return true;
  if (why) *why = QStringLiteral("cannot remove all of ") + path;
  return false;
}

// Afterwards the path is a real folder owned by this user, or the call has thrown. An existing
// folder of the user's is kept with its content.
void makeOwnFolder(const QString& path) {
  struct stat status {};
  const QByteArray native = QFile::encodeName(path);
  // mkpath would accept a link to a folder as an existing folder, so the link has to go first.
  if (::lstat(native.constData(), &status) == 0 && S_ISLNK(status.st_mode) && ::unlink(native.constData()) != 0) {
    throw failure(QStringLiteral("cannot remove the link ") + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (!QDir().mkpath(path)) throw failure(QStringLiteral("cannot create ") + path);
  // Checked again after creation, because mkpath also succeeds for a folder that was already there
  // and may belong to someone else.
  if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
    throw failure(path + QStringLiteral(" is not a folder of this user's"));
  }
}

// Gives the reason the file cannot be used, or no text when SQLite answers "ok". Opening errors
// are turned into text too, and the read-only mode keeps the check from changing the backup.
QString sqliteProblem(const QString& path) {
  try {
    db::SqliteConnection connection(path, db::SqliteConnection::Mode::readOnly);
    const auto rows = connection.query(QStringLiteral("PRAGMA quick_check"));
    if (rows.empty()) return QStringLiteral("quick_check gave no answer");
    const QString answer = db::sqlValueToString(rows.front().values().front());
    if (answer != QLatin1String("ok")) return QStringLiteral("quick_check: ") + answer;
    return {};
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
}

// Opens a copy inside workFolder, so anything opening does to the file touches the probe and
// leaves the backup and its checksum as they were. The folder must exist and have room for that
// copy.
QString duckDbProblem(const QString& path, const QString& workFolder) {
  const QString probeName = QStringLiteral("probe.duckdb");
  const QString probe = QDir(workFolder).filePath(probeName);
  QFile::remove(probe);
  if (!QFile::copy(path, probe)) return QStringLiteral("cannot copy the analytical file for its check");
  QString problem;
  {
    // The inner scope ends the service before the probe is deleted, so the file is no longer in
    // use by then.
    duck::DuckDBService service(workFolder, probeName);
    try {
      service.initialize();
      if (!service.isInitialized()) problem = QStringLiteral("the analytical file did not open");
    } catch (const std::exception& e) {
      problem = QString::fromUtf8(e.what());
    }
    service.close();
  }
  QFile::remove(probe);
  // Opening the database may leave a write-ahead log beside the probe. Left there, it could be
  // applied to the next file checked under the same name.
  QFile::remove(probe + QStringLiteral(".wal"));
  return problem;
}

}  // namespace FileVerificationUtils

}  // namespace vadavuv::backup
