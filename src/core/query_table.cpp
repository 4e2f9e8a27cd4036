/*
 * Stores rows as typed columns, filled cell by cell, and turns them back into JSON rows on demand.
 * The typed adders store the value first and then mark the cell, so a column's arrays stay indexed
 * by row, which endRow checks through the cell count. The mark decides whether a stored value
 * counts, because null and absent cells carry a placeholder in the value array. Columns are fixed
 * once the first row has ended.
 */
#include "core/query_table.h"

#include <stdexcept>

namespace vadavuv::core {

std::size_t QueryTable::addColumn(std::string key, Kind kind) {
  // A column added later would have fewer cells than there are rows, and row indexes would no
  // longer fit it.
  if (rows_ > 0) throw std::logic_error("A table's columns come before its rows");
  Column c;
  c.key = std::move(key);
  c.kind = kind;
  columns_.push_back(std::move(c));
  return columns_.size() - 1;
}

void QueryTable::addConstant(std::string key, Json value) {
  if (rows_ > 0) throw std::logic_error("A table's columns come before its rows");
  // number() and integer() read the typed arrays, which a constant column leaves empty, so a
  // numeric constant could not be read through them.
  if (value.is_number()) throw std::logic_error("A table's constant is no number");
  Column c;
  c.key = std::move(key);
  c.constant = true;
  c.constantValue = std::move(value);
  columns_.push_back(std::move(c));
}

void QueryTable::reserve(std::size_t rows) {
  for (Column& c : columns_) {
    if (c.constant) continue;
    c.cells.reserve(rows);
    if (c.kind == Kind::real) c.reals.reserve(rows);
    else if (c.kind == Kind::text) c.textEnds.reserve(rows);
    else c.integers.reserve(rows);
  }
}

void QueryTable::add(Column& c, Cell cell) {
  c.cells.push_back(cell);
  // The caller has already stored a held value; adding a placeholder too would shift later rows by
  // one.
  if (cell == held) return;
  // A place for the value that is not there, so a row's values stay at the row's index.
  if (c.kind == Kind::real) c.reals.push_back(0.0);
  else if (c.kind == Kind::text) c.textEnds.push_back(c.texts.size());
  else c.integers.push_back(0);
}

void QueryTable::addInteger(std::size_t column, qint64 value) {
  columns_[column].integers.push_back(value);
  add(columns_[column], held);
}

void QueryTable::addReal(std::size_t column, double value) {
  columns_[column].reals.push_back(value);
  add(columns_[column], held);
}

void QueryTable::addBoolean(std::size_t column, bool value) { addInteger(column, value ? 1 : 0); }

// textEnds holds where each row's text stops. "ab", null, "c" give the buffer "abc" and the ends
// 2, 2, 3, so the third row reads from 2 to 3.
void QueryTable::addText(std::size_t column, std::string_view utf8) {
  Column& c = columns_[column];
  c.texts.append(utf8);
  c.textEnds.push_back(c.texts.size());
  add(c, held);
}

void QueryTable::addLocalDateTime(std::size_t column, qint64 microseconds) { addInteger(column, microseconds); }

void QueryTable::addNull(std::size_t column) { add(columns_[column], null); }

void QueryTable::addAbsent(std::size_t column) { add(columns_[column], absent); }

void QueryTable::addCell(std::size_t column, const QueryTable& from, std::size_t fromColumn, std::size_t row) {
  const Column& f = from.columns_[fromColumn];
  Column& c = columns_[column];
  // The value is copied between arrays of the same type, so the kinds must agree; a constant has
  // no cells to read.
  if (f.constant || c.kind != f.kind) throw std::logic_error("A table cell goes to a column of its own kind");
  if (f.cells[row] != held) return add(c, f.cells[row]);
  switch (c.kind) {
    case Kind::real: return addReal(column, f.reals[row]);
    case Kind::text: {
      const std::size_t start = row == 0 ? 0 : f.textEnds[row - 1];
      return addText(column, std::string_view(f.texts).substr(start, f.textEnds[row] - start));
    }
    // Integer, boolean and local date-time cells share the integers array, so one copy serves all
    // three.
    default: return addInteger(column, f.integers[row]);
  }
}

void QueryTable::endRow() {
  ++rows_;
  // Compared after the count went up, so a cell given twice is caught as well as a missing one;
  // constants have no cells.
  for (const Column& c : columns_)
    if (!c.constant && c.cells.size() != rows_) throw std::logic_error("A table row lacks a cell");
}

bool QueryTable::has(std::size_t column, std::size_t row) const {
  const Column& c = columns_[column];
  return c.constant || c.cells[row] != absent;
}

bool QueryTable::holdsValue(std::size_t column, std::size_t row) const {
  const Column& c = columns_[column];
  return c.constant || c.cells[row] == held;
}

bool QueryTable::isNumberColumn(std::size_t column) const {
  const Column& c = columns_[column];
  return !c.constant && (c.kind == Kind::integer || c.kind == Kind::real);
}

// A null or absent cell gives the placeholder 0 here, so holdsValue has to be asked first.
double QueryTable::number(std::size_t column, std::size_t row) const {
  const Column& c = columns_[column];
  return c.kind == Kind::real ? c.reals[row] : static_cast<double>(c.integers[row]);
}

Json QueryTable::value(std::size_t column, std::size_t row) const {
  const Column& c = columns_[column];
  if (c.constant) return c.constantValue;
  if (c.cells[row] != held) return nullptr;
  switch (c.kind) {
    case Kind::integer: return c.integers[row];
    case Kind::real: return c.reals[row];
    case Kind::boolean: return c.integers[row] != 0;
    case Kind::localDateTime: return dateTimeValue(DateTime::fromMicroseconds(c.integers[row], false));
    case Kind::text: {
      const std::size_t from = row == 0 ? 0 : c.textEnds[row - 1];
      return std::string_view(c.texts).substr(from, c.textEnds[row] - from);
    }
  }
  return nullptr;
}

QueryRow QueryTable::row(std::size_t r, std::size_t room) const {
  QueryRow out = Json::object();
  auto& entries = out.get_ref<Json::object_t&>();
  // With three columns, one of them absent in this row, and room 1, space for three entries is
  // reserved.
  std::size_t held = room;
  for (std::size_t c = 0; c < columns_.size(); ++c) held += has(c, r) ? 1 : 0;
  entries.reserve(held);
  // Absent cells leave the key out, while null cells write it with a null value.
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (has(c, r)) entries.emplace_back(columns_[c].key, value(c, r));
  return out;
}

QueryRows QueryTable::rows(std::size_t room) const {
  QueryRows out;
  out.reserve(rows_);
  for (std::size_t r = 0; r < rows_; ++r) out.push_back(row(r, room));
  return out;
}

}  // namespace vadavuv::core
