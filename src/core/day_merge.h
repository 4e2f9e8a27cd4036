#pragma once

#include "core/instant_spans.h"
#include "core/local_days.h"
#include "core/query_row.h"

namespace vadavuv::core {

// The domain a row came from: its "domainType", else the domain of its first dotted key
// (readiness rows carry "wellness." keys only); empty when neither says.
QString rowDomain(const QueryRow& row);

enum class MergeKey {
  calendarDay,  // local midnight of the row's date
  exactDate,    // the row's date itself (rows already rolled up into buckets)
};

// The calendar day mergeRowsByDay puts a date on: local midnight of a local date, of the UTC day
// of a UTC one. Rows come in runs of one provider over many days, so the next row is seldom on
// the last row's day, but every provider after the first repeats the same days: each day's span
// is worked out once.
class MergeDays {
 public:
  DateTime dayOf(const DateTime& t);

 private:
  LocalDays days_;
  InstantSpans<DateTime> local_, utc_;
};

// Rows of different domains that fall on the same day become one row, "date" last. Rows of one
// domain never overwrite each other: a second session of a day goes into the next row of that
// day, so every session keeps its values. Days keep their first-seen order. Rows without a date
// are dropped; rows whose date cannot be read are dropped with a warning. The rows move into the
// result.
QueryRows mergeRowsByDay(QueryRows rows, MergeKey key = MergeKey::calendarDay);

}  // namespace vadavuv::core
