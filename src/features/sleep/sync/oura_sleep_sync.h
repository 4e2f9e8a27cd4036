#pragma once

// Oura sleep through the maker's backend proxy: the sleep records of a date range merged with
// their day's daily sleep record, and the saver of one merged record (row, then its heart-rate,
// HRV and movement series; a failed series step undoes the row write).
#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "features/sleep/sync/sleep_sync_services.h"
#include "utils/json.h"
#include "utils/result.h"

namespace vadavuv::http {
class ApiError;
class BackendClient;
}  // namespace vadavuv::http

namespace vadavuv::sleep {

// Told of a failed Oura fetch (the Oura error notice); null: nobody is told.
using OuraErrorHandler = std::function<void(const http::ApiError&)>;

// Success: the merged records in the sleep answer's order. Failure: the user's text. A failed
// answer (either of the two) is reported with its own status. Never throws.
Result<std::vector<Json>, QString> fetchOuraSleepForRange(const http::BackendClient& backend, const QDateTime& start,
                                                          const QDateTime& end, const OuraErrorHandler& onError = {});

// Merges each sleep record with the first daily record of its "day" (the day's score and
// contributors go to the first sleep record of that day only).
std::vector<Json> mergeOuraSleepWithDaily(const Json& sleepList, Json dailyList);

// The row, then the series; throws the failing step's error (SleepSaveException after a
// rollback).
void saveOuraSleepJson(const SleepStores& stores, const Json& record, devices::DeviceService& devices);
// The records as one batch (saveSleepNightBatch): each record's error, null when stored; each
// failure logged. What `checkStop` raises leaves with every row of the batch rolled back.
std::vector<std::exception_ptr> saveOuraSleepNights(const SleepStores& stores, const std::vector<Json>& records,
                                                    devices::DeviceService& devices,
                                                    const std::function<void()>& checkStop = {});

// The series text of a "heart_rate", "hrv" or "movement_30_sec" value, or nothing.
std::optional<QString> convertOuraTimeSeries(const Json& value);

}  // namespace vadavuv::sleep
