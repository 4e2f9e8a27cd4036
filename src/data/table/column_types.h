#pragma once

#include "data/table/sql_value.h"
#include "utils/json.h"

#include <QDateTime>

#include <optional>
#include <type_traits>

namespace vadavuv::db {

// The value type of a column; decides the SQL type and how values are stored.
enum class ValueType { boolean, text, integer, dateTime, real, blob };

// SQL type written for a value type (booleans and date-times are INTEGER).
const char* sqlTypeName(ValueType type);

// Column type traits. Each gives the C++ type, the value type and the two conversions.
// A table may declare its own trait (an enum stored as text, say) with the same members.
struct Integer {
  using Cpp = qint64;
  static constexpr ValueType valueType = ValueType::integer;
  static SqlValue toSql(Cpp v) { return v; }
  static Cpp fromSql(const SqlValue& v);
  static Json toJson(Cpp v) { return v; }
};
struct Real {
  using Cpp = double;
  static constexpr ValueType valueType = ValueType::real;
  static SqlValue toSql(Cpp v) { return v; }
  static Cpp fromSql(const SqlValue& v);
  static Json toJson(Cpp v) { return v; }
};
struct Text {
  using Cpp = QString;
  static constexpr ValueType valueType = ValueType::text;
  static SqlValue toSql(const Cpp& v) { return v; }
  static Cpp fromSql(const SqlValue& v);
  static Json toJson(const Cpp& v) { return v.toStdString(); }
};
struct Blob {
  using Cpp = QByteArray;
  static constexpr ValueType valueType = ValueType::blob;
  static SqlValue toSql(const Cpp& v) { return v; }
  static Cpp fromSql(const SqlValue& v);
  static Json toJson(const Cpp& v) { return v.toBase64().toStdString(); }
};
// Whole seconds since the epoch; milliseconds are truncated toward zero, read back in local time.
struct DateTime {
  using Cpp = QDateTime;
  static constexpr ValueType valueType = ValueType::dateTime;
  static SqlValue toSql(const Cpp& v) { return qint64(v.toMSecsSinceEpoch() / 1000); }
  static Cpp fromSql(const SqlValue& v);
  static Json toJson(const Cpp& v) { return v.toMSecsSinceEpoch(); }
};
// INTEGER 1/0; any non-zero number reads as true.
struct Bool {
  using Cpp = bool;
  static constexpr ValueType valueType = ValueType::boolean;
  static SqlValue toSql(Cpp v) { return qint64(v ? 1 : 0); }
  static Cpp fromSql(const SqlValue& v);
  static Json toJson(Cpp v) { return v; }
};

// Column flags for table declarations. RowIdKey marks the single INTEGER key of a table that
// declares it as a table constraint: SQLite makes it the row id and assigns it when an insert
// leaves it out, so it is never required on insert.
enum ColumnFlag : int { NotNull = 0, Nullable = 1, AutoIncrement = 2, RowIdKey = 4 };

// Whether an insert must carry a column of these flags (NOT NULL, no default, not assigned by
// the engine); decided at compile time for the insert forms.
constexpr bool requiredOnInsert(int flags, bool hasDefault) {
  return (flags & Nullable) == 0 && !hasDefault && (flags & (AutoIncrement | RowIdKey)) == 0;
}

// The field type of a row record: optional exactly where the column admits NULL.
template <class Trait, int Flags>
using FieldType = std::conditional_t<(Flags & Nullable) != 0, std::optional<typename Trait::Cpp>,
                                     typename Trait::Cpp>;

template <class Trait>
SqlValue fieldToSql(const typename Trait::Cpp& v) {
  return Trait::toSql(v);
}
template <class Trait>
SqlValue fieldToSql(const std::optional<typename Trait::Cpp>& v) {
  return v ? Trait::toSql(*v) : SqlValue{};
}
template <class Trait>
Json fieldToJson(const typename Trait::Cpp& v) {
  return Trait::toJson(v);
}
template <class Trait>
Json fieldToJson(const std::optional<typename Trait::Cpp>& v) {
  return v ? Trait::toJson(*v) : Json();
}

}  // namespace vadavuv::db
