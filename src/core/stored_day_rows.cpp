/*
 * Reads a table's rows for a date range and sorts small key-and-index pairs in place of the rows
 * themselves, and turns one stored date cell into a JSON date value.
 */
#include "core/stored_day_rows.h"

#include "core/query_row.h"
#include "data/table/column_types.h"
#include "data/table/database.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace vadavuv::core {

Json storedDateValue(const db::SqlValue& stored) {
  constexpr qint64 kLastSecond = 4'102'444'800;  // 2100-01-01
  const qint64 seconds = db::Integer::fromSql(stored);
  // The range check also keeps the product far inside qint64: 86'400 seconds become 86'400'000'000
  // microseconds, and the upper bound itself takes the other way.
  if (seconds >= 0 && seconds < kLastSecond) return dateTimeValue(DateTime::fromMicroseconds(seconds * 1'000'000, false));
  return dateTimeValue(DateTime::fromQDateTime(db::DateTime::fromSql(stored)));
}

std::vector<db::Row> storedRowsNewestFirst(db::Database& database, const QString& table, const QString& columns,
                                           std::size_t dateColumn, const QDateTime& start, const QDateTime& end) {
  // Both bounds are inclusive. `dateColumn` counts from zero in `columns`: for "id, date" it is 1.
  auto rows = database.select(QStringLiteral("SELECT %1 FROM %2 WHERE date >= ? AND date <= ?").arg(columns, table),
                              {db::DateTime::toSql(start), db::DateTime::toSql(end)});
  std::vector<std::pair<double, std::size_t>> order;
  order.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Only numbers pass the range's bounds; seconds since the epoch are exact as doubles.
    const db::SqlValue& date = rows[i].values()[dateColumn];
    // A date stored as a real keeps its fraction in the key.
    order.emplace_back(std::holds_alternative<double>(date) ? std::get<double>(date)
                                                            : static_cast<double>(db::Integer::fromSql(date)),
                       i);
  }
  // Keys 5, 9, 5 give the row order 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<db::Row> sorted;
  sorted.reserve(rows.size());
  // Each index occurs once, so no row is moved from twice.
  for (const auto& [key, at] : order) sorted.push_back(std::move(rows[at]));
  return sorted;
}

}  // namespace vadavuv::core
