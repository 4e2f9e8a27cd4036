#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace vadavuv::db {

// One stored SQLite value: NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

inline bool isNull(const SqlValue& v) { return std::holds_alternative<std::monostate>(v); }

// Text form for messages and toString (NULL as "null").
QString sqlValueToString(const SqlValue& v);

using SqlArgs = std::vector<SqlValue>;

// The values of one insert or update, keyed by SQL column name, in column order.
struct ColumnValue {
  QString column;
  SqlValue value;
  bool operator==(const ColumnValue&) const = default;
};
using Record = std::vector<ColumnValue>;

}  // namespace vadavuv::db
