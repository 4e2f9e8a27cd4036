#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>
#include <vector>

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

// One record's outcome in a group: the outcome once stored, or why it was not.
struct DailyActivitySaveResult {
  std::optional<RowSaveOutcome> outcome;
  QString error;
};

// The same for a group of records in one relational transaction, each record in a savepoint of
// its own: a record that fails is refused alone and the others are stored; a failed commit
// refuses the whole group, leaving none of it. One result per record, in order.
std::vector<DailyActivitySaveResult> saveGarminDailyActivityRecords(db::Database& database, devices::DeviceService& devices,
                                                                    const std::vector<Json>& records);

}  // namespace vadavuv::integrations::garmin
