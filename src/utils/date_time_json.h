#pragma once

#include "utils/date_time.h"
#include "utils/json.h"

#include <optional>

namespace vadavuv {

// A date-time inside a JSON value: a binary value of 8 bytes (microseconds since the epoch) whose
// subtype says local or UTC, so it keeps its microseconds and no text or number is ever mistaken
// for one. The metric query engine's rows carry them.
Json dateTimeValue(const DateTime& value);
bool isDateTimeValue(const Json& value);
// The date-time a value holds; none for every other value.
std::optional<DateTime> dateTimeOf(const Json& value);

// The value as it leaves the process (the local API, the assistant's backend, its chat and its
// code): every date-time as ISO-8601 text, any other binary value as null.
Json withIsoDateTimes(const Json& value);
// The same in place; a value without binaries is left untouched.
void makeDateTimesIso(Json& value);

}  // namespace vadavuv
