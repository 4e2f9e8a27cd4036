#pragma once

// All-day heart rate of Polar (24/7) and Oura through the maker's backend proxies, one
// `ContinuousHrData` per day and integration, saved into the analytical heart-rate samples. The
// Polar step also writes each day's average, maximum and minimum into its stored activity row.
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

#include "data/duckdb/continuous_hr/continuous_hr_data.h"
#include "features/activity/sync/polar_activity_sync.h"
#include "utils/json.h"
#include "utils/result.h"
#include "utils/sync_step_result.h"

namespace vadavuv::http {
class ApiError;
}

namespace vadavuv::activity {

using ContinuousHrData = duck::ContinuousHrData;

// Told of a failed Oura fetch (the Oura error notice); null: nobody is told.
using OuraFetchErrorNotice = std::function<void(const http::ApiError&)>;

using ContinuousHrSaver = std::function<void(const std::vector<ContinuousHrData>& records)>;
// Upserts every sample of the records into hr_samples (source and instant; the latest value
// wins). A null service skips the write; a failed write is logged and raised.
ContinuousHrSaver saveContinuousHrData(duck::DuckDBService* samples);

// The days of the range, from its first day. Throws when the request fails or the answer has
// no "heart_rates" list; a refusal the user must act on as its http::ApiError.
std::vector<Json> fetchPolarHr247ForRange(const http::BackendClient& backend, const QDateTime& from, const QDateTime& to);

// One day object as a record (samples at the day's local clock times) and the day's statistics
// of its non-zero values; throws on a malformed day.
struct PolarHr247Day {
  ContinuousHrData record;
  std::optional<qint64> average;
  std::optional<qint64> max;
  std::optional<qint64> min;
};
PolarHr247Day polarHr247Day(const Json& day);

using PolarHr247Sync = std::function<SyncStepResult(const QDateTime& from, const QDateTime& to)>;
// A fetch failure is raised (it ends the Polar run), save a refusal the user must act on, which
// the result's `userAction` carries; a malformed day or a failed save is logged
// as "Error syncing polar hr247" and reported as a failed step, nothing of the chunk saved when
// it came before the samples were written.
PolarHr247Sync syncPolarHr247ForRange(const http::BackendClient& backend, ContinuousHrSaver saver,
                                      PolarHrAveragesSetter setAverages);

// Success: the sample objects of the range ("timestamp", "bpm"); Failure: the user's text.
Result<std::vector<Json>, QString> fetchOuraContinuousHrForRange(const http::BackendClient& backend, const QDateTime& from,
                                                                 const QDateTime& to, const OuraFetchErrorNotice& onError);

// One record per calendar day of the parsed timestamps (a zoned text counts in UTC), in order of
// first appearance. Throws on a sample without a "timestamp" text or a whole-number "bpm".
std::vector<ContinuousHrData> convertOuraHrDataToContinuousHrData(const std::vector<Json>& samples);

using OuraContinuousHrSync = std::function<SyncStepResult(const QDateTime& from, const QDateTime& to)>;
OuraContinuousHrSync syncOuraContinuousHrForRange(const http::BackendClient& backend, ContinuousHrSaver saver,
                                                  OuraFetchErrorNotice onError);

}  // namespace vadavuv::activity
