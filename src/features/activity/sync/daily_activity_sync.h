#pragma once

// Oura and Garmin daily activity through the maker's backend: Oura's daily activity documents of
// a range, Garmin's daily-summary files; each day's row, then its samples in the analytical
// store (the row stays when the samples fail).
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

#include "features/activity/data/garmin_daily_activity_table.h"
#include "features/activity/sync/polar_activity_sync.h"
#include "utils/json.h"
#include "utils/sync_step_result.h"

namespace vadavuv::activity {

// Insert or update of the document's row (key "id"); refuses a document with a missing or
// mistyped value or without "contributors". The Oura ring device is named first.
using OuraActivityDocumentSaver = std::function<void(const Json& document, devices::DeviceService& devices)>;
OuraActivityDocumentSaver saveOuraActivitySummaryJson(db::Database& database);

// GET of the chunk's daily activity; each document saved with its MET series and 5-minute
// classes. A refused document is logged and counted, the next one follows. A refused answer
// (a status outside 200-399, no "data") saves nothing; the client's own errors are raised.
SyncStepResult syncOuraActivitySummaries(const http::BackendClient& backend, const ActivityStores& stores,
                                         const QDateTime& from, const QDateTime& to, devices::DeviceService& devices);

// Insert or update on "summaryId"; returns the stored row.
using GarminDailySummarySaver = std::function<GarminDailyActivity(const Json& summary, devices::DeviceService& devices)>;
GarminDailySummarySaver saveGarminActivitySummaryJson(db::Database& database);

// Each daily-summary file fetched and saved with its heart-rate samples; a failing file is
// logged and counted (one whose content can never be stored goes to `refused` instead), the next
// one follows. A request that fails ends the loop (`step.fetchFailure`), and so does
// `stopRequested` between files.
struct GarminDailySyncResult {
  std::vector<GarminDailyActivity> stored;
  SyncStepResult step;
  std::vector<QString> refused;
};
GarminDailySyncResult syncGarminDailyActivities(const http::BackendClient& backend, const ActivityStores& stores,
                                                devices::DeviceService& devices, const std::vector<QString>& files,
                                                const std::function<bool()>& stopRequested = {});

}  // namespace vadavuv::activity
