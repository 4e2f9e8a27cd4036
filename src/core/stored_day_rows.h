#pragma once

#include "data/table/sql_value.h"
#include "utils/json.h"

#include <QString>

#include <cstddef>
#include <vector>

class QDateTime;

namespace vadavuv::db {
class Database;
class Row;
}  // namespace vadavuv::db

namespace vadavuv::core {

// A stored date-time (seconds since the epoch) as the engine's local value, straight from its
// seconds: the same instant as the column's local QDateTime, without a time-zone conversion to it
// and one back per row. Seconds outside 1970 to 2100 take the QDateTime's own way.
Json storedDateValue(const db::SqlValue& stored);

// A provider's records with "date" from `start` to `end`, newest first (ties in the table's order,
// as the entity queries), the asked columns by position; `dateColumn` is where "date" stands
// among them. Put in order here, not by SQLite's sorter: its buffers cost more than the rows'
// sort, and SQLite keeps ties in the table's order as this does.
std::vector<db::Row> storedRowsNewestFirst(db::Database& database, const QString& table, const QString& columns,
                                           std::size_t dateColumn, const QDateTime& start, const QDateTime& end);

}  // namespace vadavuv::core
