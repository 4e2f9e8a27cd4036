#pragma once

#include "utils/date_time.h"
#include "utils/date_time_json.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::core {

// One row of a metric query: keys in insertion order, integers apart from reals, sample series as
// arrays of rows. A date-time is a binary value (see dateTimeValue) so it keeps its microseconds
// and whether it is local or UTC, and no text or number is ever mistaken for one.
using QueryRow = Json;
using QueryRows = std::vector<Json>;

using ::vadavuv::dateTimeOf;
using ::vadavuv::dateTimeValue;
using ::vadavuv::isDateTimeValue;

// An integer or a real; booleans are not numbers.
bool isNumberValue(const Json& value);
double numberOf(const Json& value);

// The text form filters, suggestions and logs use: text as it is, 7000 and 7000.0 as written,
// a date-time in ISO 8601, lists and maps as JSON.
QString valueText(const Json& value);

// An ISO-8601 date or date-time ("2024-03-05", "2024-03-05T10:00:00", "... 10:00:00.123456Z",
// "...+02:00"): local without a zone designator, UTC with one. None for any other text.
std::optional<DateTime> parseIsoDateTime(const QString& text);

// Local date-time from milliseconds since the epoch; none outside the representable range.
std::optional<DateTime> localFromMilliseconds(qint64 ms);

}  // namespace vadavuv::core
