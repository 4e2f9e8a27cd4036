/*
 * Builds SQL text with a ? for each bound value and appends those values to the caller's args in
 * the order their marks appear. Where gathers terms through chained calls without knowing the
 * table; column names are resolved only when sql() runs with a description. TableQuery puts that
 * clause into its SELECT or COUNT statement, so both filter rows the same way.
 */
#include "data/table/table_query.h"

#include "data/table/database_error.h"

namespace vadavuv::db {

Where& Where::op(const QString& column, const QString& sqlOperator, SqlValue value) {
  static const QStringList allowed = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                      QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral(">"),
                                      QStringLiteral(">="), QStringLiteral("LIKE"), QStringLiteral("IS")};
  // sql() pastes the operator into the statement as text, so only exact entries of this list may
  // pass; lowercase "like" throws.
  if (!allowed.contains(sqlOperator)) throw DatabaseException(QStringLiteral("Unsupported operator %1").arg(sqlOperator));
  terms_.push_back({column, sqlOperator, {std::move(value)}});
  return *this;
}

Where& Where::isNull(const QString& column) {
  terms_.push_back({column, QStringLiteral("IS NULL"), {}});
  return *this;
}

Where& Where::in(const QString& column, SqlArgs values) {
  terms_.push_back({column, QStringLiteral("IN"), std::move(values)});
  return *this;
}

// Terms keep the order they were added. For example, eq("a", 1) followed by isNull("b") gives
// WHERE "a" = ? AND "b" IS NULL, with only 1 appended to args.
QString Where::sql(const TableDescription& table, SqlArgs& args) const {
  if (terms_.empty()) return {};
  QStringList parts;
  for (const auto& t : terms_) {
    // rowid skips the lookup in the table's description and goes in unquoted.
    const QString col = t.column == QLatin1String("rowid") ? QStringLiteral("rowid")
                                                           : quoteIdentifier(table.requireColumn(t.column).name);
    if (t.op == QLatin1String("IS NULL") || t.op == QLatin1String("IS NOT NULL")) {
      parts << col + QLatin1Char(' ') + t.op;
    } else if (t.op == QLatin1String("IN")) {
      if (t.values.empty()) {
        // An empty list can match nothing, and a constant 0 makes the whole AND chain false.
        parts << QStringLiteral("0");
        continue;
      }
      QStringList marks;
      for (const auto& v : t.values) {
        marks << QStringLiteral("?");
        args.push_back(v);
      }
      parts << col + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else {
      parts << col + QLatin1Char(' ') + t.op + QStringLiteral(" ?");
      // op() stores exactly one value per term, so front() has an element here.
      args.push_back(t.values.front());
    }
  }
  return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString TableQuery::selectSql(SqlArgs& args) const {
  QStringList cols;
  for (const auto& c : table->columns) cols << quoteIdentifier(c.name);
  // where.sql() appends its values here, before the limit and offset below, matching the order of
  // the marks.
  QString s = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
              quoteIdentifier(table->name) + where.sql(*table, args);
  if (!order.empty()) {
    QStringList parts;
    for (const auto& [col, dir] : order) {
      parts << quoteIdentifier(table->requireColumn(col).name) +
                   (dir == SortOrder::descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    s += QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
  }
  // Without a limit, offset has no effect. With one condition value 7, limit 10 and offset 20,
  // args gains 7, 10, 20.
  if (limit) {
    s += QStringLiteral(" LIMIT ? OFFSET ?");
    args.push_back(*limit);
    args.push_back(offset);
  }
  return s;
}

// Ignores order, limit and offset, so it counts all matching rows rather than one page.
QString TableQuery::countSql(SqlArgs& args) const {
  return QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(table->name) + where.sql(*table, args);
}

QString aliasedColumns(const TableDescription& table, const QString& alias) {
  QStringList cols;
  for (const auto& c : table.columns) {
    // Alias "s" and column "id" give "s"."id" AS "s.id", which keeps equally named columns of
    // joined tables apart.
    cols << quoteIdentifier(alias) + QLatin1Char('.') + quoteIdentifier(c.name) + QStringLiteral(" AS ") +
                quoteIdentifier(alias + QLatin1Char('.') + c.name);
  }
  return cols.join(QStringLiteral(", "));
}

}  // namespace vadavuv::db
