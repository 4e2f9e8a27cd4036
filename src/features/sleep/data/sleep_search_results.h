#pragma once

// Every stored night of Oura, Polar, Garmin and Apple Health as search results, and the
// averages of the last 28 days' nights.
#include "features/sleep/model/sleep_session_search_result.h"
#include "utils/json.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::sleep {

// Newest provider day first; durations in seconds (Apple Health's minutes converted). A day
// that is no date, or a failed read, fails the whole list.
std::vector<SleepSessionSearchResult> getSleepSearchResults(db::Database& database);

// The mean of each field of the plain map form (Sleep::toMap) over the nights of the 28 days
// before `now`, every provider; 0 for a field no night holds. One entry per distinct field.
Json getAverageForSleepFields(db::Database& database, const QStringList& fields, const QDateTime& now);

}  // namespace vadavuv::sleep
