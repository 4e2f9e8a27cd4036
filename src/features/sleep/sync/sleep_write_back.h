#pragma once

// Writing sleep back into the provider tables: a canonical Polar night (the Polar export import)
// and Intervals.icu wellness sleep.
#include <functional>

#include "features/sleep/data/polar_sleep_table.h"
#include "utils/json.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::sleep {

// Inserts the night; with `shouldOverride` a stored row of the same date is replaced, without it
// the stored row stays untouched.
void savePolarEntity(db::Database& database, const PolarSleep& row, bool shouldOverride);

// The writer of one wellness day's sleep part ("id" the day as "YYYY-MM-DD"): insert or update on
// the id; the first insert's time stays in synced_at. Throws on a missing id or a wrong kind.
std::function<void(const Json& sleepPart)> saveIntervalsSleepJson(db::Database& database);

}  // namespace vadavuv::sleep
