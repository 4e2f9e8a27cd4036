#pragma once

// Writing sleep back into the provider tables: a canonical Polar night (the Polar export import)
// and Intervals.icu wellness sleep.
#include <exception>
#include <functional>
#include <vector>

#include "features/sleep/data/polar_sleep_table.h"
#include "features/sleep/sync/sleep_sync_services.h"
#include "utils/json.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::sleep {

struct Sleep;

// Writes a canonical Polar or Intervals.icu sleep back into its table. A Polar night's series go
// to the analytical store with epoch-millisecond keys and Polar's phase codes; when that fails
// the row write is undone (SleepSaveException). Oura, Garmin and other integrations are refused.
void saveSleep(const SleepStores& stores, const Sleep& sleep, bool shouldOverride);
// The same for many nights as one batch (saveSleepNightBatch): each night's error, null when
// stored; a failed night is rolled back alone.
std::vector<std::exception_ptr> saveSleeps(const SleepStores& stores, const std::vector<Sleep>& sleeps,
                                           bool shouldOverride);

// The polar_sleeps row of a canonical Polar night; its hypnogram column in Polar's clock-time
// form ("23:30" -> code 1 light, 2 deep, 3 REM, 0 awake), as the hypnogram parser reads it.
PolarSleep polarSleepFromSleepModel(const Sleep& sleep);

// Inserts the night; with `shouldOverride` a stored row of the same date is replaced, without it
// the stored row stays untouched.
void savePolarEntity(db::Database& database, const PolarSleep& row, bool shouldOverride);

// The writer of one wellness day's sleep part ("id" the day as "YYYY-MM-DD"): insert or update on
// the id; the first insert's time stays in synced_at. Throws on a missing id or a wrong kind.
std::function<void(const Json& sleepPart)> saveIntervalsSleepJson(db::Database& database);

}  // namespace vadavuv::sleep
