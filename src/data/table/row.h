#pragma once

#include "data/table/sql_value.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace vadavuv::db {

// One result row: column names (as the query labelled them) and their values.
class Row {
 public:
  Row() = default;
  Row(std::vector<QString> names, std::vector<SqlValue> values)
      : names_(std::move(names)), values_(std::move(values)) {}

  // The value under this name, or nullptr when the row has no such column.
  const SqlValue* find(QStringView name) const;
  // The value under "prefix.name", or under the bare name when the prefix is empty.
  const SqlValue* find(QStringView prefix, QStringView name) const;
  // NULL when missing.
  SqlValue value(QStringView name) const;
  bool contains(QStringView name) const { return find(name) != nullptr; }

  const std::vector<QString>& names() const { return names_; }
  const std::vector<SqlValue>& values() const { return values_; }

 private:
  std::vector<QString> names_;
  std::vector<SqlValue> values_;
};

}  // namespace vadavuv::db
