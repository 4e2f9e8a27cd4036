#pragma once

#include "utils/json.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace vadavuv::ui {

// A list of row maps that copies share until one of them changes: a chart of many series
// that agree on their inputs holds one set of rows for all of them, not one per series.
// Reads go through the const interface (or the list itself); a change copies the rows first
// when another holder shares them.
class SharedRows {
 public:
  using value_type = Json;
  using const_iterator = std::vector<Json>::const_iterator;
  using iterator = const_iterator;
  using size_type = std::size_t;

  SharedRows() = default;
  SharedRows(std::vector<Json> rows)  // NOLINT: a list of rows is a SharedRows
      : rows_(rows.empty() ? nullptr : std::make_shared<std::vector<Json>>(std::move(rows))) {}
  SharedRows(std::initializer_list<Json> rows) : SharedRows(std::vector<Json>(rows)) {}
  // Rows held elsewhere too (a query's shared read): a change copies them first while they are.
  explicit SharedRows(std::shared_ptr<std::vector<Json>> rows)
      : rows_(rows && !rows->empty() ? std::move(rows) : nullptr) {}

  const std::vector<Json>& rows() const { return rows_ ? *rows_ : none(); }
  operator const std::vector<Json>&() const { return rows(); }  // NOLINT: read as the list itself

  const_iterator begin() const { return rows().begin(); }
  const_iterator end() const { return rows().end(); }
  std::size_t size() const { return rows_ ? rows_->size() : 0; }
  bool empty() const { return size() == 0; }
  const Json& operator[](std::size_t i) const { return (*rows_)[i]; }
  const Json& front() const { return rows_->front(); }
  const Json& back() const { return rows_->back(); }

  void clear() { rows_.reset(); }
  // Changes in place, on this holder's own rows.
  Json& operator[](std::size_t i) { return edit()[i]; }
  void push_back(Json row) { edit().push_back(std::move(row)); }
  // The rows to change, this holder's own from here on.
  std::vector<Json>& edit() {
    if (!rows_) rows_ = std::make_shared<std::vector<Json>>();
    else if (rows_.use_count() > 1) rows_ = std::make_shared<std::vector<Json>>(*rows_);
    return *rows_;
  }
  // The rows themselves, moved out when no other holder shares them.
  std::vector<Json> take() && {
    if (!rows_) return {};
    std::vector<Json> out = rows_.use_count() > 1 ? *rows_ : std::move(*rows_);
    rows_.reset();
    return out;
  }

  // Both hold the very same list (not merely equal rows).
  bool holdsSameListAs(const SharedRows& other) const { return rows_ && rows_ == other.rows_; }
  // Both hold the same rows in the same order.
  friend bool operator==(const SharedRows& a, const SharedRows& b) { return a.rows() == b.rows(); }
  friend bool operator==(const SharedRows& a, const std::vector<Json>& b) { return a.rows() == b; }

 private:
  static const std::vector<Json>& none() {
    static const std::vector<Json> rows;
    return rows;
  }
  std::shared_ptr<std::vector<Json>> rows_;
};

}  // namespace vadavuv::ui
