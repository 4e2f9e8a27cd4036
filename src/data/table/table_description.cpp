#include "data/table/table_description.h"

#include "data/table/database_error.h"

#include <QRegularExpression>

#include <algorithm>

namespace vadavuv::db {

const char* sqlTypeName(ValueType type) {
  switch (type) {
    case ValueType::boolean:
    case ValueType::integer:
    case ValueType::dateTime:
      return "INTEGER";
    case ValueType::text:
      return "TEXT";
    case ValueType::real:
      return "REAL";
    case ValueType::blob:
      return "BLOB";
  }
  return "BLOB";
}

const ColumnDescription* TableDescription::column(QStringView sqlName) const {
  for (const auto& c : columns) {
    if (c.name == sqlName) return &c;
  }
  return nullptr;
}

const ColumnDescription& TableDescription::requireColumn(QStringView sqlName) const {
  if (const auto* c = column(sqlName)) return *c;
  throw DatabaseException(QStringLiteral("Table %1 has no column %2").arg(name, sqlName.toString()));
}

QStringList TableDescription::columnNames() const {
  QStringList out;
  out.reserve(qsizetype(columns.size()));
  for (const auto& c : columns) out << c.name;
  return out;
}

QString quoteIdentifier(QStringView name) {
  QString s = name.toString();
  s.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

namespace {

bool isLiteral(const QString& expr) {
  static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?$"));
  const QString t = expr.trimmed();
  if (number.match(t).hasMatch()) return true;
  if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) return true;
  const QString u = t.toUpper();
  return u == QLatin1String("NULL") || u == QLatin1String("TRUE") || u == QLatin1String("FALSE");
}

QString quotedList(const QStringList& names) {
  QStringList q;
  for (const auto& n : names) q << quoteIdentifier(n);
  return q.join(QStringLiteral(", "));
}

}  // namespace

QString columnDefinitionSql(const ColumnDescription& c) {
  QString s = quoteIdentifier(c.name) + QLatin1Char(' ') + QLatin1String(sqlTypeName(c.type));
  if (c.customConstraint) {
    if (!c.customConstraint->isEmpty()) s += QLatin1Char(' ') + *c.customConstraint;
    return s;
  }
  s += c.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
  if (c.hasDefault()) {
    s += QStringLiteral(" DEFAULT ");
    s += isLiteral(c.defaultExpression) ? c.defaultExpression : QLatin1Char('(') + c.defaultExpression + QLatin1Char(')');
  }
  if (!c.constraint.isEmpty()) s += QLatin1Char(' ') + c.constraint;
  return s;
}

QString createTableSql(const TableDescription& t) {
  QStringList parts;
  bool hasAutoIncrement = false;
  for (const auto& c : t.columns) {
    parts << columnDefinitionSql(c);
    hasAutoIncrement = hasAutoIncrement || c.autoIncrement;
  }
  QString s = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoteIdentifier(t.name) + QStringLiteral(" (") +
              parts.join(QStringLiteral(", "));
  if (!t.primaryKey.isEmpty() && !hasAutoIncrement) {
    s += QStringLiteral(", PRIMARY KEY (") + quotedList(t.primaryKey) + QLatin1Char(')');
  }
  for (const auto& u : t.uniqueKeys) s += QStringLiteral(", UNIQUE (") + quotedList(u) + QLatin1Char(')');
  for (const auto& c : t.tableConstraints) s += QStringLiteral(", ") + c;
  s += QStringLiteral(");");
  return s;
}

QString addColumnSql(const QString& table, const ColumnDescription& column) {
  return QStringLiteral("ALTER TABLE ") + quoteIdentifier(table) + QStringLiteral(" ADD COLUMN ") +
         columnDefinitionSql(column) + QLatin1Char(';');
}

QString dropTableSql(const QString& table) {
  return QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(table) + QLatin1Char(';');
}

namespace {

bool valueFits(ValueType type, const SqlValue& v) {
  switch (type) {
    case ValueType::boolean:
    case ValueType::integer:
    case ValueType::dateTime:
      return std::holds_alternative<qint64>(v);
    case ValueType::real:
      return std::holds_alternative<double>(v) || std::holds_alternative<qint64>(v);
    case ValueType::text:
      return std::holds_alternative<QString>(v);
    case ValueType::blob:
      return std::holds_alternative<QByteArray>(v);
  }
  return false;
}

QString displayName(const ColumnDescription& c) { return c.fieldName.isEmpty() ? c.name : c.fieldName; }

}  // namespace

QStringList validateIntegrity(const TableDescription& t, const Record& record, bool isInsert) {
  QStringList problems;
  // Values that name no column, or the wrong kind of value, are refused as well.
  for (const auto& cv : record) {
    if (cv.column == QLatin1String("rowid")) {
      if (!isNull(cv.value) && !std::holds_alternative<qint64>(cv.value)) problems << QStringLiteral("rowid: not an integer");
      continue;
    }
    if (!t.column(cv.column)) problems << QStringLiteral("%1: not a column of %2").arg(cv.column, t.name);
  }
  for (const auto& c : t.columns) {
    if (c.hasConverter) continue;
    const auto it = std::find_if(record.begin(), record.end(), [&](const ColumnValue& cv) { return cv.column == c.name; });
    if (it != record.end()) {
      if (isNull(it->value)) {
        if (!c.nullable && !c.autoIncrement)
          problems << displayName(c) + QStringLiteral(": ") + QLatin1String(kNotNullableMessage);
      } else if (!valueFits(c.type, it->value)) {
        problems << displayName(c) + QStringLiteral(": wrong value type");
      }
    } else if (isInsert && c.requiredOnInsert()) {
      problems << displayName(c) + QStringLiteral(": ") + QLatin1String(kRequiredMessage);
    }
  }
  return problems;
}

void requireIntegrity(const TableDescription& t, const Record& record, bool isInsert, const ObjectText& objectText) {
  const QStringList problems = validateIntegrity(t, record, isInsert);
  if (problems.isEmpty()) return;
  const QString text = objectText.text();
  QString message = QStringLiteral("Sorry, ") + (text.isEmpty() ? t.name : text) +
                    QStringLiteral(" cannot be used for that because: \n");
  for (const auto& p : problems) message += QStringLiteral("\u2022 ") + p + QLatin1Char('\n');
  throw InvalidDataException(message);
}

}  // namespace vadavuv::db
