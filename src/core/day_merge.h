#pragma once

#include "core/query_row.h"

namespace vadavuv::core {

// The domain a row came from: its "domainType", else the domain of its first dotted key
// (readiness rows carry "wellness." keys only); empty when neither says.
QString rowDomain(const QueryRow& row);

enum class MergeKey {
  calendarDay,  // local midnight of the row's date
  exactDate,    // the row's date itself (rows already rolled up into buckets)
};

// Rows of different domains that fall on the same day become one row, "date" last. Rows of one
// domain never overwrite each other: a second session of a day goes into the next row of that
// day, so every session keeps its values. Days keep their first-seen order. Rows without a date
// are dropped; rows whose date cannot be read are dropped with a warning. The rows move into the
// result.
QueryRows mergeRowsByDay(QueryRows rows, MergeKey key = MergeKey::calendarDay);

}  // namespace vadavuv::core
