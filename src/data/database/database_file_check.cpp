#include "data/database/database_file_check.h"

#include <QFileInfo>

#include "data/table/database_error.h"
#include "data/table/sqlite_connection.h"

namespace vadavuv::db {

std::optional<DamagedFile> findRelationalDatabaseDamage(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile() || info.size() == 0) return std::nullopt;
  try {
    SqliteConnection reader(path, SqliteConnection::Mode::readOnly, 0);
    // Reading the schema checks the header, the page size and the file's length against it.
    reader.query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    reader.userVersion();
  } catch (const DatabaseException& e) {
    if (!isDamageCode(e.sqliteCode())) return std::nullopt;
    return DamagedFile{path, sqliteReason(e.sqliteCode()), kSqliteCompanionSuffixes};
  }
  return std::nullopt;
}

}  // namespace vadavuv::db
