#pragma once

// Declaring a table: one X-macro lists the columns once; the macros below turn it into the row
// record, the insert record ("companion") and the column descriptions.
//
//   #define EXAMPLE_NOTES_COLUMNS(C)   (each line ends with a backslash)
//     C(id,        "id",         ::vadavuv::db::Integer,  NotNull | AutoIncrement, "", "PRIMARY KEY AUTOINCREMENT")
//     C(title,     "title",      ::vadavuv::db::Text,     NotNull,  "",  "")
//     C(createdAt, "created_at", ::vadavuv::db::DateTime, NotNull,  "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)", "")
//     C(deviceId,  "device_id",  ::vadavuv::db::Integer,  Nullable, "",  "REFERENCES devices (id)")
//
//   VADAVUV_DB_ROW(ExampleNote, EXAMPLE_NOTES_COLUMNS)                  // in the header
//   VADAVUV_DB_COMPANION(ExampleNotesCompanion, ExampleNote, EXAMPLE_NOTES_COLUMNS)
//
//   // in the .cpp: name, keys and table constraints
//   const vadavuv::db::TableDescription& ExampleNote::table() {
//     static const auto t = vadavuv::db::describeTable("example_notes", columnDescriptions(), {"id"});
//     return t;
//   }
//
// Column entry: C(field, "sql_name", Trait, flags, "default expression", "constraint text"), and
// optionally a seventh entry, the key toJson writes the column under (the field name otherwise).
// Trait is Integer, Real, Text, Blob, DateTime, Bool or a custom trait with the same members
// (Cpp, valueType, toSql, fromSql, toJson). Flags: NotNull or Nullable, optionally | AutoIncrement or
// | RowIdKey (an INTEGER key declared as a table constraint, assigned by SQLite when left out).
// The generated structs bring the flag names into scope, so the bare names work in any namespace.
// A Bool column without constraint text gets CHECK ("name" IN (0, 1)).
//
// Generated row record R: one field per column (std::optional where Nullable), plus
//   R::map(row, prefix)   read a result row by SQL name (under "prefix." when given); throws on
//                         a missing or NULL value of a NOT NULL column
//   r.toColumns()         insert values: every NOT NULL field, and NULL fields only when set
//   r.toJson(), r.toString(), ==
// Generated companion C: one Value<T> slot per column, then rowid (none with
// VADAVUV_DB_COMPANION_WITHOUT_ROWID_EX); c.toColumns() writes present slots only; C::fromRow(r)
// sets every slot. VADAVUV_DB_INSERT_FORM and VADAVUV_DB_COPY_WITH add the insert form and
// copyWith to a companion's extra members.

#include "data/table/column_types.h"
#include "data/table/row.h"
#include "data/table/row_support.h"
#include "data/table/table_description.h"
#include "data/table/value.h"
#include "data/table/database_error.h"

#include <QStringList>

namespace vadavuv::db {

TableDescription describeTable(const QString& name, std::vector<ColumnDescription> columns,
                               QStringList primaryKey = {}, std::vector<QStringList> uniqueKeys = {},
                               QStringList tableConstraints = {});

ColumnDescription makeColumn(const char* field, const char* sqlName, ValueType type, int flags,
                             const char* defaultExpression, const char* constraint);

// Reads one column of a row for a record; throws when a NOT NULL column is missing or NULL.
// `next` carries the columns found so far (Row::findNext): a record's fields are read in the
// order of its columns, each found at once.
template <class Trait, int Flags>
FieldType<Trait, Flags> readField(const Row& row, const QString& prefix, const char* table, const char* sqlName,
                                  std::size_t& next) {
  const SqlValue* v = row.findNext(prefix, QLatin1String(sqlName), next);
  if constexpr ((Flags & Nullable) != 0) {
    if (!v || isNull(*v)) return std::nullopt;
    return Trait::fromSql(*v);
  } else {
    if (!v || isNull(*v)) {
      throw DatabaseException(QStringLiteral("Missing value for the NOT NULL column %1 of %2")
                                  .arg(QLatin1String(sqlName), QLatin1String(table)));
    }
    return Trait::fromSql(*v);
  }
}

template <class Trait, class T>
void appendIfSet(Record& out, const char* sqlName, const T& field, bool nullable, bool leaveOutAbsent = true) {
  if constexpr (std::is_same_v<T, std::optional<typename Trait::Cpp>>) {
    if (!field && nullable && leaveOutAbsent) return;
  }
  out.push_back({QLatin1String(sqlName), fieldToSql<Trait>(field)});
}

template <class Trait>
void appendSlot(Record& out, const char* sqlName, const Value<typename Trait::Cpp>& slot) {
  if (!slot.isPresent()) return;
  out.push_back({QLatin1String(sqlName), slot.hasValue() ? Trait::toSql(slot.value()) : SqlValue{}});
}

// Text form of one value: reals as shortest round trip, date-times as local wall clock,
// booleans as true/false, converter values by their own trait.
template <class Trait>
QString valueText(const typename Trait::Cpp& v) {
  if constexpr (requires { Trait::toText(v); }) {
    return Trait::toText(v);
  } else if constexpr (std::is_same_v<Trait, Real>) {
    return doubleText(v);
  } else if constexpr (std::is_same_v<Trait, DateTime>) {
    return dateTimeText(v);
  } else if constexpr (std::is_same_v<Trait, Bool>) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
  } else {
    return sqlValueToString(Trait::toSql(v));
  }
}

template <class Trait, class T>
QString fieldText(const T& field) {
  if constexpr (std::is_same_v<T, std::optional<typename Trait::Cpp>>) {
    return field ? valueText<Trait>(*field) : QStringLiteral("null");
  } else {
    return valueText<Trait>(field);
  }
}

template <class Trait>
QString slotText(const Value<typename Trait::Cpp>& slot) {
  if (!slot.isPresent()) return QStringLiteral("Value.absent()");
  return QStringLiteral("Value(%1)").arg(slot.hasValue() ? valueText<Trait>(slot.value()) : QStringLiteral("null"));
}

// The JSON key of a column: the field name unless the declaration gives its own.
constexpr const char* jsonKeyOf(const char* field) { return field; }
constexpr const char* jsonKeyOf(const char*, const char* key) { return key; }

// An insert argument that must be given. The insert values are a class template, so a member's
// default initializer is only instantiated where a designated initializer leaves it out, and
// for a required one that fails to compile with this message.
template <class T>
class Required {
 public:
  template <class U = T>
  Required() {
    static_assert(sizeof(U) == 0, "an insert argument that the table requires was left out");
  }
  template <class U>
    requires std::constructible_from<T, U&&>
  Required(U&& v) : value_(std::forward<U>(v)) {}  // NOLINT: implicit by design
  T& value() { return value_; }

 private:
  T value_;
};

template <class T, bool required>
using InsertArgument = std::conditional_t<required, Required<T>, Value<T>>;

template <class T>
Value<T> insertSlot(Required<T>&& v) {
  return Value<T>(std::move(v.value()));
}
template <class T>
Value<T> insertSlot(Value<T>&& v) {
  return std::move(v);
}

// Marks the description of a column whose trait converts program values (never judged).
template <class Trait>
ColumnDescription describedColumn(ColumnDescription c) {
  if constexpr (requires { Trait::isConverter; }) c.hasConverter = Trait::isConverter;
  return c;
}

}  // namespace vadavuv::db

#define VADAVUV_DB_FLAGS(flags) (int(flags))

// Every per-column macro takes the optional seventh entry (the JSON key) and ignores it but one.
#define VADAVUV_DB_FIELD_(field, sql, Trait, flags, def, cons, ...) \
  ::vadavuv::db::FieldType<Trait, VADAVUV_DB_FLAGS(flags)> field{};
#define VADAVUV_DB_COLDESC_(field, sql, Trait, flags, def, cons, ...) \
  ::vadavuv::db::describedColumn<Trait>(                                                      \
      ::vadavuv::db::makeColumn(#field, sql, Trait::valueType, VADAVUV_DB_FLAGS(flags), def, cons)),
#define VADAVUV_DB_READ_(field, sql, Trait, flags, def, cons, ...) \
  r.field = ::vadavuv::db::readField<Trait, VADAVUV_DB_FLAGS(flags)>(row, prefix, tableName_, sql, next_);
#define VADAVUV_DB_TOCOLS_(field, sql, Trait, flags, def, cons, ...) \
  ::vadavuv::db::appendIfSet<Trait>(out, sql, field, (VADAVUV_DB_FLAGS(flags) & ::vadavuv::db::Nullable) != 0, \
                                    leaveOutAbsent);
#define VADAVUV_DB_HASH_(field, sql, Trait, flags, def, cons, ...) \
  h = ::vadavuv::db::hashCombine(h, ::vadavuv::db::hashOf(field));
#define VADAVUV_DB_JSON_(field, sql, Trait, flags, def, cons, ...) \
  j[::vadavuv::db::jsonKeyOf(#field __VA_OPT__(, ) __VA_ARGS__)] = ::vadavuv::db::fieldToJson<Trait>(field);
#define VADAVUV_DB_TEXT_(field, sql, Trait, flags, def, cons, ...) \
  parts << QStringLiteral(#field ": ") + ::vadavuv::db::fieldText<Trait>(field);
#define VADAVUV_DB_SLOT_(field, sql, Trait, flags, def, cons, ...) ::vadavuv::db::Value<typename Trait::Cpp> field{};
#define VADAVUV_DB_SLOTCOLS_(field, sql, Trait, flags, def, cons, ...) ::vadavuv::db::appendSlot<Trait>(out, sql, field);
#define VADAVUV_DB_SLOTTEXT_(field, sql, Trait, flags, def, cons, ...) \
  parts << QStringLiteral(#field ": ") + ::vadavuv::db::slotText<Trait>(field);
#define VADAVUV_DB_FROMROW_(field, sql, Trait, flags, def, cons, ...) c.field = r.field;
#define VADAVUV_DB_INSERTARG_(field, sql, Trait, flags, def, cons, ...) \
  ::vadavuv::db::InsertArgument<typename Trait::Cpp, ::vadavuv::db::requiredOnInsert(VADAVUV_DB_FLAGS(flags), (sizeof(def) > 1))> field{};
#define VADAVUV_DB_FROMINSERT_(field, sql, Trait, flags, def, cons, ...) c.field = ::vadavuv::db::insertSlot(std::move(v.field));
#define VADAVUV_DB_MERGE_(field, sql, Trait, flags, def, cons, ...) \
  if (changes.field.isPresent()) c.field = changes.field;

#define VADAVUV_DB_ROW_EX(RowName, COLUMNS, ...)                                                          \
  struct RowName {                                                                                  \
    using enum ::vadavuv::db::ColumnFlag;                                                           \
    COLUMNS(VADAVUV_DB_FIELD_)                                                                      \
    static const ::vadavuv::db::TableDescription& table();                                          \
    static std::vector<::vadavuv::db::ColumnDescription> columnDescriptions() {                     \
      return {COLUMNS(VADAVUV_DB_COLDESC_)};                                                        \
    }                                                                                               \
    static RowName map(const ::vadavuv::db::Row& row, const QString& prefix = {}) {                \
      static const QByteArray tableNameBytes = table().name.toUtf8();                               \
      const char* tableName_ = tableNameBytes.constData();                                          \
      RowName r;                                                                                    \
      std::size_t next_ = 0;                                                                        \
      COLUMNS(VADAVUV_DB_READ_)                                                                     \
      return r;                                                                                     \
    }                                                                                               \
    /* With leaveOutAbsent false, absent optional fields are written as NULL (whole-row replace). */ \
    ::vadavuv::db::Record toColumns(bool leaveOutAbsent = true) const {                             \
      ::vadavuv::db::Record out;                                                                    \
      COLUMNS(VADAVUV_DB_TOCOLS_)                                                                   \
      return out;                                                                                   \
    }                                                                                               \
    std::size_t hash() const {                                                                      \
      std::size_t h = 0x345678;                                                                     \
      COLUMNS(VADAVUV_DB_HASH_)                                                                     \
      return h;                                                                                     \
    }                                                                                               \
    ::vadavuv::Json toJson() const {                                                                \
      ::vadavuv::Json j = ::vadavuv::Json::object();                                                \
      COLUMNS(VADAVUV_DB_JSON_)                                                                     \
      return j;                                                                                     \
    }                                                                                               \
    QString toString() const {                                                                      \
      QStringList parts;                                                                            \
      COLUMNS(VADAVUV_DB_TEXT_)                                                                     \
      return QStringLiteral(#RowName "(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');    \
    }                                                                                               \
    bool operator==(const RowName&) const = default;                                                \
    __VA_ARGS__                                                                                     \
  };

#define VADAVUV_DB_ROW(RowName, COLUMNS) VADAVUV_DB_ROW_EX(RowName, COLUMNS)

// The rowid slot of a companion, or nothing for a table whose integer key is the row id.
#define VADAVUV_DB_ROWID_(part) VADAVUV_DB_ROWID_##part##_
#define VADAVUV_DB_ROWID_SLOT_ ::vadavuv::db::Value<qint64> rowid{};
#define VADAVUV_DB_ROWID_COLS_ ::vadavuv::db::appendSlot<::vadavuv::db::Integer>(out, "rowid", rowid);
#define VADAVUV_DB_ROWID_TEXT_ parts << QStringLiteral("rowid: ") + ::vadavuv::db::slotText<::vadavuv::db::Integer>(rowid);
#define VADAVUV_DB_NO_ROWID_(part)

#define VADAVUV_DB_COMPANION_IMPL_(Name, RowName, COLUMNS, ROWID, ...)                                 \
  struct Name {                                                                                     \
    using enum ::vadavuv::db::ColumnFlag;                                                           \
    COLUMNS(VADAVUV_DB_SLOT_)                                                                       \
    ROWID(SLOT)                                                                                     \
    using RowType = RowName;                                                                        \
    static const ::vadavuv::db::TableDescription& table() { return RowName::table(); }              \
    static Name fromRow(const RowName& r) {                                                         \
      Name c;                                                                                       \
      COLUMNS(VADAVUV_DB_FROMROW_)                                                                  \
      return c;                                                                                     \
    }                                                                                               \
    ::vadavuv::db::Record toColumns() const {                                                       \
      ::vadavuv::db::Record out;                                                                    \
      COLUMNS(VADAVUV_DB_SLOTCOLS_)                                                                 \
      ROWID(COLS)                                                                                   \
      return out;                                                                                   \
    }                                                                                               \
    QString toString() const {                                                                      \
      QStringList parts;                                                                            \
      COLUMNS(VADAVUV_DB_SLOTTEXT_)                                                                 \
      ROWID(TEXT)                                                                                   \
      return QStringLiteral(#Name "(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');       \
    }                                                                                               \
    bool operator==(const Name&) const = default;                                                   \
    __VA_ARGS__                                                                                     \
  };

#define VADAVUV_DB_COMPANION_EX(Name, RowName, COLUMNS, ...) \
  VADAVUV_DB_COMPANION_IMPL_(Name, RowName, COLUMNS, VADAVUV_DB_ROWID_, __VA_ARGS__)
#define VADAVUV_DB_COMPANION(Name, RowName, COLUMNS) VADAVUV_DB_COMPANION_EX(Name, RowName, COLUMNS)
// For a table whose single INTEGER key is the row id: the key slot is the row id, no rowid slot.
#define VADAVUV_DB_COMPANION_WITHOUT_ROWID_EX(Name, RowName, COLUMNS, ...) \
  VADAVUV_DB_COMPANION_IMPL_(Name, RowName, COLUMNS, VADAVUV_DB_NO_ROWID_, __VA_ARGS__)

// Members for a companion's extra list. The insert values: one member per column in column
// order, those required on insert as plain values that must be given (designated initializers
// check it at compile time), the others absent unless given:
//   ExampleNotesCompanion::insert({.id = "n1", .title = "x", .writtenAt = now, .ownerId = 3});
#define VADAVUV_DB_INSERT_VALUES(Name, COLUMNS)          \
  template <class = void>                              \
  struct InsertValuesOf {                              \
    COLUMNS(VADAVUV_DB_INSERTARG_)                     \
  };                                                   \
  using InsertValues = InsertValuesOf<>;               \
  static Name fromInsertValues(InsertValues v) {       \
    Name c;                                            \
    COLUMNS(VADAVUV_DB_FROMINSERT_)                    \
    return c;                                          \
  }
#define VADAVUV_DB_INSERT_FORM(Name, COLUMNS) \
  VADAVUV_DB_INSERT_VALUES(Name, COLUMNS)     \
  static Name insert(InsertValues v) { return fromInsertValues(std::move(v)); }
// A copy in which every present slot of `changes` (rowid included) replaces this record's one.
#define VADAVUV_DB_COPY_WITH(Name, COLUMNS)                \
  Name copyWith(const Name& changes) const {               \
    Name c = *this;                                        \
    COLUMNS(VADAVUV_DB_MERGE_)                             \
    if (changes.rowid.isPresent()) c.rowid = changes.rowid; \
    return c;                                              \
  }
