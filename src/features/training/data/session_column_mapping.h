#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

namespace vadavuv::db {
struct TableDescription;
}

// The training domain's variable names and the training_sessions columns behind them, shared by
// the relational session readers and the analytical store.
namespace vadavuv::training {

// Value type names used in the entries.
inline constexpr const char* kTypeString = "String";
inline constexpr const char* kTypeInt = "int";
inline constexpr const char* kTypeDouble = "double";
inline constexpr const char* kTypeDateTime = "DateTime";
inline constexpr const char* kTypeBool = "bool";

// Variable name -> {"column": SQL column, "type": value type[, "calculated": true[, "duckdb_cte": true]]},
// 54 entries in a fixed order. Built once.
const Json& variableToColumnMap();
// SQL column -> variable name; the exact inverse of variableToColumnMap.
const Json& columnToVariableMap();

struct ColumnEntry {
  QString column;
  QString type;
  bool calculated = false;
};
// The entry of an exact variable name (no suffix or substring matching).
std::optional<ColumnEntry> columnForVariable(const QString& variable);
// The variable name of a column, or the column itself when the map has none.
QString variableForColumn(const QString& column);

// Column name -> value type of the 55 training_sessions columns that readers select by name
// (every column but day and vo2_max, hr_zone1..8 included). Built once.
const Json& trainingSessionsColumnTypes();

// The value type of a column of the given training_sessions table, by its declared type;
// "String" when the table has no such column. Logs the search at debug level.
QString getColumnType(const db::TableDescription& trainingSessions, const QString& column);

}  // namespace vadavuv::training
