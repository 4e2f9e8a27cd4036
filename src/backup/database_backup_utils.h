#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::backup {

// Copies of the live databases for a backup, made while they stay open.
namespace DatabaseBackupUtils {

// A compacted, consistent copy made by SQLite itself (VACUUM INTO) in `folder`; throws on failure.
QString createOptimizedBackup(db::Database& database, const QString& folder);
// A copy of the analytical file taken right after a checkpoint, with no statement in between;
// absent when the store is not open or its file is missing. Never throws.
std::optional<QString> createDuckDBBackup(duck::DuckDBService* service, const QString& folder);

}  // namespace DatabaseBackupUtils

// Whole-file checks and moves around a backup or a restore.
namespace FileVerificationUtils {

// SHA-256 of the file as 64 lower-case hex digits, read in 1 MiB chunks; throws when unreadable.
QString sha256(const QString& path);
// The file exists with exactly `expectedSize` bytes, not zero.
bool verifyFileCopy(const QString& path, qint64 expectedSize);
// Flushes the file to the storage device; never throws.
void syncFileToDisk(const QString& path);
// Copies `source` to `target` through a temporary file beside the target, flushed, then renamed
// over it, so the target is either the old or the new file. Throws on failure.
void replaceFile(const QString& source, const QString& target);
// Renames `source` over `target` (replacing it); throws on failure.
void renameOver(const QString& source, const QString& target);
// Copies `source` to `target` only when `source` is a regular file itself (not a link, FIFO,
// socket or device), giving up past `deadline`; throws with the reason. Files in the backup folder
// come from another device or user: a FIFO there would block a plain copy for ever.
// At most `expectedBytes` are copied: a source that holds more (a sync client still writing it)
// or less is refused.
void copyRegularFile(const QString& source, const QString& target, std::chrono::milliseconds deadline,
                     qint64 expectedBytes);
// The bytes free to this user on the file system where `path` goes (the nearest folder of it that
// exists), read there with statvfs; none when it cannot be read.
std::optional<qint64> freeSpace(const QString& path);
// Writes `bytes` as a new regular file (created beside `path`, flushed, renamed over it): a link
// at `path` is replaced, never written through. Throws on failure.
void writeRegularFile(const QString& path, const QByteArray& bytes);
// Whether `path` is a regular file itself (not a link to one).
bool isRegularFile(const QString& path);
// The whole of a regular file (not a link) of at most `maxBytes`; none otherwise.
// Logs each refusal, unless `why` takes it (a caller that counts them).
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* why = nullptr);
// Removes `path` when it is a real folder of this user's: a link there is removed as a link and
// what it points to stays. Anything else (a file, another user's folder) is left, and `why` says
// what it is. True when nothing is left at `path`.
bool removeOwnFolder(const QString& path, QString* why = nullptr);
// `path` as a real folder of this user's, made when missing: a link planted there is removed
// first, so nothing written into it lands elsewhere. Throws when that cannot be had.
void makeOwnFolder(const QString& path);
// Empty when the SQLite file opens read-only and passes PRAGMA quick_check; else what is wrong.
QString sqliteProblem(const QString& path);
// Empty when a DuckDB copy of the file (made in `workFolder`) opens; else what is wrong.
QString duckDbProblem(const QString& path, const QString& workFolder);

}  // namespace FileVerificationUtils

}  // namespace vadavuv::backup
