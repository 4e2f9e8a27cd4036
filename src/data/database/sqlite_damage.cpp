/*
 * Judges and words SQLite result codes by their primary code.
 */
#include "data/database/sqlite_damage.h"

#include <sqlite3.h>

namespace vadavuv::db {

bool isDamageCode(int sqliteCode) {
  // The low byte holds the primary code: SQLITE_CORRUPT_VTAB, 267, becomes 11, SQLITE_CORRUPT.
  const int primary = sqliteCode & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString sqliteReason(int sqliteCode) { return QString::fromUtf8(sqlite3_errstr(sqliteCode & 0xff)); }

}  // namespace vadavuv::db
