#pragma once

// Polar daily activity through the maker's backend proxy: the days of a range, each record made
// uniform (older key names, zone durations), one record per day (the latest "created" wins),
// the day's row and its step and zone samples in the analytical store; and the 24/7 heart-rate
// figures written into a stored day.
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "utils/json.h"
#include "utils/result.h"
#include "utils/sync_step_result.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::devices {
class DeviceService;
}
namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::activity {

// Where the provider activity syncs write: rows, and samples (null: the samples are skipped).
struct ActivityStores {
  db::Database& database;
  duck::DuckDBService* samples = nullptr;
};

// The record with the newer key names filled in, "date", "created" and "id" from "start_time"
// and "date", and "step_samples"/"zone_samples" built from "samples". Throws on a malformed
// sample list.
Json normalizePolarActivity(Json record);

using PolarActivityDaySaver = std::function<void(const Json& record, devices::DeviceService& devices)>;
// Insert or update of the day's row under its date-digit id; a stored row of that day with a
// later `created` is kept; otherwise the day's other rows (an export's) are replaced.
PolarActivityDaySaver savePolarActivitySummaryJson(db::Database& database);

// The "ms;steps" and "ms;index;inzone" texts of a normalised record.
QString polarStepSamplesText(const Json& record);
QString polarZoneSamplesText(const Json& record);

using PolarActivitySync =
    std::function<SyncStepResult(const QDateTime& from, const QDateTime& to, devices::DeviceService& devices)>;
// Fetches the chunk and saves each day (row, then samples). A failing day is logged and counted;
// the others go on. A refused fetch the user must act on is the result's `userAction`.
PolarActivitySync syncPolarActivityForRange(const http::BackendClient& backend, PolarActivityDaySaver saver,
                                            duck::DuckDBService* samples);

// Sets the heart-rate average, maximum and minimum of the stored rows of that local day; a day
// without a row changes nothing.
using PolarHrAveragesSetter = std::function<void(std::optional<qint64> average, std::optional<qint64> max,
                                                 std::optional<qint64> min, const QDateTime& date)>;
PolarHrAveragesSetter setPolarHrDataAverages(db::Database& database);

}  // namespace vadavuv::activity
