#pragma once

#include "data/table/sql_value.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <vector>

namespace vadavuv::db {

// One result row: column names (as the query labelled them) and their values. The rows of one
// result share one list of names: a year's rows would otherwise copy it once per row.
class Row {
 public:
  using Names = std::shared_ptr<const std::vector<QString>>;

  Row() = default;
  Row(std::vector<QString> names, std::vector<SqlValue> values)
      : names_(std::make_shared<const std::vector<QString>>(std::move(names))), values_(std::move(values)) {}
  Row(Names names, std::vector<SqlValue> values) : names_(std::move(names)), values_(std::move(values)) {}

  // The value under this name, or nullptr when the row has no such column.
  const SqlValue* find(QStringView name) const;
  // The value under "prefix.name", or under the bare name when the prefix is empty.
  const SqlValue* find(QStringView prefix, QStringView name) const;
  // find(prefix, name) for a record's columns read one after another. `next` starts at 0 and
  // counts the columns found so far each at the place after the one before: while that holds,
  // the names before it are the record's other columns, so the place after them is the first
  // one to hold `name` when it does. Otherwise the row is searched from its start.
  const SqlValue* findNext(QStringView prefix, QLatin1String name, std::size_t& next) const;
  // NULL when missing.
  SqlValue value(QStringView name) const;
  bool contains(QStringView name) const { return find(name) != nullptr; }

  const std::vector<QString>& names() const { return names_ ? *names_ : noNames(); }
  const std::vector<SqlValue>& values() const { return values_; }

 private:
  static const std::vector<QString>& noNames();

  Names names_;
  std::vector<SqlValue> values_;
};

}  // namespace vadavuv::db
