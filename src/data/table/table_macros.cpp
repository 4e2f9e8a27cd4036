#include "data/table/table_macros.h"

namespace vadavuv::db {

ColumnDescription makeColumn(const char* field, const char* sqlName, ValueType type, int flags,
                             const char* defaultExpression, const char* constraint) {
  ColumnDescription c;
  c.fieldName = QLatin1String(field);
  c.name = QLatin1String(sqlName);
  c.type = type;
  c.nullable = (flags & Nullable) != 0;
  c.autoIncrement = (flags & AutoIncrement) != 0;
  c.rowIdKey = (flags & RowIdKey) != 0;
  c.defaultExpression = QString::fromUtf8(defaultExpression);
  c.constraint = QString::fromUtf8(constraint);
  if (type == ValueType::boolean && c.constraint.isEmpty()) {
    c.constraint = QStringLiteral("CHECK (%1 IN (0, 1))").arg(quoteIdentifier(c.name));
  }
  return c;
}

TableDescription describeTable(const QString& name, std::vector<ColumnDescription> columns, QStringList primaryKey,
                               std::vector<QStringList> uniqueKeys, QStringList tableConstraints) {
  TableDescription t;
  t.name = name;
  t.columns = std::move(columns);
  t.primaryKey = std::move(primaryKey);
  t.uniqueKeys = std::move(uniqueKeys);
  t.tableConstraints = std::move(tableConstraints);
  for (const auto& k : t.primaryKey) t.requireColumn(k);
  for (const auto& u : t.uniqueKeys)
    for (const auto& k : u) t.requireColumn(k);
  return t;
}

}  // namespace vadavuv::db
