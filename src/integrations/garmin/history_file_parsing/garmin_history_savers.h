#pragma once

#include "utils/json.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::devices {
class DeviceService;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::integrations::garmin {

enum class RowSaveOutcome { saved, unchanged };

// A merged Garmin daily-activity record as its row, keyed by "summaryId": a record equal to the
// stored row changes nothing. Throws std::invalid_argument for a record that lacks a required key
// or holds another type. Sleep goes through the sleep domain's saver.
RowSaveOutcome saveGarminDailyActivityRecord(db::Database& database, devices::DeviceService& devices, const Json& record);

}  // namespace vadavuv::integrations::garmin
