#pragma once

#include <QString>
#include <QStringList>

namespace vadavuv::db {

// SQLite's companion files of a database in write-ahead-log mode.
inline const QStringList kSqliteCompanionSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm")};

// True for SQLite's result codes of a damaged file.
bool isDamageCode(int sqliteCode);
// SQLite's own words for a result code ("database disk image is malformed").
QString sqliteReason(int sqliteCode);

}  // namespace vadavuv::db
