#pragma once

#include "core/query_row.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vadavuv::core {

// A row's own date key ("time", "week", "month", "date") holds text that is no ISO-8601 date, or
// milliseconds outside the representable range.
class RowDateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The date of a row: first "time", "week", "month" or "date" (text as ISO 8601, an integer as
// milliseconds since the epoch in local time, a date-time as it is), else the first key in row
// order that is or ends in ".date", ".start_time", ".time", ".created_at" or ".timestamp" with a
// readable value. None when nothing qualifies. Raises RowDateError (see above).
std::optional<DateTime> getSuitableDateTimeFromDataPoint(const QueryRow& row);

// Of a row with these keys (in its order), the one whose value getSuitableDateTimeFromDataPoint
// tries first: the row's date wherever that value is a date-time. None when no key qualifies.
std::optional<std::size_t> firstDateKey(const std::vector<std::string>& keys);

}  // namespace vadavuv::core
