#pragma once

// Vital signs through the maker's backend: Polar bio-sensing (body and skin temperature, SpO2
// tests; no dates in the requests) and Oura's cardiovascular age, SpO2 and VO2max, each merged
// into one object per day and stored one row per provider day.
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

#include "utils/json.h"
#include "utils/result.h"
#include "utils/sync_step_result.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::sensing {

// The three bio-sensing answers merged per day key (first source names the day's type). A
// source that fails is logged and its remaining items dropped; the others go on, save after a
// refusal the user must act on, which fails the fetch and goes to `userAction`. Never throws.
Result<std::vector<Json>, QString> fetchPolarSensingData(const http::BackendClient& backend,
                                                          std::exception_ptr* userAction = nullptr);
// Insert or update on the date, source device and type; the day's row of the same source
// device under another type is replaced in the same transaction.
using SensingSaver = std::function<void(const Json& json)>;
SensingSaver savePolarSensingJson(db::Database& database);
// Fetches once and saves each day object; a refused object is logged and counted.
SyncStepResult syncPolarSensing(const http::BackendClient& backend, const SensingSaver& save);

// The days of the three Oura lists, cardiovascular age first; later items' entries replace
// earlier ones.
std::vector<Json> mergeOuraSensingDays(const std::vector<Json>& lists);
Result<std::vector<Json>, QString> fetchOuraSensingForRange(const http::BackendClient& backend, const QDateTime& start,
                                                            const QDateTime& end);
// Insert or update on the timestamp ("day" when there is none); the day's row under another
// timestamp is replaced in the same transaction.
SensingSaver saveOuraSensingEntityJson(db::Database& database);
using SensingRangeSync = std::function<SyncStepResult(const QDateTime& start, const QDateTime& end)>;
SensingRangeSync syncOuraSensingForRange(const http::BackendClient& backend, SensingSaver save);

}  // namespace vadavuv::sensing
