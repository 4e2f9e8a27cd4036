#pragma once

#include <QString>

#include <optional>

#include "data/database/damaged_file.h"

namespace vadavuv::db {

// SQLite's companion files of a database in write-ahead-log mode.
inline const QStringList kSqliteCompanionSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm")};

// Reads the relational file's header and schema through a read-only connection, which never
// changes the file or its log (SQLite may rebuild the "-shm" index, which holds no data). The damage when SQLite calls the file corrupt or no database at all; nothing
// for a missing or empty file (a new database) and for failures that are not damage, such as a
// locked or unreadable file, which the normal opening reports.
std::optional<DamagedFile> findRelationalDatabaseDamage(const QString& path);

// True for SQLite's result codes of a damaged file.
bool isDamageCode(int sqliteCode);
// SQLite's own words for a result code ("database disk image is malformed").
QString sqliteReason(int sqliteCode);

}  // namespace vadavuv::db
