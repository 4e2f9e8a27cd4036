/*
 * Builds a database file as an older schema version would have it, by running that snapshot's
 * table definitions, adding one sample row per table and stamping the version last.
 */
#include "data/schema/schema_fixture.h"

#include "data/schema/schema_history.h"
#include "data/table/sqlite_connection.h"

namespace vadavuv::db::testing {

namespace {

// Integers and other types get 1, which also satisfies the CHECK (0, 1) of boolean columns.
SqlValue sampleValue(const ColumnDescription& c) {
  switch (c.type) {
    case ValueType::text:
      return QStringLiteral("t");
    case ValueType::real:
      return 1.5;
    case ValueType::blob:
      return QByteArray("b");
    default:
      return qint64(1);
  }
}

}  // namespace

void writeFixtureAtVersion(const QString& path, int version) {
  SqliteConnection c(path, SqliteConnection::Mode::readWriteCreate);
  for (const auto& t : schema::SchemaHistory::instance().snapshot(version)) {
    c.executeScript(createTableSql(t));
    QStringList cols;
    QStringList marks;
    SqlArgs args;
    for (const auto& col : t.columns) {
      // SQLite assigns this id itself, 1 in a new table, matching the 1 that sampled integer
      // references hold.
      if (col.autoIncrement) continue;
      cols << quoteIdentifier(col.name);
      marks << QStringLiteral("?");
      args.push_back(sampleValue(col));
    }
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(t.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              args);
  }
  c.executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

}  // namespace vadavuv::db::testing
