#pragma once

#include <QByteArray>
#include <QString>

namespace vadavuv::test {

// Ways a database file is found damaged: a crash mid-copy, a disk error, another program's file.
enum class Damage { garbage, zeroedHeader, truncated, scrambledFirstPage, scrambledSecondBlock };

// A relational database at `path` with one table of `rows` rows (about 200 bytes each).
void writeSqliteDatabase(const QString& path, int rows = 2000);
// An analytical database at `path`, migrated and holding a few rows.
void writeDuckDBDatabase(const QString& path);
// Damages the file in place. scrambledSecondBlock hits the bytes from 4096 on, where a DuckDB
// file keeps its database header.
void damageFile(const QString& path, Damage damage);

QByteArray fileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace vadavuv::test
