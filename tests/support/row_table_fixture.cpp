/*
 * Makes the scratch SQLite file's tables and the fixed instants for its rows.
 */
#include "support/row_table_fixture.h"

#include "data/table/table_description.h"

namespace vadavuv::testing {

RowTableDatabase::RowTableDatabase(const std::vector<const db::TableDescription*>& tables) {
  db_ = std::make_unique<db::Database>(dir_.filePath(QStringLiteral("rows.sqlite")));
  // SQLite leaves foreign keys unenforced by default, and the setting belongs to the connection,
  // not the file.
  db_->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
  for (const auto* t : tables) db_->execute(db::createTableSql(*t));
}

QDateTime sampleInstant(qint64 extraMs) {
  return QDateTime(QDate(2024, 5, 1), QTime(7, 30), Qt::UTC).addMSecs(extraMs);
}

}  // namespace vadavuv::testing
