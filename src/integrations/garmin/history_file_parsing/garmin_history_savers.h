#pragma once

#include "utils/json.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::devices {
class DeviceService;
}

namespace vadavuv::integrations::garmin {

enum class RowSaveOutcome { saved, unchanged };

// The merged Garmin records as rows of the provider tables, keyed by "summaryId": a record equal
// to the stored row changes nothing. Throws std::invalid_argument for a record that lacks a
// required key or holds another type.
RowSaveOutcome saveGarminSleepRecord(db::Database& database, devices::DeviceService& devices, const Json& record);
RowSaveOutcome saveGarminDailyActivityRecord(db::Database& database, devices::DeviceService& devices, const Json& record);

}  // namespace vadavuv::integrations::garmin
