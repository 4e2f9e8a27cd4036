#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vadavuv::db {

// A database file that its store cannot read. Both local stores report one: the relational file
// (with SQLite's "-wal" and "-shm" beside it) and the analytical file (with DuckDB's ".wal").
struct DamagedFile {
  QString path;
  // What the store said, such as "file is not a database".
  QString reason;
  // Suffixes of the companion files the store keeps beside the file.
  QStringList companionSuffixes;
};

// The sentence the user reads: which file is damaged and why.
QString damagedFileMessage(const QString& path, const QString& reason);

// The dated name the file is kept under, in its own folder: "beta-vadavuv.sqlite" becomes
// "beta-vadavuv.damaged-2026-12-15-081426.sqlite". A counter follows the time when that name or
// one of its companions is taken.
QString setAsideFilePath(const DamagedFile& file, const QDateTime& when);

// Moves the file and those of its companions that exist to `asidePath` (each companion keeps its
// suffix after it, so the set still opens together). Nothing is copied or rewritten. Throws
// DatabaseException when a move fails, after moving back what was already moved.
void setAsideDamagedFile(const DamagedFile& file, const QString& asidePath);

}  // namespace vadavuv::db
