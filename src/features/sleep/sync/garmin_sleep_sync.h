#pragma once

// Garmin sleep from the backend's data files: each sleep summary, with the HRV of the HRV file of
// its calendar date, becomes a garmin_sleeps row plus its series; a failed series step undoes
// the row write.
#include <QString>

#include <functional>
#include <vector>

#include "features/sleep/data/garmin_sleep_table.h"
#include "features/sleep/sync/sleep_sync_services.h"
#include "utils/json.h"

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::sleep {

struct GarminSleepSyncResult {
  // The stored rows in the order of the sleep files.
  std::vector<GarminSleep> stored;
  // Sleep files that were refused, could not be fetched or not be saved (each logged).
  int failed = 0;
};

// Fetches and saves each sleep file; one bad file is logged and skipped, the rest go on.
// `stopRequested` (may be null) ends the run before the next file.
GarminSleepSyncResult syncGarminSleepData(const http::BackendClient& backend, const SleepStores& stores,
                                          devices::DeviceService& devices, const std::vector<QString>& sleepFiles,
                                          const std::vector<QString>& hrvFiles,
                                          const std::function<bool()>& stopRequested = {});

// Puts the HRV file's "hrvValues" into the summary ("hrvSamples", and the rounded mean, least
// and greatest of its numbers as "hrvAverage", "hrvMin", "hrvMax").
void mergeGarminHrv(Json& summary, const Json& hrvFile);

// Replaces a stored row of the same summary id and gives the row as stored.
GarminSleep saveGarminSleepEntityFromJson(const SleepStores& stores, const Json& summary,
                                          devices::DeviceService& devices);
// Inserts, or updates the row of the same summary id in place (the data-export import).
void saveGarminSleepEntityFromJsonSimple(const SleepStores& stores, const Json& summary,
                                         devices::DeviceService& devices);

}  // namespace vadavuv::sleep
