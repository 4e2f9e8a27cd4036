#include "data/schema/current_tables.h"

#include "data/schema/schema_history.h"
#include "data/table/database_error.h"

namespace vadavuv::db::schema {

// Tables whose feature code declares its own row records can take the description from there;
// the others are the version-36 forms written the current way.
const std::vector<TableDescription>& currentTables() {
  static const std::vector<TableDescription> tables = [] {
    std::vector<TableDescription> out;
    const auto& history = SchemaHistory::instance();
    for (const auto& name : SchemaHistory::entityList(currentSchemaVersion)) out.push_back(history.currentTable(name));
    return out;
  }();
  return tables;
}

const TableDescription& currentTableDescription(const QString& sqlName) {
  for (const auto& t : currentTables()) {
    if (t.name == sqlName) return t;
  }
  throw DatabaseException(QStringLiteral("The current schema has no table %1").arg(sqlName));
}

}  // namespace vadavuv::db::schema
