#include "data/schema/current_tables.h"

#include "data/schema/schema_history.h"
#include "data/table/database_error.h"

namespace vadavuv::db::schema {

// Every table in its version-36 form written the current way. The tables whose row records the
// feature and route code declare give the same statements (their tests check it), so the
// storage layer needs none of them.
const std::vector<TableDescription>& currentTables() {
  static const std::vector<TableDescription> tables = [] {
    std::vector<TableDescription> out;
    const auto& history = SchemaHistory::instance();
    for (const auto& name : SchemaHistory::entityList(currentSchemaVersion)) {
      out.push_back(history.currentTable(name));
    }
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
