#pragma once

// Garmin sleep from the backend's data files: each sleep summary, with the HRV of the HRV file of
// its calendar date, becomes a garmin_sleeps row plus its series; a failed series step undoes
// the row write.
#include <QString>

#include <exception>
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
  // Sleep files that could not be fetched or not be saved (each logged).
  int failed = 0;
  // Sleep files whose content can never be stored (each logged).
  std::vector<QString> refused;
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
// How a summary's series are keyed: the backend's epoch milliseconds, or the data export's
// seconds after "startTimeInSeconds" (with phase names in "sleepLevelsMap").
enum class GarminSleepSeriesKeys { epochMilliseconds, secondsAfterStart };
enum class GarminSleepSaveOutcome { saved, unchanged };

// The data-export import: inserts, or updates the row of the same summary id in place; a night
// the sync stored under the provider's own id (the only row of its calendar date) is updated
// under that id, so both roads keep one row per night. Series keyed by seconds after the start
// reach the sample store at their true times; the row keeps them as given. A row equal to the
// stored one changes nothing.
GarminSleepSaveOutcome saveGarminSleepEntityFromJsonSimple(
    const SleepStores& stores, const Json& summary, devices::DeviceService& devices,
    GarminSleepSeriesKeys keys = GarminSleepSeriesKeys::epochMilliseconds);

// The summaries as one batch through the import saver above (one relational and one analytical
// transaction): each night's outcome, or its error with the night rolled back alone.
struct GarminSleepNightOutcome {
  GarminSleepSaveOutcome outcome = GarminSleepSaveOutcome::saved;
  std::exception_ptr error;
};
std::vector<GarminSleepNightOutcome> saveGarminSleepNightsSimple(
    const SleepStores& stores, const std::vector<Json>& summaries, devices::DeviceService& devices,
    GarminSleepSeriesKeys keys = GarminSleepSeriesKeys::epochMilliseconds);

// The summary id the data export gives a night without one (the start of the id it gives a FIT
// night); the sync's own night replaces such a row of its date.
QString garminExportSleepId(const QString& calendarDate);

}  // namespace vadavuv::sleep
