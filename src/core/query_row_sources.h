#pragma once

#include "core/query_row.h"

#include <QStringList>

#include <optional>
#include <set>

namespace vadavuv::core {

class TagSource;

// Every "_samples" list of a row becomes rows of their own (marked "domainType" "activity"),
// each placed before the row itself, which loses its sample lists. The rows move into the result.
QueryRows expandSampleResponse(QueryRows rows);

enum class ActivitySampleColumn { met, activityClass, steps, zoneIndex, zoneDuration, hr };
std::set<ActivitySampleColumn> requiredSampleColumnsForActivityQuery(const QStringList& names);

// The training session a row belongs to: "id", else the first "<integration>.training.id".
std::optional<QString> extractSessionId(const QueryRow& row);
// The local calendar day of a row: first a ".sleep.day" or ".activity.day" key, then any key
// holding "day" or ending in "date". Unreadable values are passed over.
std::optional<DateTime> extractDate(const QueryRow& row);

// Adds "tags" (names) and "_tagObjects" to every row that has tags through its session or its
// day (a day tag once, even when it also came through the session). Two tag reads at most.
QueryRows enrichWithTags(QueryRows rows, TagSource& tags);

}  // namespace vadavuv::core
