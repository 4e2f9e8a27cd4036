#pragma once

#include "core/query_row.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vadavuv::core {

// The rows of one read held column by column, for roll-ups over a whole history: numbers sit in
// flat arrays and each column's texts in one buffer, so reading and bucketing thousands of rows
// allocates per column, not per row or value. Every row has the columns' keys in the columns'
// order, each either absent (the row lacks the key), null or a value of the column's kind.
class QueryTable {
 public:
  enum class Kind { integer, real, boolean, text, localDateTime };

  // Columns first, then the rows, each one cell per column in the columns' order.
  std::size_t addColumn(std::string key, Kind kind);
  // A value that every row holds under `key`, no number (a domain's name, an empty list).
  void addConstant(std::string key, Json value);
  void reserve(std::size_t rows);

  void addInteger(std::size_t column, qint64 value);
  void addReal(std::size_t column, double value);
  void addBoolean(std::size_t column, bool value);
  void addText(std::size_t column, std::string_view utf8);
  void addLocalDateTime(std::size_t column, qint64 microseconds);
  void addNull(std::size_t column);
  void addAbsent(std::size_t column);
  // The cell `from` holds at (fromColumn, row), in a column of the same kind; no constant's.
  void addCell(std::size_t column, const QueryTable& from, std::size_t fromColumn, std::size_t row);
  // Ends a row of which every column got its cell.
  void endRow();

  std::size_t rowCount() const { return rows_; }
  std::size_t columnCount() const { return columns_.size(); }
  const std::string& key(std::size_t column) const { return columns_[column].key; }
  bool isConstant(std::size_t column) const { return columns_[column].constant; }
  Kind kind(std::size_t column) const { return columns_[column].kind; }
  // The row holds the key (null or a value).
  bool has(std::size_t column, std::size_t row) const;
  // The row holds a value under the key (not null).
  bool holdsValue(std::size_t column, std::size_t row) const;
  bool isNumberColumn(std::size_t column) const;
  // A value of an integer or real column.
  qint64 integer(std::size_t column, std::size_t row) const { return columns_[column].integers[row]; }
  double number(std::size_t column, std::size_t row) const;

  // A cell as the row holds it (null where absent).
  Json value(std::size_t column, std::size_t row) const;
  // Each row with room for `room` keys more than it holds (a roll-up of the rows adds its date).
  QueryRow row(std::size_t row, std::size_t room = 1) const;
  QueryRows rows(std::size_t room = 1) const;

 private:
  enum Cell : std::uint8_t { absent, null, held };
  struct Column {
    std::string key;
    Kind kind = Kind::integer;
    bool constant = false;
    Json constantValue;
    std::vector<Cell> cells;
    std::vector<qint64> integers;  // integer, boolean and local date-time columns
    std::vector<double> reals;
    std::string texts;                // the text column's values one after another
    std::vector<std::size_t> textEnds;
  };
  void add(Column& c, Cell cell);

  std::vector<Column> columns_;
  std::size_t rows_ = 0;
};

}  // namespace vadavuv::core
