#pragma once

#include "data/table/row.h"
#include "data/table/sql_value.h"
#include "data/table/table_description.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {

enum class SortOrder { ascending, descending };

// Conditions on one table's columns, joined by AND. Column names are checked against the
// table's description, operators against a fixed list; values are always bound.
class Where {
 public:
  Where& eq(const QString& column, SqlValue value) { return op(column, QStringLiteral("="), std::move(value)); }
  Where& op(const QString& column, const QString& sqlOperator, SqlValue value);
  Where& isNull(const QString& column);
  Where& in(const QString& column, SqlArgs values);

  bool empty() const { return terms_.empty(); }
  // " WHERE ..." (or empty), the column names checked against the table.
  QString sql(const TableDescription& table, SqlArgs& args) const;

 private:
  struct Term {
    QString column;
    QString op;  // "=", "<", ..., "IS NULL", "IS NOT NULL", "IN"
    SqlArgs values;
  };
  std::vector<Term> terms_;
};

// SELECT of all columns of one table with conditions, ordering and a limit.
struct TableQuery {
  const TableDescription* table = nullptr;
  Where where;
  std::vector<std::pair<QString, SortOrder>> order;
  std::optional<qint64> limit;
  qint64 offset = 0;

  QString selectSql(SqlArgs& args) const;
  QString countSql(SqlArgs& args) const;
};

// `"alias"."col" AS "alias.col", ...` for reading one table of a join by alias prefix.
QString aliasedColumns(const TableDescription& table, const QString& alias);

}  // namespace vadavuv::db
