#pragma once

// Daily stress through the maker's backend: Garmin stress files, Oura's daily resilience and
// daily stress merged per day, and Polar's daily cardio load; one row per provider day.
#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

#include "features/stress/data/garmin_stress_table.h"
#include "utils/json.h"
#include "utils/result.h"
#include "utils/sync_step_result.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::devices {
class DeviceService;
}
namespace vadavuv::http {
class ApiError;
class BackendClient;
}  // namespace vadavuv::http

namespace vadavuv::stress {

// A provider date text: a plain date at local midnight, a zoned text at its instant; throws
// JsonValueError for a missing or unreadable one.
QDateTime stressDateValue(const Json& object, const char* key);

// Insert or replace on "summaryId"; returns the stored row.
using GarminStressSaver = std::function<GarminStressEntity(const Json& json, devices::DeviceService& devices)>;
GarminStressSaver saveGarminStressEntityFromJson(db::Database& database);
// Every file fetched and saved; a failing file is logged and counted, the next one follows. With
// `refused`, a file whose content can never be stored goes there instead of being counted. A
// request that fails ends the loop (`fetchFailure`), and so does `stopRequested` between files.
SyncStepResult syncGarminStressData(const http::BackendClient& backend, db::Database& database,
                                    devices::DeviceService& devices, const std::vector<QString>& files,
                                    const std::function<bool()>& stopRequested = {},
                                    std::vector<QString>* refused = nullptr);

using OuraStressErrorNotice = std::function<void(const http::ApiError&)>;
// The days of both collections, resilience first; a day's stress document's entries replace the
// resilience document's (its "id" too).
std::vector<Json> mergeOuraStressDays(const Json& resilience, const Json& stress);
Result<std::vector<Json>, QString> fetchOuraStressForRange(const http::BackendClient& backend, const QDateTime& start,
                                                           const QDateTime& end, const OuraStressErrorNotice& onError);
// Insert or update on "id"; a row of the same day under another id (the resilience id) is
// replaced in the same transaction.
using OuraStressSaver = std::function<void(const Json& json)>;
OuraStressSaver saveOuraStressEntityJson(db::Database& database, devices::DeviceService& devices);
// A failing day is logged and counted; the others go on.
using StressRangeSync = std::function<SyncStepResult(const QDateTime& start, const QDateTime& end)>;
StressRangeSync syncOuraStressForRange(const http::BackendClient& backend, OuraStressSaver save,
                                       OuraStressErrorNotice onError);

// A refusal the user must act on goes to `userAction` too.
Result<std::vector<Json>, QString> fetchPolarCardioLoadForRange(const http::BackendClient& backend, const QDateTime& from,
                                                                const QDateTime& to, std::exception_ptr* userAction = nullptr);
using PolarCardioLoadSaver = std::function<void(const Json& json, devices::DeviceService& devices)>;
PolarCardioLoadSaver savePolarCardioLoadEntityJson(db::Database& database);
// `now` decides the 28-day window (a range reaching further back asks twice). A failed fetch is
// raised (it ends the Polar run), save a refusal the user must act on, which the result's
// `userAction` carries; a refused element is logged and counted.
using PolarCardioLoadSync =
    std::function<SyncStepResult(const QDateTime& start, const QDateTime& end, devices::DeviceService& devices)>;
PolarCardioLoadSync syncPolarCardioLoadForRange(const http::BackendClient& backend, PolarCardioLoadSaver save,
                                                std::function<QDateTime()> now);

}  // namespace vadavuv::stress
