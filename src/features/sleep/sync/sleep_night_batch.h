#pragma once

// Saving many nights at once: every row in one relational transaction (a savepoint per night)
// and every series in one analytical transaction, instead of a commit of each store per night.
// A night whose row or series fails is rolled back alone and reported; the others are stored.
#include <QString>

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "data/duckdb/sleep/sleep_samples.h"
#include "features/sleep/sync/sleep_sync_services.h"

namespace vadavuv::sleep {

// One night's row as its saver wrote it, and what goes with its series.
struct SleepNightWrite {
  // Nothing: the night has no series to write (its row is unchanged).
  std::optional<duck::SleepNightSamples> samples;
  // Rolls the night back when its series are not stored: throws the night's error (as
  // rollBackSleepRow does). Empty: the row stays and the night fails with SleepSamplesNotStored.
  std::function<void(std::exception_ptr seriesError)> rollBack;
  // Runs in the relational transaction once the series are stored.
  std::function<void()> stored;
};

// Saves `count` nights. `writeRow(i)` writes night i's row (in a savepoint of the batch's
// relational transaction) and gives its series; a raise is that night's failure and undoes its
// row alone. `checkStop` (may be empty) runs before each night: what it raises leaves the batch,
// rolls back every row this batch wrote and stores no series, so each stored night stays whole.
// A relational commit that fails puts the series back and saves the nights again one by one.
// Gives each night's error, null for a stored night.
std::vector<std::exception_ptr> saveSleepNightBatch(const SleepStores& stores, std::size_t count,
                                                    const std::function<SleepNightWrite(std::size_t)>& writeRow,
                                                    const std::function<void()>& checkStop = {});

// The count of the nights that failed.
int failedSleepNights(const std::vector<std::exception_ptr>& errors);

}  // namespace vadavuv::sleep
