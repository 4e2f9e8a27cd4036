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

// The merged Garmin records as rows of the provider tables, keyed by "summaryId": a record equal
// to the stored row changes nothing. Throws std::invalid_argument for a record that lacks a
// required key or holds another type.
// The sleep's series (keyed by seconds after its start) reach the sample store at their true
// times; the row keeps the offset form.
RowSaveOutcome saveGarminSleepRecord(db::Database& database, devices::DeviceService& devices, const Json& record,
                                     duck::DuckDBService* analytical = nullptr);
RowSaveOutcome saveGarminDailyActivityRecord(db::Database& database, devices::DeviceService& devices, const Json& record);

}  // namespace vadavuv::integrations::garmin
