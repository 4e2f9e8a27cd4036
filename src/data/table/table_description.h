#pragma once

#include "data/table/column_types.h"
#include "data/table/sql_value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vadavuv::db {

// One column as a table declares it.
struct ColumnDescription {
  QString name;  // SQL name
  ValueType type = ValueType::text;
  bool nullable = false;
  // When set, written in place of everything after the SQL type (NULL/NOT NULL, default, constraint).
  std::optional<QString> customConstraint;
  QString defaultExpression;  // SQL expression for DEFAULT; empty for none
  QString constraint;         // written verbatim after NULL / NOT NULL (REFERENCES, CHECK, ...)
  bool autoIncrement = false;
  QString fieldName;  // the row record's field name, used in integrity reports
  bool hasConverter = false;  // stored through a converter: never judged by the integrity check
  bool rowIdKey = false;      // the table's INTEGER key that SQLite assigns as the row id

  bool hasDefault() const { return !defaultExpression.isEmpty(); }
  // An insert must carry this column: NOT NULL, no default, not assigned by the engine.
  bool requiredOnInsert() const { return !nullable && !hasDefault() && !autoIncrement && !rowIdKey; }
};

// One table: columns in declared order, keys and verbatim table constraints.
struct TableDescription {
  QString name;
  std::vector<ColumnDescription> columns;
  QStringList primaryKey;
  std::vector<QStringList> uniqueKeys;
  QStringList tableConstraints;

  const ColumnDescription* column(QStringView sqlName) const;
  // Throws DatabaseException when the table has no such column (names come only from here).
  const ColumnDescription& requireColumn(QStringView sqlName) const;
  QStringList columnNames() const;
};

QString quoteIdentifier(QStringView name);

// SQL forms: "name" TYPE NULL|NOT NULL [DEFAULT x] [constraint], or "name" TYPE custom.
QString columnDefinitionSql(const ColumnDescription& column);
QString createTableSql(const TableDescription& table);
QString addColumnSql(const QString& table, const ColumnDescription& column);
QString dropTableSql(const QString& table);

inline constexpr const char* kNotNullableMessage =
    "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";
inline constexpr const char* kRequiredMessage = "This value was required, but isn't present";

// Problems of a record against its table (empty when fine), one "field: message" entry per
// failing column in field order. For inserts also every required column the record lacks.
QStringList validateIntegrity(const TableDescription& table, const Record& record, bool isInsert);

// The text form of a record under check, for the message of a refused one: a text, or a
// function made into one only when a message is made (a record's text costs more than its
// insert, and almost every record passes).
class ObjectText {
 public:
  ObjectText() = default;
  ObjectText(QString text) : text_(std::move(text)) {}  // NOLINT: implicit by design
  template <class F, std::enable_if_t<std::is_invocable_r_v<QString, const F&>, int> = 0>
  explicit ObjectText(const F& make) : make_(make) {}
  QString text() const { return make_ ? make_() : text_; }

 private:
  QString text_;
  std::function<QString()> make_;
};

// Raises InvalidDataException listing the problems, if any. `objectText` is the text form of
// the record under check, quoted in the message.
void requireIntegrity(const TableDescription& table, const Record& record, bool isInsert,
                      const ObjectText& objectText = {});

}  // namespace vadavuv::db
